/*
 * Words the lost-connection message that Read and Write return with kGone.
 */
#include "system/serial_connection.h"

namespace kanbelogen {

std::string SerialConnectionGoneMessage(std::string_view port) {
  return "シリアルポート " + std::string(port) +
         " との接続が切れました（ケーブルが抜けたか、ボードの電源が切れました）。";
}

}  // namespace kanbelogen
