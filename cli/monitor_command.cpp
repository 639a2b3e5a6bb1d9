/*
 * Connects the terminal to a board's serial port until the user ends it, a signal arrives or the
 * connection fails. One loop takes turns waiting briefly for the board's bytes and for typed
 * input, so neither side holds up the other for long. Bytes from the board pass through
 * ReceivedText, which may hold some back, so every way out of the loop flushes it. Typed text has
 * its line ends rewritten before it is sent.
 */
#include "cli/monitor_command.h"

#include <chrono>
#include <csignal>

#include "arduino/received_text.h"
#include "arduino/terminal_text.h"
#include "cli/port_choice.h"
#include "system/interruption.h"
#include "system/plugged_ports.h"
#include "system/serial_connection.h"

namespace kanbelogen {
namespace {

/// How long a wait for the board's bytes, or the user's, lasts before the other is looked at.
constexpr int kWaitMs = 10;

/// After this long without a byte from the board, what ReceivedText holds back is shown.
constexpr auto kQuietAfter = std::chrono::milliseconds(100);

// kNone gives an empty string, so the line feed that ended a typed line is dropped and nothing is
// sent in its place.
std::string_view LineEndBytes(LineEnd lineEnd) {
  switch (lineEnd) {
    case LineEnd::kLf:
      return "\n";
    case LineEnd::kCr:
      return "\r";
    case LineEnd::kCrLf:
      return "\r\n";
    case LineEnd::kNone:
      break;
  }
  return "";
}

std::string_view LineEndName(LineEnd lineEnd) {
  switch (lineEnd) {
    case LineEnd::kLf:
      return "LF";
    case LineEnd::kCr:
      return "CR";
    case LineEnd::kCrLf:
      return "CR LF";
    case LineEnd::kNone:
      break;
  }
  return "なし";
}

}  // namespace

std::string WithLineEnds(std::string_view typed, LineEnd lineEnd) {
  std::string sent;
  sent.reserve(typed.size() + 1);
  for (std::size_t i = 0; i < typed.size(); ++i) {
    // Drops the carriage return of a CR LF pair so that the pair counts as one line end: with kCr,
    // "a\r\nb\n" is sent as "a\rb\r". A carriage return on its own is passed on.
    if (typed[i] == '\r' && i + 1 < typed.size() && typed[i + 1] == '\n') continue;
    if (typed[i] == '\n') {
      sent += LineEndBytes(lineEnd);
    } else {
      sent += typed[i];
    }
  }
  return sent;
}

int RunMonitor(const MonitorArguments& arguments, Terminal& terminal,
               const SerialPortLister& listPorts) {
  std::string port = arguments.port;
  // An empty port means that the user named none, so one is picked from those plugged in. Failing
  // to pick counts as a usage error, failing to open does not.
  if (port.empty()) {
    const std::optional<std::string> chosen =
        ChoosePluggedPort(ListPluggedPorts(listPorts, std::nullopt), nullptr, terminal);
    if (!chosen) return kExitUsage;
    port = *chosen;
  }
  auto connection = SerialConnection::Open(port, arguments.baud);
  if (!connection) {
    terminal.standardError +=
        "kanbelogen: " + VisibleOnTerminal(connection.failure().message) + "\n";
    return kExitFailure;
  }
  terminal.Progress("シリアルポート " + VisibleOnTerminal(port) + " を通信速度 " +
                    std::to_string(arguments.baud) + " で開きました (送る行の終わり: " +
                    std::string(LineEndName(arguments.lineEnd)) +
                    ")。Ctrl+C か Ctrl+D で終わります。\n");
  // Must outlive the loop, which asks InterruptingSignal on each pass instead of being cut off in
  // the middle of a read or write.
  const InterruptionGuard interruptions;
  ReceivedText received;
  auto lastArrival = std::chrono::steady_clock::now();
  int status = kExitSuccess;
  for (;;) {
    if (const int signal = InterruptingSignal(); signal != 0) {
      // Ctrl+C is a normal way to finish and leaves no trace. Any other signal is recorded for the
      // caller.
      if (signal != SIGINT) terminal.endedBySignal = signal;
      break;
    }
    auto bytes = connection->Read(kWaitMs);
    if (!bytes) {
      // The held text is shown first, so the board's last words stand before the error message.
      terminal.Output(received.Flush());
      terminal.standardError += "kanbelogen: " + VisibleOnTerminal(bytes.failure().message) + "\n";
      status = kExitFailure;
      break;
    }
    const auto now = std::chrono::steady_clock::now();
    if (!bytes->empty()) {
      terminal.Output(received.Take(*bytes));
      lastArrival = now;
    } else if (now - lastArrival >= kQuietAfter) {
      // The board has been silent long enough that the rest of an unfinished character is not
      // expected, so what is held is shown as it is.
      if (std::string held = received.Flush(); !held.empty()) terminal.Output(held);
    }
    // Without a reader for typed input the result is the same as end of input, and the loop stops
    // after this first pass.
    const std::optional<std::string> typed =
        terminal.readTypedInput ? terminal.readTypedInput(kWaitMs) : std::nullopt;
    if (!typed) break;  // Ctrl+D
    // An empty string means that nothing was typed during the wait, unlike a missing value, which
    // means the input has ended.
    if (typed->empty()) continue;
    if (auto sent = connection->Write(WithLineEnds(*typed, arguments.lineEnd)); !sent) {
      terminal.Output(received.Flush());
      terminal.standardError += "kanbelogen: " + VisibleOnTerminal(sent.failure().message) + "\n";
      status = kExitFailure;
      break;
    }
  }
  // Reached by every way out. After Ctrl+C or Ctrl+D this is where held text gets shown; the
  // failure paths have already flushed.
  if (std::string held = received.Flush(); !held.empty()) terminal.Output(held);
  return status;
}

}  // namespace kanbelogen
