#include "cli/error_report.h"

#include <string>

namespace kanbelogen {

void ReportError(Terminal& terminal, std::string_view name, std::string_view message) {
  std::string text(name);
  text += ": ";
  for (std::size_t i = 0; i < message.size(); ++i) {
    if (message.substr(i, 2) == "\r\n") {
      text += '\n';
      ++i;
      continue;
    }
    // A motion line may carry any byte; control characters must not steer the terminal.
    const auto byte = static_cast<unsigned char>(message[i]);
    text += (byte < 0x20 && byte != '\t') || byte == 0x7f ? '?' : message[i];
  }
  text += '\n';
  terminal.standardError += text;
}

}  // namespace kanbelogen
