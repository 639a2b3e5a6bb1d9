#include "system/command_line_quoting.h"

namespace kanbelogen {
namespace {

bool NeedsQuotes(const std::string& word) {
  return word.empty() || word.find_first_of(" \t\n\v\"") != std::string::npos;
}

void AppendArgument(std::string& line, const std::string& word) {
  if (!NeedsQuotes(word)) {
    line += word;
    return;
  }
  line += '"';
  std::size_t backslashes = 0;
  for (const char c : word) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are literal unless a quote follows them: then each is doubled, and the
    // quote itself escaped.
    line.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    line += c;
  }
  line.append(2 * backslashes, '\\');
  line += '"';
}

}  // namespace

std::string JoinCommandLine(const std::vector<std::string>& words) {
  std::string line;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) {
      line += ' ';
      AppendArgument(line, words[i]);
    } else if (NeedsQuotes(words[i])) {
      // The program's name ends at the next quote; backslashes in it are never escapes.
      line += '"' + words[i] + '"';
    } else {
      line += words[i];
    }
  }
  return line;
}

}  // namespace kanbelogen
