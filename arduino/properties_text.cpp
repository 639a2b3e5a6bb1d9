#include "arduino/properties_text.h"

#include <algorithm>

namespace kanbelogen {
namespace {

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Deep enough for the platform's chains ({build.extra_flags} → {build.usb_flags} → {build.vid}).
constexpr int kExpansionRounds = 10;

}  // namespace

Properties Properties::Parse(std::string_view text) {
  Properties properties;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    properties.Set(Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)));
  }
  return properties;
}

std::optional<std::string_view> Properties::Get(std::string_view key) const {
  const auto found =
      std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == key; });
  if (found == entries_.end()) return std::nullopt;
  return found->second;
}

void Properties::Set(std::string_view key, std::string_view value) {
  const auto found =
      std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == key; });
  if (found != entries_.end()) {
    found->second = value;
  } else {
    entries_.emplace_back(key, value);
  }
}

std::string Properties::Expand(std::string_view text) const {
  std::string result(text);
  for (int round = 0; round < kExpansionRounds; ++round) {
    std::string next;
    bool replaced = false;
    std::size_t at = 0;
    while (at < result.size()) {
      const std::size_t open = result.find('{', at);
      const std::size_t close = open == std::string::npos ? open : result.find('}', open);
      if (close == std::string::npos) {
        next.append(result, at);
        break;
      }
      next.append(result, at, open - at);
      const auto value = Get(std::string_view(result).substr(open + 1, close - open - 1));
      if (value) {
        next += *value;
        replaced = true;
      } else {
        next.append(result, open, close - open + 1);
      }
      at = close + 1;
    }
    result = std::move(next);
    if (!replaced) break;
  }
  return result;
}

std::vector<std::string> SplitArguments(std::string_view text) {
  std::vector<std::string> arguments;
  std::string current;
  bool inArgument = false;
  char quote = 0;
  for (char c : text) {
    if (quote != 0) {
      if (c == quote) {
        quote = 0;
      } else {
        current += c;
      }
    } else if (c == '"' || c == '\'') {
      quote = c;
      inArgument = true;
    } else if (c == ' ' || c == '\t') {
      if (inArgument) arguments.push_back(std::move(current));
      current.clear();
      inArgument = false;
    } else {
      current += c;
      inArgument = true;
    }
  }
  if (inArgument) arguments.push_back(std::move(current));
  return arguments;
}

}  // namespace kanbelogen
