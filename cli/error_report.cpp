#include "cli/error_report.h"

#include <string>

#include "cli/terminal_text.h"

namespace kanbelogen {

void ReportError(Terminal& terminal, std::string_view name, std::string_view message) {
  std::string text = VisibleOnTerminal(name) + ": ";
  // A motion line or a file name may carry any byte; none may steer the terminal.
  for (std::size_t start = 0;;) {
    const std::size_t end = message.find("\r\n", start);
    text += VisibleOnTerminal(message.substr(start, end - start));
    text += '\n';
    if (end == std::string_view::npos) break;
    start = end + 2;
  }
  terminal.standardError += text;
}

}  // namespace kanbelogen
