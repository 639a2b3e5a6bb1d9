#include "arduino/board_catalog.h"

#include <algorithm>
#include <charconv>

#include "arduino/microcontroller.h"
#include "arduino/properties_text.h"

namespace kanbelogen {
namespace {

struct MenuOption {
  std::string key;
  std::string label;
};

struct Menu {
  std::string key;
  std::vector<MenuOption> options;
};

/// The parts of a dotted key.
std::vector<std::string_view> KeyParts(std::string_view key) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t dot = key.find('.');
    parts.push_back(key.substr(0, dot));
    if (dot == std::string_view::npos) return parts;
    key.remove_prefix(dot + 1);
  }
}

std::optional<uint64_t> LeadingNumber(std::optional<std::string_view> text) {
  if (!text || text->empty()) return std::nullopt;
  uint64_t value = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  if (error != std::errc() || end == text->data()) return std::nullopt;
  return value;
}

std::string ValueOr(const Properties& properties, std::string_view key) {
  return std::string(properties.Get(key).value_or(""));
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
}

/// The menus of board key, with their options in the order of boards.txt.
std::vector<Menu> MenusOf(const Properties& boards, std::string_view board) {
  std::vector<Menu> menus;
  for (const auto& [key, value] : boards.Entries()) {
    const std::vector<std::string_view> parts = KeyParts(key);
    if (parts.size() != 4 || parts[0] != board || parts[1] != "menu") continue;
    auto menu =
        std::find_if(menus.begin(), menus.end(), [&](const Menu& m) { return m.key == parts[2]; });
    if (menu == menus.end()) menu = menus.insert(menus.end(), Menu{std::string(parts[2]), {}});
    menu->options.push_back({std::string(parts[3]), value});
  }
  return menus;
}

/// Copies every key under prefix (a board's "uno." or a choice's "nano.menu.cpu.atmega168.")
/// into properties without the prefix, leaving out the board's menus.
void TakeKeysUnder(const Properties& boards, std::string_view prefix, Properties& properties) {
  for (const auto& [key, value] : boards.Entries()) {
    if (!key.starts_with(prefix)) continue;
    const std::string_view rest = std::string_view(key).substr(prefix.size());
    if (rest.starts_with("menu.")) continue;
    properties.Set(rest, value);
  }
}

BoardDefinition DefinitionFrom(const Properties& properties) {
  BoardDefinition board;
  board.mcu = ValueOr(properties, "build.mcu");
  board.cpuHz = static_cast<uint32_t>(LeadingNumber(properties.Get("build.f_cpu")).value_or(0));
  board.flashBytes = LeadingNumber(properties.Get("upload.maximum_size"));
  board.ramBytes = LeadingNumber(properties.Get("upload.maximum_data_size"));
  if (!board.ramBytes) {
    if (const Microcontroller* chip = FindMicrocontroller(board.mcu))
      board.ramBytes = chip->ramBytes;
  }
  board.uploadProtocol = ValueOr(properties, "upload.protocol");
  if (const auto speed = LeadingNumber(properties.Get("upload.speed"))) {
    board.uploadSpeed = static_cast<uint32_t>(*speed);
  }
  board.touchAt1200Baud = properties.Get("upload.use_1200bps_touch") == "true";
  board.waitForUploadPort = properties.Get("upload.wait_for_upload_port") == "true";
  board.boardMacro = ValueOr(properties, "build.board");
  board.core = ValueOr(properties, "build.core");
  board.variant = ValueOr(properties, "build.variant");
  board.extraFlags = SplitArguments(properties.Expand(ValueOr(properties, "build.extra_flags")));
  return board;
}

}  // namespace

BoardCatalog ReadBoardCatalog(std::string_view boardsText, std::string_view platformText) {
  const Properties boards = Properties::Parse(boardsText);
  const Properties platform = Properties::Parse(platformText);
  BoardCatalog catalog;
  for (const auto& [key, boardName] : boards.Entries()) {
    const std::vector<std::string_view> parts = KeyParts(key);
    if (parts.size() != 2 || parts[1] != "name" || parts[0] == "menu") continue;
    const std::string board(parts[0]);
    Properties own = platform;
    TakeKeysUnder(boards, board + ".", own);
    const std::vector<Menu> menus = MenusOf(boards, board);
    // Every combination of the menus' options, the first options first.
    std::vector<std::size_t> choice(menus.size(), 0);
    for (;;) {
      Properties properties = own;
      std::string id = board;
      std::string labels;
      for (std::size_t m = 0; m < menus.size(); ++m) {
        const MenuOption& option = menus[m].options[choice[m]];
        TakeKeysUnder(boards, board + ".menu." + menus[m].key + "." + option.key + ".", properties);
        id += (m == 0 ? ":" : ",") + menus[m].key + "=" + option.key;
        labels += (m == 0 ? "" : ", ") + option.label;
      }
      BoardDefinition definition = DefinitionFrom(properties);
      definition.id = id;
      definition.name = labels.empty() ? boardName : boardName + " (" + labels + ")";
      catalog.boards.push_back(std::move(definition));
      std::size_t m = menus.size();
      while (m > 0 && ++choice[m - 1] == menus[m - 1].options.size()) choice[--m] = 0;
      if (m == 0) break;
    }
  }
  return catalog;
}

const BoardDefinition* FindBoard(const BoardCatalog& catalog, std::string_view id) {
  constexpr std::string_view kCorePrefix = "arduino:avr:";
  if (id.size() > kCorePrefix.size() &&
      EqualIgnoringCase(id.substr(0, kCorePrefix.size()), kCorePrefix)) {
    id.remove_prefix(kCorePrefix.size());
  }
  for (const BoardDefinition& board : catalog.boards) {
    if (EqualIgnoringCase(board.id, id)) return &board;
  }
  if (id.find(':') != std::string_view::npos) return nullptr;
  for (const BoardDefinition& board : catalog.boards) {
    if (EqualIgnoringCase(std::string_view(board.id).substr(0, board.id.find(':')), id)) {
      return &board;
    }
  }
  return nullptr;
}

}  // namespace kanbelogen
