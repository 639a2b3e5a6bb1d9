// Every example motion's sketch, as `kanbelogen convert --sketch` writes it, built for an Arduino
// Uno and run on a simulated 16 MHz ATmega328P: the UART sends the frames of the sketch's tables
// in the order its statements name them, each frame starting when `kanbelogen timing` says.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "simulator/board_build_for_test.h"
#include "simulator/simulated_avr.h"
#include "simulator/sketch_frames_for_test.h"
#include "system/process_runner.h"

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kClockHz = 16000000;
constexpr uint32_t kBaud = 115200;

/// One row of the timing table: when its statements start and how long its delay is.
struct TimingRow {
  std::string kind;
  double startMs;
  double waitMs;
};

/// The rows of `kanbelogen timing` output (line, kind, [speed, travel], wait, elapsed).
std::vector<TimingRow> ParseTimingTable(const std::string& table) {
  std::vector<TimingRow> rows;
  std::istringstream lines(table);
  std::string line;
  std::getline(lines, line);  // the heading
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::vector<std::string> fields;
    for (std::string word; words >> word;) fields.push_back(word);
    if (fields.size() < 4 || !std::isdigit(static_cast<unsigned char>(fields[0][0]))) continue;
    const double wait = std::stod(fields[fields.size() - 2]);
    const double elapsed = std::stod(fields.back());
    rows.push_back({fields[1], elapsed - wait, wait});
  }
  return rows;
}

std::string RunKanbelogen(const std::vector<std::string>& arguments) {
  const ProgramOutcome outcome = RunProgram({KANBELOGEN_PROGRAM, arguments});
  EXPECT_TRUE(outcome.Succeeded()) << outcome.output;
  return outcome.output;
}

struct Variant {
  std::string motion;  ///< file name in examples/
  bool wireless;
  bool flash;
};

void PrintTo(const Variant& variant, std::ostream* out) {
  *out << variant.motion << (variant.wireless ? " wireless" : " wired")
       << (variant.flash ? " flash" : " RAM");
}

/// A test name: the file's stem where it is ASCII ("walk_wired_ram"), else its place in the list.
std::string VariantName(const ::testing::TestParamInfo<Variant>& info) {
  std::string name = fs::path(info.param.motion).stem().string();
  const bool ascii = std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  });
  if (!ascii) name = "example" + std::to_string(info.index / 4);
  return name + (info.param.wireless ? "_wireless" : "_wired") +
         (info.param.flash ? "_flash" : "_ram");
}

std::vector<Variant> AllVariants() {
  std::vector<std::string> motions;
  for (const auto& entry : fs::directory_iterator(KANBELOGEN_EXAMPLES)) {
    if (entry.path().extension() == ".msf") motions.push_back(entry.path().filename().string());
  }
  std::sort(motions.begin(), motions.end());
  std::vector<Variant> variants;
  for (const std::string& motion : motions) {
    for (bool wireless : {false, true}) {
      for (bool flash : {false, true}) variants.push_back({motion, wireless, flash});
    }
  }
  return variants;
}

class ExampleMotionOnChip : public ::testing::TestWithParam<Variant> {};

TEST_P(ExampleMotionOnChip, SendsTheFramesInStatementOrderWhenTheTimingTableSays) {
  const Variant& variant = GetParam();
  const std::string motion = std::string(KANBELOGEN_EXAMPLES) + "/" + variant.motion;
  std::vector<std::string> convert{"convert", "--sketch", "--baud", std::to_string(kBaud)};
  if (variant.wireless) convert.push_back("--wireless");
  if (variant.flash) convert.push_back("--flash");
  convert.push_back(motion);
  const std::string sketch = RunKanbelogen(convert);
  const std::vector<TimingRow> timing = ParseTimingTable(RunKanbelogen({"timing", motion}));

  const std::vector<StatementGroup> groups = ParseLoop(sketch, ParseSketchTables(sketch));
  ASSERT_EQ(groups.size(), timing.size()) << "one delay per row of the timing table";
  std::vector<uint8_t> expectedBytes;
  std::vector<std::pair<std::size_t, double>> frameStarts;  // first byte's index, time in ms
  const double byteMs = 10.0 * 1000 / kBaud;
  for (std::size_t row = 0; row < groups.size(); ++row) {
    EXPECT_EQ(groups[row].delayMs, timing[row].waitMs) << "row " << row;
    double offset = 0;
    for (const auto& frame : groups[row].frames) {
      frameStarts.push_back({expectedBytes.size(), timing[row].startMs + offset});
      expectedBytes.insert(expectedBytes.end(), frame.begin(), frame.end());
      offset += frame.size() * byteMs;
    }
  }
  ASSERT_FALSE(frameStarts.empty());
  const double totalMs = timing.back().startMs + timing.back().waitMs;

  const fs::path folder =
      fs::temp_directory_path() / ("example-on-chip-" + std::to_string(getpid()));
  const BuiltSketch built =
      BuildSketchForTest(sketch, "motion", "uno", folder, KANBELOGEN_TEST_CORE_CACHE);
  ASSERT_FALSE(built.failure) << built.failure->message;

  std::string error;
  auto chip = SimulatedAvr::Create("atmega328p", kClockHz, error);
  ASSERT_TRUE(chip) << error;
  ASSERT_TRUE(chip->LoadElf(built.elf, error)) << error;
  chip->ResetFromPin();
  // One pass of loop() and the start of the next.
  const double runMs = totalMs + frameStarts.front().second + 5;
  ASSERT_TRUE(chip->Run(static_cast<uint64_t>(runMs * kClockHz / 1000)));
  const std::vector<UartByte> sent = chip->TakeUartOutput();

  ASSERT_GT(sent.size(), expectedBytes.size()) << "the second pass of loop() did not start";
  for (std::size_t i = 0; i < expectedBytes.size(); ++i) {
    ASSERT_EQ(sent[i].value, expectedBytes[i]) << "byte " << i;
  }
  auto ms = [](uint64_t cycle) { return static_cast<double>(cycle) * 1000 / kClockHz; };
  for (const auto& [index, expectedMs] : frameStarts) {
    EXPECT_NEAR(ms(sent[index].cycle), expectedMs, 1.0 + expectedMs / 1000)
        << "the frame at byte " << index;
  }
  // The next pass begins when the last row's delay ends.
  const double again = totalMs + frameStarts.front().second;
  EXPECT_NEAR(ms(sent[expectedBytes.size()].cycle), again, 1.0 + again / 1000);
  EXPECT_EQ(sent[expectedBytes.size()].value, expectedBytes.front());
  fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleMotionOnChip, ::testing::ValuesIn(AllVariants()),
                         VariantName);

}  // namespace
}  // namespace kanbelogen
