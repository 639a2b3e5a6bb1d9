#include "arduino/upload_plan.h"

#include <algorithm>

namespace kanbelogen {

ProgramCall AvrdudeCall(const BoardDefinition& board, std::string_view avrdudeConfig,
                        std::string_view hexFile, std::string_view port) {
  ProgramCall call{"avrdude", {}};
  if (!avrdudeConfig.empty()) call.arguments.push_back("-C" + std::string(avrdudeConfig));
  call.arguments.push_back("-p" + board.mcu);
  call.arguments.push_back("-c" + board.uploadProtocol);
  call.arguments.push_back("-P" + std::string(port));
  if (board.uploadSpeed) call.arguments.push_back("-b" + std::to_string(*board.uploadSpeed));
  // The boot loaders erase each page as they write it; a chip erase would take the boot loader.
  call.arguments.push_back("-D");
  call.arguments.push_back("-Uflash:w:" + std::string(hexFile) + ":i");
  return call;
}

bool CanUpload(const BoardDefinition& board) {
  return !board.uploadProtocol.empty() && !board.mcu.empty();
}

std::string CannotUploadMessage(const BoardDefinition& board) {
  return board.name + " にはシリアルポートから書き込めません（書き込み装置が要ります）。";
}

std::optional<std::string> NewPort(const std::vector<std::string>& portsBefore,
                                   const std::vector<std::string>& portsNow) {
  for (const std::string& port : portsNow) {
    if (std::find(portsBefore.begin(), portsBefore.end(), port) == portsBefore.end()) return port;
  }
  return std::nullopt;
}

}  // namespace kanbelogen
