/*
 * Turns the user's text for buttons or a play order into pins and places in the motion library,
 * and writes the default texts for both. Both parsers split at commas, trim each part and look the
 * motion up with FindLibraryMotion, and they stop at the first part that fails, returning a
 * message for the user. RobotPortPins gives the pins that ParsePinButtons is to refuse.
 * UnplayedMotions works on the finished choice and lists the places it leaves out.
 */
#include "sketch/library_choice.h"

#include <algorithm>
#include <charconv>

#include "arduino/microcontroller.h"
#include "sketch/library_names.h"

namespace kanbelogen {
namespace {

using ButtonsResult = Result<std::vector<PinButton>, LibraryChoiceProblem>;
using SequenceResult = Result<std::vector<std::size_t>, LibraryChoiceProblem>;

constexpr int kHighestPin = 99;
/// The pins the window offers buttons on first: 2 to 13, the digital pins every Uno-sized board
/// has beside its serial port's 0 and 1.
constexpr int kFirstDefaultPin = 2;
constexpr int kLastDefaultPin = 13;

// The result is a view into the caller's text, so that text must outlive it.
std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

/// The parts of text between commas.
std::vector<std::string_view> CommaParts(std::string_view text) {
  std::vector<std::string_view> parts;
  // Empty parts are kept: "a," gives "a" and "", and empty text gives one empty part. The parsers
  // count on this to refuse stray commas and empty input.
  for (std::size_t start = 0;;) {
    const std::size_t comma = text.find(',', start);
    parts.push_back(
        text.substr(start, comma == std::string_view::npos ? text.npos : comma - start));
    if (comma == std::string_view::npos) return parts;
    start = comma + 1;
  }
}

std::string Joined(std::span<const std::string> names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

// The message numbers motions from 1, while the places stored in a choice count from 0.
Failure<LibraryChoiceProblem> UnknownMotion(std::string_view text,
                                            std::span<const std::string> names) {
  return {LibraryChoiceProblem::kUnknownMotion,
          std::string(text) + " というモーションはありません（番号は 1〜" +
              std::to_string(names.size()) + "、名前は " + Joined(names) + "）。"};
}

std::optional<int> PinNumber(std::string_view text) {
  int pin = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), pin);
  // from_chars stops at the first character that is not part of the number, so the end check is
  // what refuses "2x". A number too large for int comes back as an error, and "+2" is refused
  // because from_chars takes no plus sign.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || pin < 0 ||
      pin > kHighestPin) {
    return std::nullopt;
  }
  return pin;
}

}  // namespace

ButtonsResult ParsePinButtons(std::string_view text, std::span<const std::string> names,
                              std::span<const int> takenPins) {
  const auto malformed = [](std::string_view part) {
    return Failure<LibraryChoiceProblem>{
        LibraryChoiceProblem::kMalformed,
        "ボタンは 2=bow,3=walk のように、ピンの番号 (0〜99) とモーションの番号か名前を = で"
        "つなぎ、コンマで区切って指定してください: " +
            std::string(part)};
  };
  std::vector<PinButton> buttons;
  for (std::string_view part : CommaParts(text)) {
    // Splits at the first equals sign, so any later one belongs to the motion's name.
    const std::size_t equals = part.find('=');
    if (equals == std::string_view::npos) return malformed(part);
    const std::optional<int> pin = PinNumber(Trimmed(part.substr(0, equals)));
    if (!pin) return malformed(part);
    const std::string_view motionText = Trimmed(part.substr(equals + 1));
    if (motionText.empty()) return malformed(part);
    const std::optional<std::size_t> motion = FindLibraryMotion(motionText, names);
    if (!motion) return UnknownMotion(motionText, names);
    // Checked after the motion lookup, so a part with both an unknown motion and a taken pin is
    // reported for the motion.
    if (std::ranges::find(takenPins, *pin) != takenPins.end()) {
      return Failure<LibraryChoiceProblem>{
          LibraryChoiceProblem::kPinTaken,
          "ピン " + std::to_string(*pin) +
              " はロボットにフレームを送るシリアルポートのピンなので、ボタンには使えません。"};
    }
    // Only pins must be unique; two pins may play the same motion.
    if (std::ranges::any_of(buttons, [&](const PinButton& b) { return b.pin == *pin; })) {
      return Failure<LibraryChoiceProblem>{
          LibraryChoiceProblem::kPinTwice,
          "ピン " + std::to_string(*pin) + " が二度指定されています。"};
    }
    buttons.push_back({*pin, *motion});
  }
  return buttons;
}

SequenceResult ParseSequence(std::string_view text, std::span<const std::string> names) {
  std::vector<std::size_t> sequence;
  for (std::string_view part : CommaParts(text)) {
    const std::string_view motionText = Trimmed(part);
    // Unlike the button message, this one quotes the whole text, since the part at fault is blank.
    if (motionText.empty()) {
      return Failure<LibraryChoiceProblem>{
          LibraryChoiceProblem::kMalformed,
          "順番は bow,walk,walk "
          "のように、モーションの番号か名前をコンマで区切って指定してください: " +
              std::string(text)};
    }
    const std::optional<std::size_t> motion = FindLibraryMotion(motionText, names);
    if (!motion) return UnknownMotion(motionText, names);
    sequence.push_back(*motion);
  }
  return sequence;
}

std::vector<int> RobotPortPins(const BoardDefinition* board, std::string_view port) {
  const Microcontroller* chip = board != nullptr ? FindMicrocontroller(board->mcu) : nullptr;
  // Without a known chip there is no port table to search, so only "Serial" gets pins.
  if (chip == nullptr) return port == "Serial" ? std::vector<int>{0, 1} : std::vector<int>{};
  for (const SerialPort& known : chip->serialPorts) {
    // A USB port uses no RX and TX pins, so it falls through to the empty list and blocks no
    // button.
    if (known.name == port && !known.usb) return {known.rxPin, known.txPin};
  }
  return {};
}

std::string DefaultPinButtonsText(std::span<const std::string> names) {
  std::string text;
  int pin = kFirstDefaultPin;
  for (const std::string& name : names) {
    // Twelve pins are on offer, so from the thirteenth motion on none gets a default button.
    if (pin > kLastDefaultPin) break;
    text += (text.empty() ? "" : ",") + std::to_string(pin++) + "=" + name;
  }
  return text;
}

std::string DefaultSequenceText(std::span<const std::string> names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ",") + name;
  return text;
}

std::vector<std::size_t> UnplayedMotions(const LibraryChoice& choice, std::size_t count) {
  using Method = LibraryChoice::Method;
  // The serial method starts with every motion marked as played, which leaves the result empty.
  std::vector<bool> played(count, choice.method == Method::kSerial);
  if (choice.method == Method::kPins) {
    for (const PinButton& button : choice.buttons) {
      // A place beyond count is skipped, as it would index past the end of played.
      if (button.motion < count) played[button.motion] = true;
    }
  }
  if (choice.method == Method::kSequence) {
    // Repeats only set the same mark again: with count 3, the sequence 0, 2, 2 leaves motion 1
    // unplayed.
    for (std::size_t motion : choice.sequence) {
      if (motion < count) played[motion] = true;
    }
  }
  std::vector<std::size_t> unplayed;
  for (std::size_t at = 0; at < count; ++at) {
    if (!played[at]) unplayed.push_back(at);
  }
  return unplayed;
}

}  // namespace kanbelogen
