/*
 * Gives one fixed hint, whatever package name the caller passes.
 */
#include "arduino/install_hint.h"

namespace kanbelogen {

std::string InstallHint(std::string_view) {
  return "Arduino IDE を入れて、ボードマネージャーから「Arduino AVR Boards」をインストールして"
         "ください。";
}

}  // namespace kanbelogen
