// Plays every example motion with the built kanbelogen program over a pseudo-terminal, with no
// display, to a recording peer, and compares what arrives with what the generated sketch sends:
// the sketch is written by `kanbelogen convert --sketch`, built on this machine against a
// recording Serial and run once.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Test support beside this file; no library of app/ carries it.
#include "cli/command_line.h"
#include "cli/robot_folder_reading.h"
#include "conversion/conversion.h"
#include "conversion/motion_playback.h"
#include "player/recording_peer_for_test.h"
#include "program_files_for_test.h"
#include "robot/file_system.h"
#include "robot/motion_loading.h"

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kBaud = 115200;

/// What the sketch did in its one pass of loop(): the bytes it wrote, each with the time at
/// which it wrote it (the delays before it added up), and the time of all delays.
struct SketchRecord {
  std::vector<uint8_t> bytes;
  std::vector<int64_t> byteTimes;
  int64_t totalMs = 0;
};

SketchRecord ParseRecord(const std::string& text) {
  SketchRecord record;
  std::istringstream lines(text);
  std::string word;
  unsigned long long value = 0;
  while (lines >> word >> value) {
    if (word == "byte") {
      record.bytes.push_back(static_cast<uint8_t>(value));
      record.byteTimes.push_back(record.totalMs);
    } else if (word == "delay") {
      record.totalMs += static_cast<int64_t>(value);
    }
  }
  return record;
}

/// One example motion in one mode.
struct PlayCase {
  std::string motion;  ///< file name in the robot folder
  ConversionMode mode;
};

void PrintTo(const PlayCase& c, std::ostream* out) {
  *out << c.motion << (c.mode == ConversionMode::kWireless ? " wireless" : " wired");
}

std::string CaseName(const testing::TestParamInfo<PlayCase>& info) {
  std::string name;
  for (char c : info.param.motion) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    name += plain ? c : '_';
  }
  return name + (info.param.mode == ConversionMode::kWireless ? "_wireless" : "_wired");
}

/// A robot folder of values that do not fit a byte: a "+" field with a negative offset, a
/// fractional home on an inverted channel, a negative speed code.
const std::string kOddRobot = "odd-robot";
const std::string kOddMotion = "odd.msf";

void WriteOddRobot(const fs::path& folder) {
  fs::create_directories(folder);
  std::string ini = "[HomePosition]\r\n";
  for (int channel = 0; channel < kChannelCount; ++channel) {
    ini += "M" + std::to_string(channel) + "=" + (channel == 4 ? "80.5" : "90") + "\r\n";
  }
  ini += "[Direction]\r\n";
  for (int channel = 0; channel < kChannelCount; ++channel) {
    ini += "M" + std::to_string(channel) + "=" + (channel == 4 ? "-" : "+") + "\r\n";
  }
  WriteAll(folder / "robot.ini", ini);
  WriteAll(folder / kOddMotion,
           ";odd\r\nS30\r\n0+-95,4+20,1+200\r\nW20\r\nS-40\r\n0+-94\r\nD0=1\r\n");
}

