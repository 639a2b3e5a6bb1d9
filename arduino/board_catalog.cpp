/*
 * Turns the text of boards.txt into a list of boards and works out one board's full settings when
 * asked. Reading goes over the lines once, files each under its board, menu and choice, and only
 * then drops what has no label and puts the rest in order. What is kept are views into the text,
 * so text and views live together in one layout that copies of the catalog share. Resolving lays
 * the chosen choices' lines over the board's own and falls back on the platform's values; finding
 * by id first turns the id into a board index and choice numbers, then resolves those.
 */
#include "arduino/board_catalog.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <unordered_map>

#include "arduino/microcontroller.h"
#include "arduino/properties_text.h"

namespace kanbelogen {
namespace {

/// A key=value line of boards.txt, its key without what names the board (or the menu choice).
struct BoardLine {
  // From "nano.menu.cpu.atmega168.build.mcu" only "build.mcu" is left, so a choice's line and the
  // board's own line for the same setting have equal keys.
  std::string_view key;
  std::string_view value;
};

/// Where each board's keys are: its own lines, and for each menu and choice (in the order of
/// ListedBoard::menus) the lines of that choice.
struct BoardLines {
  std::vector<BoardLine> own;
  // choices[m][c] belongs to menus[m].choices[c] of the listed board. Resolve uses the same two
  // numbers for both, so they must be filtered and sorted together.
  std::vector<std::vector<std::vector<BoardLine>>> choices;
};

// Changes the letters A to Z alone, whatever the locale; other bytes stay as they are.
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return Lower(x) == Lower(y); });
}

std::string LowerText(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = Lower(c);
  return lower;
}

/// The text before the first dot, and the rest after it (empty when there is no dot).
std::pair<std::string_view, std::string_view> SplitAtDot(std::string_view key) {
  // A key that ends in its first dot ("uno.") also gives an empty rest, so callers cannot tell it
  // from a key without a dot.
  const std::size_t dot = key.find('.');
  if (dot == std::string_view::npos) return {key, {}};
  return {key.substr(0, dot), key.substr(dot + 1)};
}

// Reads the digits at the start and ignores what follows, so "16000000L" gives 16000000. Nothing
// comes back for missing or empty text, for text that starts with no digit, and for a number
// beyond 64 bits.
std::optional<uint64_t> LeadingNumber(std::optional<std::string_view> text) {
  if (!text || text->empty()) return std::nullopt;
  uint64_t value = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  if (error != std::errc() || end == text->data()) return std::nullopt;
  return value;
}

// Asks get for every setting and so need not know whether a menu choice, the board or the platform
// supplies it. A missing text becomes empty, a missing clock 0, and missing sizes and speed stay
// unset. The id and name are left for Resolve to fill in.
BoardDefinition DefinitionFrom(const PropertyLookup& get) {
  const auto valueOr = [&](std::string_view key) { return std::string(get(key).value_or("")); };
  BoardDefinition board;
  board.mcu = valueOr("build.mcu");
  board.cpuHz = static_cast<uint32_t>(LeadingNumber(get("build.f_cpu")).value_or(0));
  board.flashBytes = LeadingNumber(get("upload.maximum_size"));
  board.ramBytes = LeadingNumber(get("upload.maximum_data_size"));
  // Needs board.mcu, set above. Where the chip is unknown too, the RAM stays unset rather than 0.
  if (!board.ramBytes) {
    if (const Microcontroller* chip = FindMicrocontroller(board.mcu))
      board.ramBytes = chip->ramBytes;
  }
  board.uploadProtocol = valueOr("upload.protocol");
  if (const auto speed = LeadingNumber(get("upload.speed"))) {
    board.uploadSpeed = static_cast<uint32_t>(*speed);
  }
  // A missing key compares unequal to "true", so the flag is then false, as it is for any other
  // spelling.
  board.touchAt1200Baud = get("upload.use_1200bps_touch") == "true";
  board.waitForUploadPort = get("upload.wait_for_upload_port") == "true";
  board.boardMacro = valueOr("build.board");
  board.core = valueOr("build.core");
  board.variant = valueOr("build.variant");
  // Names inside the flags are looked up through get as well, so a menu choice's value reaches
  // them before the platform's.
  board.extraFlags = SplitArguments(ExpandProperties(valueOr("build.extra_flags"), get));
  return board;
}

/// A board, menu or choice while boards.txt is read: where its first label line was, so that
/// the lists keep the order of those lines, and lines met before it are kept too.
struct ChoiceBeingRead {
  std::string_view key;
  std::optional<std::string_view> label;
  // Means something only once label is set.
  std::size_t labelLine = 0;
  std::vector<BoardLine> lines;
};

