#include "cli/arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kanbelogen {
namespace {

using Arguments = std::vector<std::string>;

template <typename T>
T As(const ParsedArguments& parsed, const Arguments& arguments) {
  const T* value = std::get_if<T>(&parsed);
  if (value == nullptr) {
    const auto* error = std::get_if<UsageError>(&parsed);
    ADD_FAILURE() << testing::PrintToString(arguments) << " parsed as another kind"
                  << (error ? ": " + error->message : std::string());
    return T{};
  }
  return *value;
}

TEST(ParseArguments, ConvertOptionsAndOperand) {
  struct Case {
    Arguments arguments;
    ConversionMode mode;
    CalibrationSource::Kind calibration;
    std::string robotFolder;
    bool sketch;
    std::optional<uint32_t> baud;
    std::string prefix;
    bool flash;
    std::string file;
  };
  using K = CalibrationSource::Kind;
  const Case cases[] = {
      {{"convert", "walk.msf"},
       ConversionMode::kWired,
       K::kMotionFolder,
       "",
       false,
       {},
       "",
       false,
       "walk.msf"},
      {{"convert", "--wireless", "a.msf"},
       ConversionMode::kWireless,
       K::kMotionFolder,
       "",
       false,
       {},
       "",
       false,
       "a.msf"},
      {{"convert", "a.msf", "--wireless"},
       ConversionMode::kWireless,
       K::kMotionFolder,
       "",
       false,
       {},
       "",
       false,
       "a.msf"},
      {{"convert", "--robot", "r", "a.msf"},
       ConversionMode::kWired,
       K::kRobotFolder,
       "r",
       false,
       {},
       "",
       false,
       "a.msf"},
      {{"convert", "--robot=r d", "a.msf"},
       ConversionMode::kWired,
       K::kRobotFolder,
       "r d",
       false,
       {},
       "",
       false,
       "a.msf"},
      {{"convert", "--no-robot", "-"},
       ConversionMode::kWired,
       K::kNone,
       "",
       false,
       {},
       "",
       false,
       "-"},
      {{"convert", "--robot", "r", "-"},
       ConversionMode::kWired,
       K::kRobotFolder,
       "r",
       false,
       {},
       "",
       false,
       "-"},
      {{"convert", "--sketch", "--baud", "115200", "a.msf"},
       ConversionMode::kWired,
       K::kMotionFolder,
       "",
       true,
       115200u,
       "",
       false,
       "a.msf"},
      {{"convert", "--baud=9600", "--sketch", "a.msf"},
       ConversionMode::kWired,
       K::kMotionFolder,
       "",
       true,
       9600u,
       "",
       false,
       "a.msf"},
      {{"convert", "--prefix", "walk_", "--flash", "a.msf"},
       ConversionMode::kWired,
       K::kMotionFolder,
       "",
       false,
       {},
       "walk_",
       true,
       "a.msf"},
      {{"convert", "--prefix=_x9", "a.msf"},
       ConversionMode::kWired,
       K::kMotionFolder,
       "",
       false,
       {},
       "_x9",
       false,
       "a.msf"},
      {{"convert", "--", "--wireless"},
       ConversionMode::kWired,
       K::kMotionFolder,
       "",
       false,
       {},
       "",
       false,
       "--wireless"},
  };
  for (const Case& c : cases) {
    const ParsedArguments parsed = ParseArguments(c.arguments);
    const auto convert = As<ConvertArguments>(parsed, c.arguments);
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    EXPECT_EQ(convert.mode, c.mode);
    EXPECT_EQ(convert.calibration.kind, c.calibration);
    EXPECT_EQ(convert.calibration.folder, c.robotFolder);
    EXPECT_EQ(convert.sketch.sketch, c.sketch);
    EXPECT_EQ(convert.sketch.baud, c.baud);
    EXPECT_EQ(convert.sketch.prefix, c.prefix);
    EXPECT_EQ(convert.sketch.flash, c.flash);
    EXPECT_EQ(convert.file, c.file);
  }
}

TEST(ParseArguments, CheckBoardsAndFlash) {
  struct Case {
    Arguments arguments;
    std::string board;
    std::size_t ramBytes;
    bool flash;
  };
  const Case cases[] = {
      {{"check", "robot"}, "uno", 2048, false},
      {{"check", "--board", "nano", "robot"}, "nano", 2048, false},
      {{"check", "--board=MEGA", "robot"}, "mega", 8192, false},
      {{"check", "robot", "--board", "leonardo", "--flash"}, "leonardo", 2560, true},
  };
  for (const Case& c : cases) {
    const auto check = As<CheckArguments>(ParseArguments(c.arguments), c.arguments);
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    ASSERT_NE(check.board, nullptr);
    EXPECT_EQ(check.board->name, c.board);
    EXPECT_EQ(check.board->ramBytes, c.ramBytes);
    EXPECT_EQ(check.flash, c.flash);
    EXPECT_EQ(check.folder, "robot");
  }
}

TEST(ParseArguments, TimingChartsInOrder) {
  const Arguments arguments{"timing", "--svg", "a.svg", "--no-robot", "--png=b.png", "walk.msf"};
  const auto timing = As<TimingArguments>(ParseArguments(arguments), arguments);
  ASSERT_EQ(timing.charts.size(), 2u);
  EXPECT_EQ(timing.charts[0].format, ChartFormat::kSvg);
  EXPECT_EQ(timing.charts[0].path, "a.svg");
  EXPECT_EQ(timing.charts[1].format, ChartFormat::kPng);
  EXPECT_EQ(timing.charts[1].path, "b.png");
  EXPECT_EQ(timing.calibration.kind, CalibrationSource::Kind::kNone);
  EXPECT_EQ(timing.file, "walk.msf");
}

TEST(ParseArguments, HelpAndVersion) {
  struct Case {
    Arguments arguments;
    Subcommand topic;
  };
  const Case helps[] = {
      {{"--help"}, Subcommand::kNone},
      {{"-h"}, Subcommand::kNone},
      {{"convert", "--help"}, Subcommand::kConvert},
      {{"convert", "--bogus", "--help"}, Subcommand::kConvert},
      {{"check", "-h"}, Subcommand::kCheck},
      {{"timing", "x.msf", "--help"}, Subcommand::kTiming},
  };
  for (const Case& c : helps) {
    EXPECT_EQ(As<HelpRequest>(ParseArguments(c.arguments), c.arguments).topic, c.topic)
        << testing::PrintToString(c.arguments);
  }
  const Arguments version{"--version"};
  As<VersionRequest>(ParseArguments(version), version);
}

TEST(ParseArguments, UsageErrorsNameTheFault) {
  struct Case {
    Arguments arguments;
    std::string message;
    Subcommand topic;
  };
  const Case cases[] = {
      {{}, "サブコマンドを指定してください", Subcommand::kNone},
      {{"convrt", "a.msf"}, "不明なサブコマンドです: convrt", Subcommand::kNone},
      {{"--verbose"}, "不明なオプションです: --verbose", Subcommand::kNone},
      {{"convert"}, "変換するファイル (または -) を一つ指定してください", Subcommand::kConvert},
      {{"convert", "a.msf", "b.msf"},
       "変換するファイル (または -) は一つだけ指定してください: b.msf",
       Subcommand::kConvert},
      {{"convert", "--wirless", "a.msf"}, "不明なオプションです: --wirless", Subcommand::kConvert},
      {{"convert", "--wireless=1", "a.msf"},
       "オプション --wireless は値をとりません",
       Subcommand::kConvert},
      {{"convert", "a.msf", "--robot"},
       "オプション --robot には値が必要です",
       Subcommand::kConvert},
      {{"convert", "--robot", "r", "--no-robot", "a.msf"},
       "--robot と --no-robot は同時には指定できません",
       Subcommand::kConvert},
      {{"convert", "-"},
       "標準入力 (-) を変換するときは --robot DIR か --no-robot を指定してください",
       Subcommand::kConvert},
      {{"convert", "--sketch", "a.msf"},
       "--sketch には --baud N (通信速度) も指定してください",
       Subcommand::kConvert},
      {{"convert", "--baud", "9600", "a.msf"},
       "--baud は --sketch と一緒に指定してください",
       Subcommand::kConvert},
      {{"convert", "--sketch", "--baud", "0", "a.msf"},
       "--baud には正の整数を指定してください: 0",
       Subcommand::kConvert},
      {{"convert", "--sketch", "--baud", "96OO", "a.msf"},
       "--baud には正の整数を指定してください: 96OO",
       Subcommand::kConvert},
      {{"convert", "--sketch", "--baud", "-9600", "a.msf"},
       "--baud には正の整数を指定してください: -9600",
       Subcommand::kConvert},
      {{"convert", "--sketch", "--baud", "4294967296", "a.msf"},
       "--baud には正の整数を指定してください: 4294967296",
       Subcommand::kConvert},
      {{"convert", "--prefix", "9walk", "a.msf"},
       "--prefix には英字か _ で始まり英数字と _ だけからなる名前を指定してください: 9walk",
       Subcommand::kConvert},
      {{"convert", "--prefix", "walk-1", "a.msf"},
       "--prefix には英字か _ で始まり英数字と _ だけからなる名前を指定してください: walk-1",
       Subcommand::kConvert},
      {{"convert", "--prefix=", "a.msf"},
       "--prefix には英字か _ で始まり英数字と _ だけからなる名前を指定してください: ",
       Subcommand::kConvert},
      {{"check"}, "ロボットのフォルダを一つ指定してください", Subcommand::kCheck},
      {{"check", "--board", "due", "r"},
       "--board には uno, nano, mega, leonardo のどれかを指定してください: due",
       Subcommand::kCheck},
      {{"check", "--wireless", "r"}, "不明なオプションです: --wireless", Subcommand::kCheck},
      {{"timing", "--svg"}, "オプション --svg には値が必要です", Subcommand::kTiming},
      {{"timing", "--png=", "a.msf"}, "オプション --png には値が必要です", Subcommand::kTiming},
      {{"timing", "-"},
       "標準入力 (-) を変換するときは --robot DIR か --no-robot を指定してください",
       Subcommand::kTiming},
  };
  for (const Case& c : cases) {
    const auto error = As<UsageError>(ParseArguments(c.arguments), c.arguments);
    EXPECT_EQ(error.message, c.message) << testing::PrintToString(c.arguments);
    EXPECT_EQ(error.topic, c.topic) << testing::PrintToString(c.arguments);
  }
}

TEST(UsageText, EachSubcommandDescribesItsOwnOptions) {
  struct Case {
    Subcommand topic;
    std::vector<std::string> mentions;
  };
  const Case cases[] = {
      {Subcommand::kNone, {"convert", "check", "timing", "--version"}},
      {Subcommand::kConvert,
       {"--wireless", "--robot DIR", "--no-robot", "--sketch", "--baud N", "--prefix NAME",
        "--flash"}},
      {Subcommand::kCheck, {"--board", "uno|nano|mega|leonardo", "--flash"}},
      {Subcommand::kTiming, {"--svg OUT", "--png OUT", "--robot DIR"}},
  };
  for (const Case& c : cases) {
    const std::string text = UsageText(c.topic);
    EXPECT_TRUE(text.ends_with("\n"));
    for (const std::string& mention : c.mentions) {
      EXPECT_NE(text.find(mention), std::string::npos) << mention;
    }
  }
  EXPECT_EQ(UsageText(Subcommand::kCheck).find("--sketch"), std::string::npos);
}

}  // namespace
}  // namespace kanbelogen
