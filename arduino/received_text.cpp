#include "arduino/received_text.h"

#include "arduino/terminal_text.h"

namespace kanbelogen {
namespace {

/// The bytes a UTF-8 character takes that starts with lead, or 0 for no lead byte.
std::size_t CharacterLength(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

/// Where the end of text that may belong to what comes next starts: a CR at the very end, or the
/// start of a character that its last bytes begin; text.size() when nothing is cut off.
std::size_t CutOffAt(std::string_view text) {
  if (text.empty()) return 0;
  if (text.back() == '\r') return text.size() - 1;
  for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    const auto byte = static_cast<unsigned char>(text[text.size() - back]);
    if ((byte & 0xC0) != 0x80) {
      const std::size_t length = CharacterLength(byte);
      return length > back ? text.size() - back : text.size();
    }
  }
  return text.size();
}

/// text shown line by line: each LF (with a CR before it) a line end, the rest made visible.
std::string Shown(std::string_view text) {
  std::string shown;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    shown += VisibleOnTerminal(line);
    if (end == std::string_view::npos) break;
    shown += '\n';
    text.remove_prefix(end + 1);
  }
  return shown;
}

}  // namespace

std::string ReceivedText::Take(std::string_view bytes) {
  held_ += bytes;
  const std::size_t cut = CutOffAt(held_);
  std::string shown = Shown(std::string_view(held_).substr(0, cut));
  held_.erase(0, cut);
  return shown;
}

std::string ReceivedText::Flush() {
  std::string shown = Shown(held_);
  held_.clear();
  return shown;
}

}  // namespace kanbelogen