// A menu has no line of its own under a board, so its place comes later from its first labelled
// choice.
struct MenuBeingRead {
  std::string_view key;
  std::vector<ChoiceBeingRead> choices;
};

// A board is kept from its first line on, even without a name, because the name line may follow
// its other lines. Those still unnamed at the end are dropped.
struct BoardBeingRead {
  std::string_view key;
  std::optional<std::string_view> name;
  std::size_t nameLine = 0;
  std::vector<BoardLine> own;
  std::vector<MenuBeingRead> menus;
};

/// The boards of boardsText with their lines, read in one pass; the views point into it.
struct BoardsRead {
  std::vector<ListedBoard> boards;
  std::vector<BoardLines> lines;  ///< one per board
};

/// A 16-bit hexadecimal number with or without "0x" ("0x2341", "2341"), or nothing.
std::optional<uint16_t> HexId(std::string_view text) {
  // The prefix is taken off by hand because from_chars does not accept it in base 16. A bare "0x"
  // keeps it and then fails, since reading stops at the x.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    text.remove_prefix(2);
  uint16_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  // The whole text must be a number that fits: "0x12345" is out of range, "zz" has no digits, and
  // "2341 " leaves a character over.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

/// Adds the USB ids that lines name (vid.N with pid.N, upload_port.N.vid with .pid) to ids,
/// leaving out those already there.
void AddUsbIds(const std::vector<BoardLine>& lines, std::vector<UsbId>& ids) {
  // By the pair's key without its last part: "vid.0" and "pid.0" share "0", and
  // "upload_port.0.vid" and ".pid" share "upload_port.0".
  std::vector<std::pair<std::string, std::pair<std::optional<uint16_t>, std::optional<uint16_t>>>>
      pairs;
  // Finds the entry for a pair or adds an empty one. The reference holds only until the next call,
  // which may grow the vector.
  const auto place = [&](std::string pair) -> auto& {
    for (auto& [name, values] : pairs) {
      if (name == pair) return values;
    }
    return pairs.emplace_back(std::move(pair), std::pair{std::nullopt, std::nullopt}).second;
  };
  for (const BoardLine& line : lines) {
    const bool old = line.key.starts_with("vid.") || line.key.starts_with("pid.");
    const bool upload = line.key.starts_with("upload_port.") &&
                        (line.key.ends_with(".vid") || line.key.ends_with(".pid"));
    if (!old && !upload) continue;
    const bool vendor = old ? line.key.starts_with('v') : line.key.ends_with(".vid");
    // Either form loses four characters: "vid." at the front leaves "0" of "vid.0", and ".vid" at
    // the end leaves "upload_port.0" of "upload_port.0.vid".
    const std::string pair(old ? line.key.substr(4) : line.key.substr(0, line.key.size() - 4));
    // Each line fills just its own half of the pair, so vid and pid may come in either order.
    auto& values = place((old ? "id." : "") + pair);
    (vendor ? values.first : values.second) = HexId(line.value);
  }
  for (const auto& [name, values] : pairs) {
    // HexId gives nothing for an unreadable number, so a bad half is treated like a missing one.
    if (!values.first || !values.second) continue;
    const UsbId id{*values.first, *values.second};
    // ids may already hold pairs from earlier calls, so a choice that repeats one of its board's
    // ids adds nothing.
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  }
}

// Works in two steps: the pass over the lines collects boards, menus and choices in the order they
// are first mentioned, and the loop after it keeps the named and labelled ones in the order of
// those lines. The lines in the result are views, so boardsText must outlive it unchanged.
BoardsRead ReadBoards(std::string_view boardsText) {
  std::vector<BoardBeingRead> boards;
  // Each board, menu and choice by the text that names it ("nano", "nano.menu.cpu",
  // "nano.menu.cpu.atmega168"): a view into the line, so no key is copied.
  std::unordered_map<std::string_view, std::size_t> boardAt;
  std::unordered_map<std::string_view, std::pair<std::size_t, std::size_t>> menuAt;
  std::unordered_map<std::string_view, std::array<std::size_t, 3>> choiceAt;
  // Titles are shared by all boards and looked up after the pass, so a "menu.cpu" line may stand
  // anywhere in the text.
  std::unordered_map<std::string_view, std::string_view> menuTitles;
  std::size_t lineNumber = 0;
  ForEachPropertyLine(boardsText, [&](std::string_view key, std::string_view value) {
    // Counts skipped lines too; the numbers serve only to compare which line came first.
    ++lineNumber;
    const auto [head, rest] = SplitAtDot(key);
    if (rest.empty()) return;
    if (head == "menu") {
      // With a further dot the line is no title and is ignored. A repeated title replaces the
      // earlier one.
      if (rest.find('.') == std::string_view::npos) menuTitles[rest] = value;
      return;
    }
    // boards.size() is the index a new board is about to get; for a board already known,
    // try_emplace leaves the old index in place.
    const auto [found, added] = boardAt.try_emplace(head, boards.size());
    if (added) boards.push_back(BoardBeingRead{head, {}, 0, {}, {}});
    const std::size_t b = found->second;
    BoardBeingRead& board = boards[b];
    if (rest == "name") {
      // When the name is repeated, the first line gives the board's place and the last one its
      // text.
      if (!board.name) board.nameLine = lineNumber;
      board.name = value;
      return;
    }
    if (!rest.starts_with("menu.")) {
      board.own.push_back({rest, value});
      return;
    }
    // For "menu.cpu.atmega168.build.mcu" the five characters "menu." are skipped, leaving the menu
    // "cpu" and the choice part "atmega168.build.mcu".
    const auto [menuKey, choicePart] = SplitAtDot(rest.substr(5));
    const std::size_t dot = choicePart.find('.');
    const std::string_view choiceKey = choicePart.substr(0, dot);
    // Nothing after the choice's key means that the value is the choice's label, as in
    // "nano.menu.cpu.atmega168=ATmega168".
    const bool labelLine = dot == std::string_view::npos;
    const std::string_view property = labelLine ? std::string_view() : choicePart.substr(dot + 1);
    // Leaves before anything is added, so a line such as "nano.menu.cpu=x", which names no choice,
    // creates no menu.
    if (menuKey.empty() || choiceKey.empty()) return;
    // The 6 counts ".menu.": for "nano" and "cpu" that is 4 + 6 + 3 = 13 characters,
    // "nano.menu.cpu". With the board in the name, the "cpu" menus of two boards stay apart.
    const std::string_view menuName = key.substr(0, head.size() + 6 + menuKey.size());
    const std::string_view choiceName = key.substr(0, menuName.size() + 1 + choiceKey.size());
    const auto [menu, newMenu] = menuAt.try_emplace(menuName, b, board.menus.size());
    if (newMenu) board.menus.push_back(MenuBeingRead{menuKey, {}});
    MenuBeingRead& menuRead = board.menus[menu->second.second];
    const auto [choice, newChoice] = choiceAt.try_emplace(
        choiceName, std::array<std::size_t, 3>{b, menu->second.second, menuRead.choices.size()});
    if (newChoice) menuRead.choices.push_back(ChoiceBeingRead{choiceKey, {}, 0, {}});
    ChoiceBeingRead& choiceRead = menuRead.choices[choice->second[2]];
    if (labelLine) {
      // As with board names, the first label line sets the place and the last one the text.
      if (!choiceRead.label) choiceRead.labelLine = lineNumber;
      choiceRead.label = value;
    } else if (!property.starts_with("menu.")) {
      // Properties that themselves begin with "menu." are not kept, so a choice cannot bring in a
      // menu of its own.
      choiceRead.lines.push_back({property, value});
    }
  });

  std::vector<std::size_t> named;
  for (std::size_t b = 0; b < boards.size(); ++b) {
    if (boards[b].name) named.push_back(b);
  }
  // Sorts indexes and leaves the boards where they are. One line names one board, so no two
  // numbers are equal.
  std::sort(named.begin(), named.end(),
            [&](std::size_t a, std::size_t b) { return boards[a].nameLine < boards[b].nameLine; });
  BoardsRead read;
  read.boards.reserve(named.size());
  read.lines.reserve(named.size());
  for (const std::size_t b : named) {
    BoardBeingRead& board = boards[b];
    ListedBoard listed{std::string(board.key), std::string(*board.name), {}, {}};
    // Has to come before the board's lines are moved out below.
    AddUsbIds(board.own, listed.usbIds);
    for (const MenuBeingRead& menu : board.menus) {
      for (const ChoiceBeingRead& choice : menu.choices) AddUsbIds(choice.lines, listed.usbIds);
    }
    BoardLines lines{std::move(board.own), {}};
    // A menu takes the place of its first choice's label line; a choice without one is none.
    std::vector<std::pair<std::size_t, MenuBeingRead*>> menus;
    for (MenuBeingRead& menu : board.menus) {
      // A choice may have gathered lines without ever getting a label; here it goes, lines and
      // all.
      std::erase_if(menu.choices, [](const ChoiceBeingRead& c) { return !c.label; });
      if (menu.choices.empty()) continue;
      // Sorting moves each choice together with its lines, so the two stay matched.
      std::sort(menu.choices.begin(), menu.choices.end(),
                [](const ChoiceBeingRead& x, const ChoiceBeingRead& y) {
                  return x.labelLine < y.labelLine;
                });
      // The pointers stay good because board.menus neither grows nor is reordered from here on.
      menus.emplace_back(menu.choices.front().labelLine, &menu);
    }
    // Pairs compare by line number first, and each label line belongs to one choice, so the
    // pointers never decide the order.
    std::sort(menus.begin(), menus.end());
    for (const auto& [line, menu] : menus) {
      BoardMenu shown{std::string(menu->key), {}, {}};
      if (const auto title = menuTitles.find(menu->key); title != menuTitles.end()) {
        shown.title = std::string(title->second);
      }
      std::vector<std::vector<BoardLine>> choiceLines;
      for (ChoiceBeingRead& choice : menu->choices) {
        // Key and label are copied into strings of their own, while the choice's lines remain
        // views into the text.
        shown.choices.push_back({std::string(choice.key), std::string(*choice.label)});
        choiceLines.push_back(std::move(choice.lines));
      }
      listed.menus.push_back(std::move(shown));
      // Pushed in step with listed.menus, which keeps the menu numbers of both equal.
      lines.choices.push_back(std::move(choiceLines));
    }
    read.boards.push_back(std::move(listed));
    read.lines.push_back(std::move(lines));
  }
  return read;
}

}  // namespace

