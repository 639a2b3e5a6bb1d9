/*
 * Builds the argument list of one avrdude run, refuses boards whose values cannot go into it, and
 * picks out a newly appeared port. Each function works on its arguments alone: no process is
 * started and no port is opened. AvrdudeCall checks nothing itself, so CheckUploadable has to pass
 * first; it covers CanUpload, which AvrdudeCall requires.
 */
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
  // The trailing i tells avrdude that the file is Intel Hex.
  call.arguments.push_back("-Uflash:w:" + std::string(hexFile) + ":i");
  return call;
}

bool CanUpload(const BoardDefinition& board) {
  return !board.uploadProtocol.empty() && !board.mcu.empty();
}

namespace {

bool IsPlainName(std::string_view text) {
  const auto allowed = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  };
  // The emptiness test must stay first, since front() on an empty string is undefined.
  return !text.empty() && text.front() != '-' && std::all_of(text.begin(), text.end(), allowed);
}

}  // namespace

Result<void, FailureKind> CheckUploadable(const BoardDefinition& board) {
  if (!CanUpload(board)) {
    return Failure<FailureKind>{
        FailureKind::kCannotUpload,
        board.name + " にはシリアルポートから書き込めません（書き込み装置が要ります）。"};
  }
  const struct {
    std::string_view key;
    const std::string& value;
  } values[] = {{"upload.protocol", board.uploadProtocol}, {"build.mcu", board.mcu}};
  // The protocol comes first, so a board with two bad values is told of that one alone.
  for (const auto& [key, value] : values) {
    if (IsPlainName(value)) continue;
    // An id "nano:cpu=atmega328" gives "nano"; without a colon find returns npos and substr keeps
    // the whole id.
    const std::string boardKey = board.id.substr(0, board.id.find(':'));
    return Failure<FailureKind>{FailureKind::kUnsafeValue,
                                "boards.txt のボード " + boardKey + "（" + board.name + "）の " +
                                    std::string(key) + " の値「" + value +
                                    "」は avrdude に名前として渡せないため、書き込みません。"};
  }
  return {};
}

std::optional<std::string> NewPort(const std::vector<std::string>& portsBefore,
                                   const std::vector<std::string>& portsNow) {
  for (const std::string& port : portsNow) {
    if (std::find(portsBefore.begin(), portsBefore.end(), port) == portsBefore.end()) return port;
  }
  return std::nullopt;
}

}  // namespace kanbelogen