class PlayProgramTest : public testing::TestWithParam<PlayCase> {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kanbelogen-play-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    scratch_ = pattern;
    WriteOddRobot(scratch_ / kOddRobot);
  }
  void TearDown() override { fs::remove_all(scratch_); }

  fs::path MotionPath() const {
    if (GetParam().motion == kOddMotion) return scratch_ / kOddRobot / kOddMotion;
    return fs::path(KANBELOGEN_EXAMPLES) / GetParam().motion;
  }

  std::vector<std::string> ModeArguments() const {
    if (GetParam().mode == ConversionMode::kWireless) return {"--wireless"};
    return {};
  }

  /// Runs the program without any display (the xcb platform would abort without an X server);
  /// returns its exit status, its standard error in standardError.
  int Run(const std::vector<std::string>& arguments, const fs::path& standardOutput,
          std::string& standardError) {
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb ";
    command += ShellQuoted(KANBELOGEN_PROGRAM);
    for (const std::string& argument : arguments) command += " " + ShellQuoted(argument);
    command += " < /dev/null > " + ShellQuoted(standardOutput.string());
    command += " 2> " + ShellQuoted((scratch_ / "stderr").string());
    const int raw = std::system(command.c_str());
    standardError = ReadAll(scratch_ / "stderr");
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  /// The sketch of the motion, built as the Arduino IDE builds it (warnings off, so values that
  /// do not fit a byte are stored as the compiler makes them) and run once on this machine.
  SketchRecord SketchSends() {
    std::vector<std::string> convert{"convert", "--sketch", "--baud", std::to_string(kBaud)};
    for (const std::string& argument : ModeArguments()) convert.push_back(argument);
    convert.push_back(MotionPath().string());
    std::string standardError;
    const fs::path sketch = scratch_ / "motion.ino";
    EXPECT_EQ(Run(convert, sketch, standardError), 0) << standardError;
    const fs::path host = scratch_ / "motion.host";
    const std::string build =
        ShellQuoted(KANBELOGEN_HOST_CXX) + " -std=c++17 -w -I" +
        ShellQuoted(KANBELOGEN_ARDUINO_HOST) + " -x c++ -include Arduino.h " +
        ShellQuoted(sketch.string()) + " -x none " +
        ShellQuoted(std::string(KANBELOGEN_ARDUINO_HOST) + "/recording_serial.cpp") + " -o " +
        ShellQuoted(host.string());
    EXPECT_EQ(std::system(build.c_str()), 0) << build;
    const fs::path record = scratch_ / "motion.sent";
    EXPECT_EQ(
        std::system((ShellQuoted(host.string()) + " > " + ShellQuoted(record.string())).c_str()),
        0);
    return ParseRecord(ReadAll(record));
  }

  /// The playback the core computes for the motion, read as the program reads it.
  PlaybackResult CorePlayback() {
    Terminal terminal;
    const auto folder =
        ReadRobotFolder(MotionPath().parent_path().string(), terminal, RealFileSystem());
    EXPECT_TRUE(folder) << terminal.standardError;
    const std::string script = ReadMotionFile(RealFileSystem(), MotionPath().string()).text;
    const ConversionResult result =
        ConvertMotion(script, folder ? folder->calibration : RobotCalibration{});
    return BuildMotionPlayback(result, GetParam().mode);
  }

  fs::path scratch_;
};

TEST_P(PlayProgramTest, TheRobotReceivesTheSketchsBytesAtTheSketchsTimes) {
  const SketchRecord sketch = SketchSends();
  ASSERT_FALSE(sketch.bytes.empty());

  RecordingPeer peer;
  ASSERT_FALSE(peer.PortPath().empty());
  std::vector<std::string> play{"play", "--port", peer.PortPath(), "--baud", std::to_string(kBaud)};
  for (const std::string& argument : ModeArguments()) play.push_back(argument);
  play.push_back(MotionPath().string());
  std::string standardError;
  ASSERT_EQ(Run(play, scratch_ / "play.out", standardError), 0) << standardError;
  EXPECT_NE(standardError.find("フレームを " + peer.PortPath() + " に送りました"),
            std::string::npos)
      << standardError;
  EXPECT_EQ(ReadAll(scratch_ / "play.out"), "");
  EXPECT_EQ(peer.Bytes(), sketch.bytes);

  // The frames start when the sketch writes their first bytes, by its own delays.
  const PlaybackResult built = CorePlayback();
  ASSERT_TRUE(built) << built.failure().message;
  const MotionPlayback& playback = *built;
  ASSERT_EQ(playback.bytes, sketch.bytes);
  for (const PlayedFrame& frame : playback.frames) {
    EXPECT_EQ(frame.startMs, sketch.byteTimes[frame.offset]) << "frame at byte " << frame.offset;
  }
  EXPECT_EQ(playback.totalMs, sketch.totalMs);
}

std::vector<PlayCase> AllCases() {
  std::vector<std::string> motions;
  for (const auto& entry : fs::directory_iterator(KANBELOGEN_EXAMPLES)) {
    if (entry.path().extension() == ".msf") motions.push_back(entry.path().filename().string());
  }
  std::sort(motions.begin(), motions.end());
  motions.push_back(kOddMotion);
  std::vector<PlayCase> cases;
  for (const std::string& motion : motions) {
    for (ConversionMode mode : {ConversionMode::kWired, ConversionMode::kWireless}) {
      cases.push_back({motion, mode});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryExample, PlayProgramTest, testing::ValuesIn(AllCases()), CaseName);

}  // namespace
}  // namespace kanbelogen