struct BoardCatalog::Layout {
  // Must stay where it is and unchanged once the lines are read: moving a short string can move
  // its characters and leave the views behind.
  std::string boardsText;  ///< the views of lines point into it
  Properties platform;
  std::vector<ListedBoard> boards;
  std::vector<BoardLines> lines;  ///< one per board
};

// Starts with an empty layout and not a null pointer, so the other methods can use layout_ without
// a check.
BoardCatalog::BoardCatalog() : layout_(std::make_shared<Layout>()) {}

BoardCatalog BoardCatalog::Read(std::string boardsText, std::string_view platformText) {
  auto layout = std::make_shared<Layout>();
  // The text goes to its final place before it is read, since the views will point there. Handing
  // over the layout later moves only the pointer, not the string.
  layout->boardsText = std::move(boardsText);
  layout->platform = Properties::Parse(platformText);
  BoardsRead read = ReadBoards(layout->boardsText);
  layout->boards = std::move(read.boards);
  layout->lines = std::move(read.lines);
  BoardCatalog catalog;
  catalog.layout_ = std::move(layout);
  return catalog;
}

// The reference stays good as long as some copy of the catalog still holds this layout.
const std::vector<ListedBoard>& BoardCatalog::Boards() const {
  return layout_->boards;
}

// Builds one table of settings from the board's own lines and then each menu's chosen lines, and
// lets DefinitionFrom read from it. Neither index nor the choices are checked here; Find passes
// only numbers it has looked up.
BoardDefinition BoardCatalog::Resolve(std::size_t index,
                                      const std::vector<std::size_t>& choices) const {
  const ListedBoard& listed = layout_->boards[index];
  const BoardLines& lines = layout_->lines[index];
  std::unordered_map<std::string_view, std::string_view> values;
  values.reserve(lines.own.size());
  // A key that is repeated keeps its last value.
  for (const BoardLine& line : lines.own) values.insert_or_assign(line.key, line.value);
  std::string id = listed.key;
  std::string labels;
  for (std::size_t m = 0; m < listed.menus.size(); ++m) {
    const std::size_t chosen = m < choices.size() ? choices[m] : 0;
    // Menus are applied in order, so where two choices set the same key the later menu wins.
    for (const BoardLine& line : lines.choices[m][chosen]) {
      values.insert_or_assign(line.key, line.value);
    }
    const MenuChoice& choice = listed.menus[m].choices[chosen];
    // Every menu is written out, even one left at its first choice, so the id is complete: "nano"
    // becomes "nano:cpu=atmega328".
    id += (m == 0 ? ":" : ",") + listed.menus[m].key + "=" + choice.key;
    labels += (m == 0 ? "" : ", ") + choice.label;
  }
  const Properties& platform = layout_->platform;
  BoardDefinition board =
      DefinitionFrom([&](std::string_view key) -> std::optional<std::string_view> {
        // Any value of the board hides the platform's, even an empty one.
        if (const auto found = values.find(key); found != values.end()) return found->second;
        return platform.Get(key);
      });
  board.id = std::move(id);
  board.name = labels.empty() ? listed.name : listed.name + " (" + labels + ")";
  return board;
}

