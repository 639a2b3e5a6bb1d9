/*
 * Turns the outcome of a toolchain or avrdude run into a failure kind and a Japanese message.
 * ClassifyFailure decides in a fixed order: a program that did not start, a watchdog, a
 * cancellation, avrdude's output, and last the compiler's or linker's. The kinds are found by
 * searching the output for known phrases, so where several phrases occur, the order of the tests
 * decides. Output that matches none is quoted by its last lines. No state is kept between calls.
 */
#include "arduino/tool_failure.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <optional>

#include "arduino/install_hint.h"

namespace kanbelogen {
namespace {

// Ignores case for ASCII letters only and independently of the locale; the bytes of other
// characters must match exactly.
bool Contains(std::string_view text, std::string_view part) {
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  return std::search(text.begin(), text.end(), part.begin(), part.end(),
                     [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

bool ContainsAny(std::string_view text, std::initializer_list<std::string_view> parts) {
  return std::any_of(parts.begin(), parts.end(),
                     [&](std::string_view p) { return Contains(text, p); });
}

/// The last lines of a program's output, for a message that cannot say more.
std::string Tail(std::string_view output, std::size_t lines) {
  // Trailing line ends go first, so that blank lines at the end do not use up the lines to be
  // shown.
  while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) {
    output.remove_suffix(1);
  }
  // Walks back one line end at a time. For two lines of "a\nb\nc", start goes from 5 to 3 to 1,
  // and the step over the line end below leaves "b\nc".
  std::size_t start = output.size();
  for (std::size_t taken = 0; taken < lines && start > 0; ++taken) {
    // The loop's start > 0 keeps start - 1 from wrapping around.
    const std::size_t newline = output.rfind('\n', start - 1);
    start = newline == std::string_view::npos ? 0 : newline;
  }
  if (start < output.size() && output[start] == '\n') ++start;
  return std::string(output.substr(start));
}

/// A program's name without its folder and, on Windows, its ".exe".
std::string_view ProgramName(std::string_view program) {
  // Both separators count on every system, so "C:\avr\bin\avr-g++.exe" and "/opt/x/avr-g++" both
  // come down to "avr-g++".
  const std::size_t separator = program.find_last_of("/\\");
  if (separator != std::string_view::npos) program.remove_prefix(separator + 1);
  if (program.ends_with(".exe")) program.remove_suffix(4);
  return program;
}

bool IsUploader(const ProgramCall& call) {
  return ProgramName(call.program) == "avrdude";
}

}  // namespace

namespace {

// Shared by the phrases of ClassifyUploadOutput and the watchdog's kNoAnswer, so both ways of
// finding a silent board read the same to the user.
ToolFailure BoardNotAnswering(std::string_view port, std::string_view boardName) {
  return {FailureKind::kBoardNotAnswering,
          "ボードが応答しません（" + std::string(port) + "、" + std::string(boardName) +
              "）。ボードの種類とポートを確かめ、もう一度試してください。"};
}

}  // namespace

std::optional<ToolFailure> PortOpenFailure(std::string_view reason, std::string_view port) {
  const std::string portText(port);
  // These phrases are the system's English error texts, as avrdude repeats them after the port's
  // name; a translated text would not match.
  if (ContainsAny(reason, {"No such file or directory", "No such device"})) {
    return ToolFailure{FailureKind::kPortMissing,
                       "シリアルポート " + portText +
                           " がありません。ボードをつないで、ポートの名前を確かめてください。"};
  }
  if (Contains(reason, "Permission denied")) {
    return ToolFailure{FailureKind::kPortPermission,
                       "シリアルポート " + portText +
                           " を開く権限がありません。dialout グループに入り（sudo adduser $USER "
                           "dialout）、ログインし直してください。"};
  }
  if (ContainsAny(reason, {"Device or resource busy", "Resource temporarily unavailable"})) {
    return ToolFailure{FailureKind::kPortBusy,
                       "シリアルポート " + portText +
                           " はほかのプログラムが使っています。シリアルモニターなどを閉じてくださ"
                           "い。"};
  }
  return std::nullopt;
}

ToolFailure ClassifyUploadOutput(std::string_view output, std::string_view port,
                                 std::string_view boardName) {
  const std::string portText(port);
  // The port comes first: when it could not be opened, whatever else the output says about the
  // programmer is only a consequence.
  if (auto failure = PortOpenFailure(output, port)) return std::move(*failure);
  // Tested before the phrases for silence, since a signature can only be compared after a chip has
  // answered.
  if (ContainsAny(output, {"expected signature", "Invalid device signature"})) {
    return {FailureKind::kWrongBoard, "ポート " + portText + " のボードは " +
                                          std::string(boardName) +
                                          " ではありません。ボードの種類を確かめてください。"};
  }
  if (ContainsAny(output, {"not responding", "not in sync", "timeout", "initialization failed",
                           "did not respond"})) {
    return BoardNotAnswering(port, boardName);
  }
  return {FailureKind::kUploadError, "書き込みに失敗しました:\n" + Tail(output, 5)};
}

// Compares the bare name, so a full path finds its package too. The result views a literal and
// stays valid after program is gone.
std::string_view PackageOf(std::string_view program) {
  program = ProgramName(program);
  if (program == "avr-gcc" || program == "avr-g++" || program == "avr-gcc-ar") return "gcc-avr";
  if (program == "avr-ar" || program == "avr-size" || program == "avr-objcopy")
    return "binutils-avr";
  if (program == "avrdude") return "avrdude";
  return {};
}

std::string CoreMissingMessage(std::string_view folder) {
  return "Arduino AVR コアが見つかりません（" + std::string(folder) + "）。" +
         InstallHint("arduino-core-avr");
}

namespace {

/// The number of bytes of the flash that the line "avrdude: N bytes of flash <what>" in output
/// reports, or nothing.
std::optional<uint64_t> FlashBytesReported(std::string_view output, std::string_view what) {
  const std::string ending = " bytes of flash " + std::string(what);
  for (std::size_t start = 0; start < output.size();) {
    // The last line may lack a line end; find then gives npos, which min turns into the end of the
    // output.
    const std::size_t end = std::min(output.find('\n', start), output.size());
    std::string_view line = output.substr(start, end - start);
    start = end + 1;
    while (line.ends_with('\r')) line.remove_suffix(1);
    if (!line.ends_with(ending)) continue;
    line.remove_suffix(ending.size());
    // Takes the run of digits right before the ending: "avrdude: 924" leaves "924", and a line
    // that is only a number is taken whole.
    const std::size_t number = line.find_last_not_of("0123456789");
    const std::string_view digits =
        number == std::string_view::npos ? line : line.substr(number + 1);
    // At most 12 digits keeps the sum below far from overflowing 64 bits; a line without a number
    // is passed over and the search goes on.
    if (digits.empty() || digits.size() > 12) continue;
    uint64_t bytes = 0;
    for (const char c : digits) bytes = bytes * 10 + static_cast<uint64_t>(c - '0');
    return bytes;
  }
  return std::nullopt;
}

}  // namespace

// Both reports must be there and agree on a count above zero: 924 written with 924 verified
// confirms, while 0 with 0 or 924 with 900 does not.
bool AvrdudeConfirmsWrite(std::string_view output) {
  const auto written = FlashBytesReported(output, "written");
  const auto verified = FlashBytesReported(output, "verified");
  return written && verified && *written > 0 && *written == *verified;
}

ToolFailure UnconfirmedUploadFailure(std::string_view output) {
  const std::string tail = Tail(output, 5);
  return {FailureKind::kUploadUnconfirmed,
          "avrdude はフラッシュへの書き込みと照合を報告しないまま終わりました。ボードには書き込ま"
          "れていません。" +
              (tail.empty() ? "" : "\n" + tail)};
}

// The linker words it in two ways: a section placed outside its region, or a region overflowed by
// a number of bytes.
bool LinkerSaysTooLarge(std::string_view output) {
  return ContainsAny(output, {"is not within region", "overflowed by"});
}

ToolFailure ClassifyFailure(const ProgramCall& call, const ProgramOutcome& outcome,
                            std::string_view port, std::string_view boardName) {
  if (!outcome.started) {
    const std::string_view package = PackageOf(call.program);
    // The install hint needs both ENOENT and a known package; any other start error, or an unknown
    // program, gets the plain message.
    if (outcome.startError == ENOENT && !package.empty()) {
      return {FailureKind::kToolMissing,
              call.program + " が見つかりません。" + InstallHint(package)};
    }
    return {FailureKind::kToolMissing, call.program + " を起動できません。"};
  }
  // Both watchdog cases stand before the test of killed, because a program the watchdog ended is
  // also marked killed and would otherwise be reported as cancelled.
  if (outcome.watchdog == ProgramOutcome::Watchdog::kNoAnswer) {
    return BoardNotAnswering(port, boardName);
  }
  if (outcome.watchdog == ProgramOutcome::Watchdog::kStalled) {
    const std::string seconds = std::to_string(outcome.watchdogSeconds);
    // avrdude can hang after its work is done, so its output decides whether the user is told that
    // the sketch is on the board.
    if (AvrdudeConfirmsWrite(outcome.output)) {
      return {FailureKind::kToolStalled,
              "avrdude はボードへの書き込みと照合を終えたあと " + seconds +
                  " 秒のあいだ終わらなかったため、終了させました。スケッチはボードに書き込まれて"
                  "います。"};
    }
    return {FailureKind::kToolStalled,
            "avrdude が " + seconds +
                " 秒のあいだ何も出力しなかったため、終了させました。ボードには書き込まれていませ"
                "ん。ボードとポートを確かめ、もう一度試してください。"};
  }
  if (outcome.killed) return {FailureKind::kCancelled, "中止しました。"};
  // From here on the program ran to its own end. An avrdude call never reaches the compiler and
  // linker phrases below.
  if (IsUploader(call)) return ClassifyUploadOutput(outcome.output, port, boardName);
  // Searched before the general build error, because a missing header is cured by installing a
  // package and not by changing the sketch.
  if (ContainsAny(outcome.output, {"avr/io.h: No such file", "avr/pgmspace.h: No such file"})) {
    return {FailureKind::kLibraryMissing,
            "AVR の C ライブラリ（avr-libc）が見つかりません。" + InstallHint("avr-libc")};
  }
  if (LinkerSaysTooLarge(outcome.output)) {
    return {FailureKind::kTooLarge,
            "スケッチが " + std::string(boardName) + " のメモリに収まりません。"};
  }
  return {FailureKind::kBuildError, "スケッチをビルドできません:\n" + Tail(outcome.output, 5)};
}

}  // namespace kanbelogen
