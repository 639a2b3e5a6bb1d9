#include "cli/error_report.h"

#include <algorithm>
#include <string>

#include "arduino/terminal_text.h"
#include "sketch/board_values.h"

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

void ReportBoardValues(Terminal& terminal, std::string_view name, const ConversionResult& result) {
  const std::string warning = BoardValueWarning(result);
  // A line for each, with the name, as the compiler names a file beside each of its warnings.
  for (std::size_t start = 0; start < warning.size();) {
    const std::size_t end = std::min(warning.find("\r\n", start), warning.size());
    ReportError(terminal, name, std::string_view(warning).substr(start, end - start));
    start = end + 2;
  }
}

}  // namespace kanbelogen
