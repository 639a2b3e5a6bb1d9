// Library sketches as `kanbelogen convert --sketch` writes them for several example motions,
// built for an Arduino Uno and run on a simulated 16 MHz ATmega328P: each motion, however it is
// chosen (a line on the UART, a button pulled low, a fixed order), sends exactly the bytes of
// its own single-motion sketch, each frame when that sketch sends it; and a library of every
// example motion fits an Uno with its tables in flash, taking the bytes that `check` reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

#include "simulator/board_build_for_test.h"
#include "simulator/simulated_avr.h"
#include "simulator/sketch_frames_for_test.h"
#include "system/process_runner.h"
#include "system/scratch_folder_for_test.h"

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kClockHz = 16000000;
constexpr uint32_t kBaud = 115200;
constexpr double kByteMs = 10.0 * 1000 / kBaud;

const std::string kExamples = KANBELOGEN_EXAMPLES;
/// Three example motions, the last with a Japanese name (motion_3 in the library). Every
/// library here plays each of them, so that the program writes nothing but the sketch: the
/// tests read what it writes on both streams.
const std::vector<std::string> kThree{kExamples + "/bow.msf", kExamples + "/walk.msf",
                                      kExamples + "/手を振る.msf"};

std::string RunKanbelogen(std::vector<std::string> arguments) {
  const ProgramOutcome outcome = RunProgram({KANBELOGEN_PROGRAM, std::move(arguments)});
  EXPECT_TRUE(outcome.Succeeded()) << outcome.output;
  return outcome.output;
}

