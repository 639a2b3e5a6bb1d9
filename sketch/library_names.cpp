/*
 * Turns file names into unique names usable in a sketch, and finds a motion again from a typed
 * number or name. Each file name is first reduced to a readable identifier, then lengthened with
 * its position while an earlier name or the list command already has it. Lookup uses the same
 * ASCII case folding as that uniqueness test, so a typed name cannot fit two of the names made
 * here. No name begins with a digit, which lets lookup treat a text of digits purely as a number.
 */
#include "sketch/library_names.h"

#include <algorithm>
#include <charconv>

namespace kanbelogen {
namespace {

constexpr std::string_view kListCommand = "list";

// Folds ASCII letters only, independent of locale; other bytes pass unchanged.
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return Lower(x) == Lower(y); });
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsNameCharacter(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

/// The file name without its last extension ("walk.msf" gives "walk").
std::string_view Stem(std::string_view fileName) {
  // Cuts at the last dot: "a.b.msf" keeps "a.b", and ".msf" leaves an empty stem, which WantedName
  // replaces with its fallback.
  const std::size_t dot = fileName.rfind('.');
  return dot == std::string_view::npos ? fileName : fileName.substr(0, dot);
}

/// The readable name of the motion numbered number, before names are told apart.
std::string WantedName(std::string_view fileName, std::size_t number) {
  const std::string fallback = "motion_" + std::to_string(number);
  const std::string_view stem = Stem(fileName);
  // The cast matters where char is signed: a UTF-8 byte of 0x80 or more would be negative there
  // and slip through.
  if (std::ranges::any_of(stem, [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
    return fallback;
  }
  // Every run of characters a name cannot hold becomes one "_", and none stands at either end.
  std::string name;
  for (char c : stem) {
    const char kept = IsNameCharacter(c) ? c : '_';
    // Skips a "_" at the start or after another, including ones from the file name itself: "two
    // words " becomes "two_words_", and the loop below drops the last.
    if (kept == '_' && (name.empty() || name.back() == '_')) continue;
    name.push_back(kept);
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  if (name.empty()) return fallback;
  // An identifier cannot begin with a digit: "01" becomes "motion_01".
  if (IsDigit(name.front())) return "motion_" + name;
  return name;
}

}  // namespace

std::vector<std::string> LibraryMotionNames(std::span<const std::string> fileNames) {
  std::vector<std::string> names;
  names.reserve(fileNames.size());
  const auto taken = [&](std::string_view name) {
    return SameIgnoringCase(name, kListCommand) ||
           std::ranges::any_of(
               names, [&](const std::string& other) { return SameIgnoringCase(other, name); });
  };
  for (std::size_t at = 0; at < fileNames.size(); ++at) {
    // The suffix is the file's own position, and earlier names are never changed. It may be added
    // more than once; the loop ends because the name grows while the names taken stay the same.
    // LIST_12.msf in place 13, after a list_12, becomes LIST_12_13.
    const std::string suffix = "_" + std::to_string(at + 1);
    std::string name = WantedName(fileNames[at], at + 1);
    while (taken(name)) name += suffix;
    names.push_back(std::move(name));
  }
  return names;
}

std::optional<std::size_t> FindLibraryMotion(std::string_view text,
                                             std::span<const std::string> names) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  // Must come before the digit test, which holds for an empty text and would then read its first
  // character.
  if (text.empty()) return std::nullopt;
  if (std::ranges::all_of(text, IsDigit)) {
    // The sketch compares numbers as texts: "02" is no number there, and none here.
    if (text.front() == '0') return std::nullopt;
    std::size_t number = 0;
    // A number too large for size_t comes back as an error, so it selects nothing instead of
    // wrapping round.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || number < 1 || number > names.size()) return std::nullopt;
    return number - 1;
  }
  for (std::size_t at = 0; at < names.size(); ++at) {
    if (SameIgnoringCase(names[at], text)) return at;
  }
  return std::nullopt;
}

}  // namespace kanbelogen
