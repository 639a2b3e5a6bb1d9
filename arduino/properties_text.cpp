/*
 * Reads key=value text into entries that keep their order, fills in names in braces, and splits
 * the finished text into arguments. Parsing feeds each line to Set, which keeps a vector for the
 * order and a map of indices for the lookups. Expansion works in rounds over the whole text and
 * reaches the values only through a lookup function, so it serves other sources of values too.
 */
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

void ForEachPropertyLine(
    std::string_view text,
    const std::function<void(std::string_view key, std::string_view value)>& take) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = Trim(text.substr(0, end));
    // The last line may lack an LF. Without this case npos + 1 would wrap to 0 and the same text
    // would be read forever.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line.front() == '#') continue;
    // The first "=" divides the line, so a value may hold more of them.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    take(Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)));
  }
}

std::string ExpandProperties(std::string_view text, const PropertyLookup& lookup) {
  std::string result(text);
  for (int round = 0; round < kExpansionRounds; ++round) {
    std::string next;
    bool replaced = false;
    std::size_t at = 0;
    while (at < result.size()) {
      const std::size_t open = result.find('{', at);
      // With no "{" left, close becomes npos as well, so the one test below covers a missing brace
      // of either kind.
      const std::size_t close = open == std::string::npos ? open : result.find('}', open);
      if (close == std::string::npos) {
        next.append(result, at);
        break;
      }
      next.append(result, at, open - at);
      const auto value = lookup(std::string_view(result).substr(open + 1, close - open - 1));
      // What is made so far, this value and the text still to come stay within the bound.
      const std::size_t rest = result.size() - close - 1;
      if (value && next.size() + value->size() + rest <= kLongestExpansion) {
        next += *value;
        replaced = true;
      } else {
        next.append(result, open, close - open + 1);
      }
      // A value just put in is not searched again until the next round. With the chain named
      // above, "{build.extra_flags}" needs three rounds to reach the value of build.vid, and a
      // fourth that replaces nothing ends the loop.
      at = close + 1;
    }
    result = std::move(next);
    if (!replaced) break;
  }
  return result;
}

Properties Properties::Parse(std::string_view text) {
  Properties properties;
  ForEachPropertyLine(
      text, [&](std::string_view key, std::string_view value) { properties.Set(key, value); });
  return properties;
}

std::optional<std::string_view> Properties::Get(std::string_view key) const {
  const auto found = places_.find(std::string(key));
  if (found == places_.end()) return std::nullopt;
  return entries_[found->second].second;
}

void Properties::Set(std::string_view key, std::string_view value) {
  // The index is that of the entry about to be appended, so a new key must go into entries_ at
  // once; otherwise places_ would point at the wrong entry.
  const auto [place, added] = places_.try_emplace(std::string(key), entries_.size());
  if (added) {
    entries_.emplace_back(key, value);
  } else {
    entries_[place->second].second = value;
  }
}

std::string Properties::Expand(std::string_view text) const {
  return ExpandProperties(text, [this](std::string_view name) { return Get(name); });
}

std::vector<std::string> SplitArguments(std::string_view text) {
  std::vector<std::string> arguments;
  std::string current;
  bool inArgument = false;
  char quote = 0;
  for (char c : text) {
    if (quote != 0) {
      // Only the kind of quote that opened the part closes it; the other kind is kept as text.
      if (c == quote) {
        quote = 0;
      } else {
        current += c;
      }
    } else if (c == '"' || c == '\'') {
      quote = c;
      // Set at the quote itself, so that "" yields an empty argument instead of none.
      inArgument = true;
    } else if (c == ' ' || c == '\t') {
      if (inArgument) arguments.push_back(std::move(current));
      // A moved-from string has no specified content, so it is emptied before the next argument.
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