// Turns the id into a board index and one choice number per menu. Any part it cannot match makes
// the whole id fail, so a mistyped choice does not quietly become the default.
std::optional<BoardDefinition> BoardCatalog::Find(std::string_view id) const {
  // The prefix holds colons itself, so it has to go before the search for the colon that ends the
  // board's key.
  if (id.size() > kCoreBoardPrefix.size() &&
      EqualIgnoringCase(id.substr(0, kCoreBoardPrefix.size()), kCoreBoardPrefix)) {
    id.remove_prefix(kCoreBoardPrefix.size());
  }
  const std::size_t colon = id.find(':');
  const std::string_view key = id.substr(0, colon);
  const std::vector<ListedBoard>& boards = layout_->boards;
  const auto listed = std::find_if(boards.begin(), boards.end(), [&](const ListedBoard& board) {
    return EqualIgnoringCase(board.key, key);
  });
  if (listed == boards.end()) return std::nullopt;
  const std::size_t index = static_cast<std::size_t>(listed - boards.begin());
  if (colon == std::string_view::npos) return Resolve(index);

  std::unordered_map<std::string, std::size_t> menuAt;
  for (std::size_t m = 0; m < listed->menus.size(); ++m) {
    menuAt.try_emplace(LowerText(listed->menus[m].key), m);
  }
  std::vector<std::size_t> choices(listed->menus.size(), 0);
  // A 0 in choices may be a default or a choice the id named; this tells them apart, so that a
  // menu named twice is noticed.
  std::vector<bool> named(listed->menus.size(), false);
  std::string_view rest = id.substr(colon + 1);
  // Takes one "menu=choice" part per round. An id ending in ":" or "," leaves an empty part, which
  // has no "=" and so finds nothing.
  for (;;) {
    const std::size_t comma = rest.find(',');
    const std::string_view part = rest.substr(0, comma);
    const std::size_t equals = part.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    const auto menu = menuAt.find(LowerText(part.substr(0, equals)));
    if (menu == menuAt.end() || named[menu->second]) return std::nullopt;
    const std::vector<MenuChoice>& offered = listed->menus[menu->second].choices;
    const std::string_view wanted = part.substr(equals + 1);
    const auto choice = std::find_if(offered.begin(), offered.end(), [&](const MenuChoice& c) {
      return EqualIgnoringCase(c.key, wanted);
    });
    if (choice == offered.end()) return std::nullopt;
    named[menu->second] = true;
    choices[menu->second] = static_cast<std::size_t>(choice - offered.begin());
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  // Resolve writes the id anew in the board's own menu order and spelling, so "X:CLOCK=slow,cpu=B"
  // can come back as "x:cpu=b,clock=slow".
  return Resolve(index, choices);
}

std::vector<BoardDefinition> BoardCatalog::ChoosableBoards() const {
  std::vector<BoardDefinition> offered;
  for (std::size_t b = 0; b < layout_->boards.size(); ++b) {
    const ListedBoard& listed = layout_->boards[b];
    offered.push_back(Resolve(b));
    for (std::size_t m = 0; m < listed.menus.size(); ++m) {
      // Starts at 1 because the board with all first choices was added above. Seven menus of ten
      // choices thus give 1 + 7 * 9 = 64 entries.
      for (std::size_t c = 1; c < listed.menus[m].choices.size(); ++c) {
        // A new vector each time puts the other menus back to their first choice.
        std::vector<std::size_t> choices(listed.menus.size(), 0);
        choices[m] = c;
        offered.push_back(Resolve(b, choices));
      }
    }
  }
  return offered;
}

BoardCatalog ReadBoardCatalog(std::string boardsText, std::string_view platformText) {
  return BoardCatalog::Read(std::move(boardsText), platformText);
}

std::optional<BoardDefinition> FindBoard(const BoardCatalog& catalog, std::string_view id) {
  return catalog.Find(id);
}

// Does not check that such a board exists. Find strips the same prefix and so accepts the result.
std::string QualifiedBoardId(std::string_view key) {
  return std::string(kCoreBoardPrefix) + std::string(key);
}

}  // namespace kanbelogen
