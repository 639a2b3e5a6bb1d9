#pragma once

// Builders of CR LF texts for the conversion tests: scripts, sketch texts and statement runs.

#include <initializer_list>
#include <string>
#include <string_view>

namespace kanbelogen {

/// Joins lines with CR LF, the script's and the sketch's line separator (no CR LF at the end).
inline std::string Join(std::initializer_list<std::string_view> lines) {
  std::string text;
  bool first = true;
  for (std::string_view line : lines) {
    if (!first) text.append("\r\n");
    text.append(line);
    first = false;
  }
  return text;
}

/// Each statement followed by CR LF, as the playback block writes them.
inline std::string Statements(std::initializer_list<std::string_view> statements) {
  std::string text;
  for (std::string_view statement : statements) text.append(statement).append("\r\n");
  return text;
}

}  // namespace kanbelogen
