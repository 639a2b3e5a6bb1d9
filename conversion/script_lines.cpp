#include "conversion/script_lines.h"

#include <algorithm>
#include <limits>

namespace kanbelogen {

std::vector<std::string_view> SplitScriptLines(std::string_view text, std::size_t limit) {
  std::vector<std::string_view> lines;
  if (text.empty() || limit == 0) return lines;
  // Every line but the last ends in two characters, so a bounded split (a conversion's) never
  // grows its vector again: the room it does not fill is never touched.
  if (limit != std::numeric_limits<std::size_t>::max()) {
    lines.reserve(std::min(limit, text.size() / 2 + 1));
  }
  std::size_t begin = 0;
  while (lines.size() + 1 < limit) {
    const std::size_t end = text.find("\r\n", begin);
    if (end == std::string_view::npos) break;
    lines.push_back(text.substr(begin, end - begin));
    begin = end + 2;
  }
  const std::size_t end = text.find("\r\n", begin);
  lines.push_back(text.substr(begin, end == std::string_view::npos ? end : end - begin));
  return lines;
}

}  // namespace kanbelogen