std::vector<std::string> With(std::vector<std::string> arguments,
                              const std::vector<std::string>& more) {
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

/// What a motion's own single-motion sketch sends in one pass of its loop(), in mode.
SentMotion OwnSketchSends(const std::string& motion, const std::vector<std::string>& options) {
  const std::string sketch = RunKanbelogen(
      With(With({"convert", "--sketch", "--baud", std::to_string(kBaud)}, options), {motion}));
  return SentByLoop(ParseLoop(sketch, ParseSketchTables(sketch)), kByteMs);
}

double Ms(uint64_t cycle) {
  return static_cast<double>(cycle) * 1000 / kClockHz;
}

std::vector<uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

std::vector<uint8_t> ValuesOf(const std::vector<UartByte>& sent) {
  std::vector<uint8_t> values;
  for (const UartByte& byte : sent) values.push_back(byte.value);
  return values;
}

/// The tolerance of the single-motion proof: a millisecond, and one more for every second since
/// the motion began.
double Tolerance(double ms) {
  return 1.0 + ms / 1000;
}

/// Expects that sent, from index first on, holds motion's frames, each starting startMs plus the
/// frame's own start after the motion's start; a frame that the bytes ahead of it still hold up
/// on the UART starts as soon as they are out. The tolerance grows from the start of the pass
/// that measures it, passMs before startMs.
void ExpectFramesAt(const std::vector<UartByte>& sent, std::size_t first, const SentMotion& motion,
                    double startMs, double passMs = 0) {
  ASSERT_GE(sent.size(), first + motion.bytes.size());
  for (std::size_t i = 0; i < motion.bytes.size(); ++i) {
    ASSERT_EQ(sent[first + i].value, motion.bytes[i]) << "byte " << i << " of the motion";
  }
  for (const auto& [index, frameMs] : motion.frameStarts) {
    const std::size_t at = first + index;
    double expected = startMs + frameMs;
    if (at > 0) expected = std::max(expected, Ms(sent[at - 1].cycle) + kByteMs);
    EXPECT_NEAR(Ms(sent[at].cycle), expected, Tolerance(passMs + frameMs))
        << "the frame at byte " << index;
  }
}

class LibrarySketchOnChip : public testing::Test {
 protected:
  /// The library of motions as `convert --sketch` writes it with options, built for an Uno and
  /// loaded into a chip that has just come out of reset.
  std::unique_ptr<SimulatedAvr> LoadLibrary(const std::vector<std::string>& options,
                                            const std::vector<std::string>& motions) {
    const std::string sketch = RunKanbelogen(With(
        With({"convert", "--sketch", "--baud", std::to_string(kBaud), "--board", "uno"}, options),
        motions));
    const BuiltSketch built = BuildSketchForTest(sketch, "library", "uno", scratch_ / "library",
                                                 KANBELOGEN_TEST_CORE_CACHE);
    EXPECT_FALSE(built.failure) << built.failure->message;
    if (built.failure) return nullptr;
    std::string error;
    auto chip = SimulatedAvr::Create("atmega328p", kClockHz, error);
    EXPECT_TRUE(chip) << error;
    if (!chip || !chip->LoadElf(built.elf, error)) {
      ADD_FAILURE() << error;
      return nullptr;
    }
    chip->ResetFromPin();
    return chip;
  }

  /// Runs the chip for ms and returns what its UART sent meanwhile.
  static std::vector<UartByte> RunFor(SimulatedAvr& chip, double ms) {
    EXPECT_TRUE(chip.Run(static_cast<uint64_t>(ms * kClockHz / 1000)));
    return chip.TakeUartOutput();
  }

  /// Runs the chip until its UART has sent text last, or for limitMs at most.
  static std::vector<UartByte> RunUntilSent(SimulatedAvr& chip, const std::string& text,
                                            double limitMs) {
    std::vector<UartByte> sent;
    for (double ran = 0; ran < limitMs; ran += 10) {
      const std::vector<UartByte> more = RunFor(chip, 10);
      sent.insert(sent.end(), more.begin(), more.end());
      const std::vector<uint8_t> values = ValuesOf(sent);
      if (values.size() >= text.size() &&
          std::equal(text.begin(), text.end(), values.end() - text.size())) {
        break;
      }
    }
    return sent;
  }

  ScratchFolder scratch_{"kanbelogen-library"};
};

// A line on the UART plays the motion it names by number or by name, in any letter case: the
// motion's name, then exactly the frames of its own sketch at their times, then done when its
// last delay is over. list answers the names; another line, unknown.
TEST_F(LibrarySketchOnChip, ALineOnTheUartPlaysTheMotionItNames) {
  for (const std::vector<std::string>& mode :
       {std::vector<std::string>{}, std::vector<std::string>{"--wireless", "--flash"}}) {
    SCOPED_TRACE(testing::PrintToString(mode));
    auto chip = LoadLibrary(mode, kThree);
    ASSERT_TRUE(chip);
    ASSERT_TRUE(RunFor(*chip, 20).empty()) << "the library spoke before it was asked";
    const struct {
      std::string command;
      std::string name;
      std::size_t motion;
    } selections[] = {{"walk\n", "walk", 1}, {"1\r\n", "bow", 0}, {"  MOTION_3 \r", "motion_3", 2}};
    for (const auto& selection : selections) {
      SCOPED_TRACE(selection.command);
      const SentMotion own = OwnSketchSends(kThree[selection.motion], mode);
      chip->SendToUart(Bytes(selection.command));
      const std::vector<UartByte> sent = RunUntilSent(*chip, "done\r\n", own.totalMs + 1000);
      const std::string name = selection.name + "\r\n";
      const std::vector<uint8_t> values = ValuesOf(sent);
      ASSERT_EQ(values.size(), name.size() + own.bytes.size() + 6) << "name, frames and done";
      EXPECT_EQ(std::vector<uint8_t>(values.begin(), values.begin() + name.size()), Bytes(name));
      const double startMs = Ms(sent.front().cycle);
      ExpectFramesAt(sent, name.size(), own, startMs);
      const std::size_t done = name.size() + own.bytes.size();
      EXPECT_EQ(std::vector<uint8_t>(values.begin() + done, values.end()), Bytes("done\r\n"));
      EXPECT_NEAR(Ms(sent[done].cycle), startMs + own.totalMs, Tolerance(own.totalMs));
      EXPECT_TRUE(RunFor(*chip, 50).empty()) << "the motion played more than once";
    }
    chip->SendToUart(Bytes("list\r\n"));
    EXPECT_EQ(ValuesOf(RunFor(*chip, 20)), Bytes("1 bow\r\n2 walk\r\n3 motion_3\r\n"));
    chip->SendToUart(Bytes("jump\n4\n\n"));
    EXPECT_EQ(ValuesOf(RunFor(*chip, 20)), Bytes("unknown\r\nunknown\r\n"));
  }
}

/// The Uno's pins 0 to 7 are port D's bits 0 to 7.
constexpr char kPinPort = 'D';

// A button from a pin to GND plays its motion once, when it has been down for the debouncing
// time; the motions of the other buttons wait for their own.
TEST_F(LibrarySketchOnChip, APinPulledLowPlaysItsMotion) {
  auto chip = LoadLibrary({"--choose", "pins", "2=bow,3=walk,4=motion_3"}, kThree);
  ASSERT_TRUE(chip);
  // The internal pull-ups hold the buttons' pins high while nothing pulls them down.
  for (int pin : {2, 3, 4}) chip->DrivePin(kPinPort, pin, true);
  ASSERT_TRUE(RunFor(*chip, 100).empty()) << "a motion played without a press";
  // A bounce shorter than the debouncing time plays nothing.
  chip->DrivePin(kPinPort, 3, false);
  RunFor(*chip, 5);
  chip->DrivePin(kPinPort, 3, true);
  ASSERT_TRUE(RunFor(*chip, 100).empty()) << "a 5 ms bounce played a motion";
  for (const auto& [pin, motion] : {std::pair{3, 1}, std::pair{4, 2}}) {
    SCOPED_TRACE(pin);
    const SentMotion own = OwnSketchSends(kThree[static_cast<std::size_t>(motion)], {});
    const double pressedMs = Ms(chip->Cycle());
    chip->DrivePin(kPinPort, pin, false);
    std::vector<UartByte> sent = RunFor(*chip, 60);
    chip->DrivePin(kPinPort, pin, true);  // let go while the motion plays
    const std::vector<UartByte> rest = RunFor(*chip, own.totalMs + 200);
    sent.insert(sent.end(), rest.begin(), rest.end());
    ASSERT_EQ(sent.size(), own.bytes.size()) << "the motion, once";
    const double startMs = Ms(sent.front().cycle);
    // 20 ms as millis() counts them, in steps of about a millisecond.
    EXPECT_GE(startMs - pressedMs, 18.0) << "played before the press was debounced";
    EXPECT_LT(startMs - pressedMs, 25.0);
    ExpectFramesAt(sent, 0, own, startMs);
  }
}

// --sequence plays its order from the start, each motion right after the one before, and then
// the order again; with --once, the order and then nothing.
TEST_F(LibrarySketchOnChip, TheSequencePlaysItsOrder) {
  const std::vector<std::size_t> order{1, 0, 2, 1};
  std::vector<SentMotion> own;
  double orderMs = 0;
  for (std::size_t motion : order) {
    own.push_back(OwnSketchSends(kThree[motion], {}));
    orderMs += own.back().totalMs;
  }
  for (const bool once : {false, true}) {
    SCOPED_TRACE(once ? "once" : "again");
    std::vector<std::string> options{"--sequence", "walk,bow,motion_3,walk"};
    if (once) options.push_back("--once");
    auto chip = LoadLibrary(options, kThree);
    ASSERT_TRUE(chip);
    const std::vector<UartByte> sent = RunFor(*chip, orderMs + 500);
    ASSERT_FALSE(sent.empty());
    const double startMs = Ms(sent.front().cycle);
    std::size_t first = 0;
    double motionMs = startMs;
    for (const SentMotion& motion : own) {
      // One pass of loop() plays the whole order.
      ExpectFramesAt(sent, first, motion, motionMs, motionMs - startMs);
      first += motion.bytes.size();
      motionMs += motion.totalMs;
    }
    if (once) {
      EXPECT_EQ(sent.size(), first) << "the order played more than once";
    } else {
      ASSERT_GT(sent.size(), first) << "the order did not start again";
      EXPECT_EQ(sent[first].value, own.front().bytes.front());
      EXPECT_NEAR(Ms(sent[first].cycle), startMs + orderMs, Tolerance(orderMs));
    }
  }
}

/// The library's total in check's last line: "データ 有線 N B".
std::size_t CheckedLibraryBytes(const std::string& output) {
  std::smatch match;
  const std::regex line("ライブラリ \\(\\d+ モーション\\): データ 有線 (\\d+) B");
  EXPECT_TRUE(std::regex_search(output, match, line)) << output;
  return match.empty() ? 0 : std::stoul(match[1]);
}

// A library of every example motion, its tables in flash, fits an Uno. Built with its tables in
// RAM instead, it takes exactly check's total more RAM, as avr-size reports it (the linker rounds
// the data section up to an even size, one byte at most); the rest of its RAM and flash is the
// core's, the motions' statements' and the choosing code's. The choosing code itself is what the
// serial chooser adds to a library that plays its motions once in order, stated here.
TEST_F(LibrarySketchOnChip, EveryExampleMotionFitsAnUnoWithTheTablesInFlash) {
  const auto build = [&](const std::string& name, const std::vector<std::string>& options) {
    const std::string sketch = RunKanbelogen(With(
        With({"convert", "--sketch", "--baud", std::to_string(kBaud), "--board", "uno"}, options),
        {kExamples}));
    const BuiltSketch built =
        BuildSketchForTest(sketch, name, "uno", scratch_ / name, KANBELOGEN_TEST_CORE_CACHE);
    EXPECT_FALSE(built.failure) << name << ": " << built.failure->message;
    EXPECT_TRUE(built.sizes) << name;
    return built.sizes.value_or(SectionSizes{});
  };
  const SectionSizes flash = build("flash", {"--flash"});
  const SectionSizes ram = build("ram", {});
  const SectionSizes ordered = build("ordered", {"--flash", "--sequence", "1,2,3,4", "--once"});
  const std::size_t tables =
      CheckedLibraryBytes(RunKanbelogen({"check", "--board", "uno", kExamples}));
  ASSERT_GT(tables, 0u);
  EXPECT_EQ(CheckedLibraryBytes(RunKanbelogen({"check", "--board", "uno", "--flash", kExamples})),
            tables);

  const std::optional<BoardDefinition> uno = FindBoard(InstalledBoards(), "uno");
  ASSERT_TRUE(uno);
  EXPECT_LE(flash.flashBytes, uno->flashBytes.value_or(0));
  EXPECT_LE(flash.ramBytes, uno->ramBytes.value_or(0));
  EXPECT_LE(ram.ramBytes - flash.ramBytes, tables);
  EXPECT_GE(ram.ramBytes - flash.ramBytes + 1, tables);

  // What the serial chooser takes beside a library that only plays: in RAM its line buffer (the
  // longest name, digital_demo, and one) with two counters, and the core's text printing that
  // its answers use (16 B); in flash its reading, comparing and answering.
  const long chooserFlash =
      static_cast<long>(flash.flashBytes) - static_cast<long>(ordered.flashBytes);
  const long chooserRam = static_cast<long>(flash.ramBytes) - static_cast<long>(ordered.ramBytes);
  std::cout << "library of every example, tables in flash: flash " << flash.flashBytes << " B, RAM "
            << flash.ramBytes << " B; tables in RAM: RAM " << ram.ramBytes << " B; check's total "
            << tables << " B; the serial chooser: flash " << chooserFlash << " B, RAM "
            << chooserRam << " B\n";
  EXPECT_GT(chooserFlash, 0);
  EXPECT_LE(chooserFlash, 1024);
  EXPECT_GE(chooserRam, 0);
  EXPECT_LE(chooserRam, 48);
}

}  // namespace
}  // namespace kanbelogen
