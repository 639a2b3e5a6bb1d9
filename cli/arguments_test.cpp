/*
 * Runs argument lists through ParseArguments and compares the result with expected values. A
 * command line that should parse is unwrapped by As into one alternative of the variant, whose
 * fields are then checked; one that should fail is unwrapped the same way into a UsageError, whose
 * message and topic must match exactly. Larger groups of command lines stand in local Case tables,
 * one row for each command line, and a loop reports the row that failed. The UsageText tests look
 * for fragments of the help text, so wording around them may change freely. The tests share only
 * As and the Arguments alias, no state, and can run in any order.
 */
#include "cli/arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/chart_formats.h"

namespace kanbelogen {
namespace {

using Arguments = std::vector<std::string>;

// Unwraps the alternative a test expects. A mismatch is recorded as a non-fatal failure, because
// the fatal ASSERT_ macros need a function returning void and this one returns T. T must be
// default-constructible, as the failure path returns an empty one.
template <typename T>
T As(const ParsedArguments& parsed, const Arguments& arguments) {
  // The pointer form of std::get_if gives null for another alternative, where std::get would throw
  // and end the test without showing the arguments.
  const T* value = std::get_if<T>(&parsed);
  if (value == nullptr) {
    // A wrong kind is often a rejected command line, so the parser's own message is added to the
    // failure. If T is UsageError itself, this lookup finds nothing either and the suffix stays
    // empty.
    const auto* error = std::get_if<UsageError>(&parsed);
    ADD_FAILURE() << testing::PrintToString(arguments) << " parsed as another kind"
                  << (error ? ": " + error->message : std::string());
    // The caller goes on with default values, so further expectations may fail as well; the
    // failure above is the one that explains them.
    return T{};
  }
  // Returned by value on purpose: many callers pass ParseArguments(...) directly, and a reference
  // into that temporary would dangle once the full expression ends.
  return *value;
}

// Covers the forms an option may take in convert: before or after the operand, with its value as
// the next argument or after "=", and ended by "--".
TEST(ParseArguments, ConvertOptionsAndOperand) {
  // One command line and the fields expected from it. Options a row does not give are listed with
  // their defaults, so a row also shows that one option does not disturb the others.
  struct Case {
    Arguments arguments;
    ConversionMode mode;
    CalibrationSource::Kind calibration;
    // Filled only in rows whose calibration is kRobotFolder; for the other kinds the folder must
    // stay empty.
    std::string robotFolder;
    bool sketch;
    // Empty when --baud is not given, which is kept apart from any number.
    std::optional<uint32_t> baud;
    std::string prefix;
    bool flash;
    std::string file;
  };
  using K = CalibrationSource::Kind;
  // Three rows are worth tracing. "--robot=r d" is a single argument, so the space belongs to the
  // value and the folder is "r d". A lone "-" is an operand, not an option, and is accepted here
  // because --robot or --no-robot says where the calibration comes from. After "--", the text
  // "--wireless" is the file name, so the mode stays kWired.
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
  // A row added to the table needs no further code; every field below is compared for each row.
  for (const Case& c : cases) {
    const ParsedArguments parsed = ParseArguments(c.arguments);
    const auto convert = As<ConvertArguments>(parsed, c.arguments);
    // Adds the row's arguments to the failures below, which would otherwise show only the two
    // differing values. As does not depend on it, since it prints the arguments itself.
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

// The board is kept exactly as typed: "MEGA" is not lowered and "nano:cpu=atmega168" keeps its cpu
// part. Without --board the expected text is "uno".
TEST(ParseArguments, CheckBoardsAndFlash) {
  struct Case {
    Arguments arguments;
    std::string board;
    bool flash;
  };
  // The board is looked up in the installed core when check runs.
  const Case cases[] = {
      {{"check", "robot"}, "uno", false},
      {{"check", "--board", "nano", "robot"}, "nano", false},
      {{"check", "--board=MEGA", "robot"}, "MEGA", false},
      {{"check", "robot", "--board", "nano:cpu=atmega168", "--flash"}, "nano:cpu=atmega168", true},
  };
  // The last row puts its options after the folder, so the operand must be found wherever it
  // stands.
  for (const Case& c : cases) {
    const auto check = As<CheckArguments>(ParseArguments(c.arguments), c.arguments);
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    EXPECT_EQ(check.board, c.board);
    EXPECT_EQ(check.flash, c.flash);
    // A constant instead of a column, since each row names the same folder.
    EXPECT_EQ(check.folder, "robot");
  }
}

// A given --serial shows up twice: as typed in serial, and as the port the sketch uses in
// sketch.serialPort. Code that must know whether the user chose a port has to look at serial,
// because sketch.serialPort holds a name in both cases.
TEST(ParseArguments, ConvertForABoardAndItsSerialPort) {
  const Arguments arguments{"convert", "--board", "leonardo", "--serial=Serial1", "walk.msf"};
  const auto convert = As<ConvertArguments>(ParseArguments(arguments), arguments);
  EXPECT_EQ(convert.board, "leonardo");
  EXPECT_EQ(convert.serial, "Serial1");
  EXPECT_EQ(convert.sketch.serialPort, "Serial1");
  const Arguments plain{"convert", "walk.msf"};
  const auto without = As<ConvertArguments>(ParseArguments(plain), plain);
  // std::nullopt means the option was not given, so the default port below cannot be mistaken for
  // the user's choice.
  EXPECT_EQ(without.board, std::nullopt);
  EXPECT_EQ(without.serial, std::nullopt);
  EXPECT_EQ(without.sketch.serialPort, "Serial");
  // The default port name must not count as a change: with no options given, ChangesText() has to
  // be false although serialPort holds "Serial".
  EXPECT_FALSE(without.sketch.ChangesText());
}

// Upload stores what it shares with convert in a nested ConvertArguments and only its own port
// beside it, so the same expectations apply one level deeper.
TEST(ParseArguments, UploadTakesConvertsOptionsAndAlwaysMakesAWholeSketch) {
  // The list has no --sketch: upload rejects that option as unknown and sets the flag itself.
  const Arguments arguments{"upload",       "--board",  "uno",    "--port",
                            "/dev/ttyACM0", "--baud",   "115200", "--wireless",
                            "--flash",      "--prefix", "a_",     "walk.msf"};
  const auto upload = As<UploadArguments>(ParseArguments(arguments), arguments);
  EXPECT_EQ(upload.port, "/dev/ttyACM0");
  EXPECT_EQ(upload.convert.board, "uno");
  EXPECT_EQ(upload.convert.mode, ConversionMode::kWireless);
  // Set without any option asking for it. Code that handles convert's arguments can therefore
  // treat an upload as a whole sketch.
  EXPECT_TRUE(upload.convert.sketch.sketch);
  EXPECT_EQ(upload.convert.sketch.baud, 115200u);
  EXPECT_TRUE(upload.convert.sketch.flash);
  EXPECT_EQ(upload.convert.sketch.prefix, "a_");
  EXPECT_EQ(upload.convert.file, "walk.msf");
  EXPECT_EQ(upload.convert.calibration.kind, CalibrationSource::Kind::kMotionFolder);
  const Arguments boards{"boards"};
  // Pairs with the --json case below, so that a flag stuck at either value would fail one of the
  // two.
  EXPECT_FALSE(As<BoardsArguments>(ParseArguments(boards), boards).json);
  const Arguments json{"boards", "--json"};
  EXPECT_TRUE(As<BoardsArguments>(ParseArguments(json), json).json);
}

// Several files, or a way to choose, make a library sketch; the texts of the choice are read
// once the motions' names are known.
TEST(ParseArguments, LibraryOptionsAndSeveralFiles) {
  using Method = LibraryArguments::Method;
  // The file operand has no column; moreFiles shows what was left after the first operand was
  // taken. The pins and sequence columns hold raw text.
  struct Case {
    Arguments arguments;
    Method method;
    // Tells an explicit choice from the default: a plain list of files and "--choose serial" both
    // give kSerial, but only the second sets asked.
    bool asked;
    std::optional<std::string> commandPort;
    std::string pins;
    std::string sequence;
    bool once;
    std::vector<std::string> moreFiles;
  };
  // "--choose pins" takes two values, the method and then the map. In "--choose pins 2=bow,3=walk
  // a b" the map is consumed first, so "a" is the file and moreFiles is {"b"}. The form
  // "--choose=pins 2=1" works alike: only the method follows the "=", and the map is the next
  // argument. A single operand with a choice, such as "robot", leaves moreFiles empty while asked
  // is true. A sequence may name a motion twice.
  const Case cases[] = {
      {{"convert", "--sketch", "--baud", "9600", "a.msf", "b.msf", "c.msf"},
       Method::kSerial,
       false,
       {},
       "",
       "",
       false,
       {"b.msf", "c.msf"}},
      {{"convert", "--sketch", "--baud", "9600", "--choose", "serial", "robot"},
       Method::kSerial,
       true,
       {},
       "",
       "",
       false,
       {}},
      {{"convert", "--sketch", "--baud=9600", "--choose=serial", "--choose-port=Serial2", "a.msf"},
       Method::kSerial,
       true,
       "Serial2",
       "",
       "",
       false,
       {}},
      {{"convert", "--sketch", "--baud", "9600", "--choose", "pins", "2=bow,3=walk", "a", "b"},
       Method::kPins,
       true,
       {},
       "2=bow,3=walk",
       "",
       false,
       {"b"}},
      {{"convert", "--choose=pins", "2=1", "--sketch", "--baud", "9600", "a"},
       Method::kPins,
       true,
       {},
       "2=1",
       "",
       false,
       {}},
      {{"convert", "--sketch", "--baud", "9600", "--sequence", "bow,walk,walk", "--once", "a", "b"},
       Method::kSequence,
       true,
       {},
       "",
       "bow,walk,walk",
       true,
       {"b"}},
  };
  for (const Case& c : cases) {
    const auto convert = As<ConvertArguments>(ParseArguments(c.arguments), c.arguments);
    const LibraryArguments& library = convert.library;
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    EXPECT_EQ(library.method, c.method);
    EXPECT_EQ(library.asked, c.asked);
    EXPECT_EQ(library.commandPort, c.commandPort);
    EXPECT_EQ(library.pins, c.pins);
    EXPECT_EQ(library.sequence, c.sequence);
    EXPECT_EQ(library.once, c.once);
    EXPECT_EQ(convert.moreFiles, c.moreFiles);
    // No column is needed, as each row gives --sketch. Without it, several files or a choice of
    // motions in convert is a usage error, which UsageErrorsNameTheFault checks.
    EXPECT_TRUE(convert.sketch.sketch);
  }
  // The same library options work in upload without --sketch.
  const Arguments upload{"upload", "--board",    "uno", "--port", "p",    "--baud",
                         "9600",   "--sequence", "b,a", "a.msf",  "b.msf"};
  const auto parsed = As<UploadArguments>(ParseArguments(upload), upload);
  EXPECT_EQ(parsed.convert.file, "a.msf");
  // Only the files after the first are here; a loop over the whole library must begin with
  // convert.file.
  EXPECT_EQ(parsed.convert.moreFiles, std::vector<std::string>{"b.msf"});
  EXPECT_EQ(parsed.convert.library.sequence, "b,a");
}

// The short and alternative names fill the same fields as the long ones, so later code need not
// know which name was typed.
TEST(ParseArguments, FqbnIsAnotherNameOfBoardAndPOfPort) {
  // The value itself contains "=". The split must be at the first one, giving "--fqbn" and
  // "arduino:avr:nano:cpu=atmega168"; a split at the last would cut the board off at "cpu".
  const Arguments upload{
      "upload",  "--fqbn=arduino:avr:nano:cpu=atmega168", "-p", "/dev/ttyUSB0", "--baud", "9600",
      "walk.msf"};
  const auto uploaded = As<UploadArguments>(ParseArguments(upload), upload);
  EXPECT_EQ(uploaded.convert.board, "arduino:avr:nano:cpu=atmega168");
  EXPECT_EQ(uploaded.port, "/dev/ttyUSB0");
  const Arguments convert{"convert", "--fqbn", "leonardo", "walk.msf"};
  EXPECT_EQ(As<ConvertArguments>(ParseArguments(convert), convert).board, "leonardo");
  const Arguments check{"check", "--fqbn", "mega", "robot"};
  EXPECT_EQ(As<CheckArguments>(ParseArguments(check), check).board, "mega");
  const Arguments play{"play", "-p", "COM3", "--baud", "9600", "--no-robot", "walk.msf"};
  EXPECT_EQ(As<PlayArguments>(ParseArguments(play), play).port, "COM3");
}

// The bridge needs no operand, and --baud is accepted without --sketch, which is an error when
// convert is given a motion. Both the board and the rate are required; the missing ones are
// covered among the usage errors.
TEST(ParseArguments, BridgeTakesABoardAndABaudRateAlone) {
  const Arguments arguments{"convert", "--baud=57600", "--bridge", "--board", "leonardo"};
  const auto bridge = As<ConvertArguments>(ParseArguments(arguments), arguments);
  EXPECT_TRUE(bridge.bridge);
  EXPECT_EQ(bridge.board, "leonardo");
  EXPECT_EQ(bridge.sketch.baud, 57600u);
  // Empty means that there is no motion to read. Code using these arguments must test bridge
  // before it opens file.
  EXPECT_EQ(bridge.file, "");
}

// Without --port, upload and play take the port of the board plugged in when they run.
TEST(ParseArguments, UploadAndPlayWithoutAPortLeaveItToTheBoardPluggedIn) {
  // Neither command line names a port, and that must not be a usage error.
  const Arguments upload{"upload", "--board", "uno", "--baud", "9600", "a.msf"};
  // An empty port can only mean that none was given, because "--port=" and "-p" with an empty
  // value are rejected as missing a value.
  EXPECT_EQ(As<UploadArguments>(ParseArguments(upload), upload).port, "");
  const Arguments play{"play", "--baud", "9600", "a.msf"};
  EXPECT_EQ(As<PlayArguments>(ParseArguments(play), play).port, "");
  const Arguments ports{"ports", "--json", "--core", "c"};
  const auto parsed = As<PortsArguments>(ParseArguments(ports), ports);
  EXPECT_TRUE(parsed.json);
  EXPECT_EQ(parsed.core, "c");
}

// Without anything of a motion, one operand may be a sketch of the user's own; --bridge uploads
// the bridge.
TEST(ParseArguments, UploadTakesASketchOrTheBridgeWithoutMotionOptions) {
  // No --baud here, and still no error: the operand may be a sketch that sets its own rate. The
  // same omission with "walk.msf", or with --wireless and a folder, is a usage error.
  const Arguments sketch{"upload", "--board", "uno", "-p", "P", "sketches/blink"};
  const auto parsedSketch = As<UploadArguments>(ParseArguments(sketch), sketch);
  // With this false, the operand may still be taken as a user's sketch; one motion option such as
  // --baud in the next case turns it to true.
  EXPECT_FALSE(parsedSketch.motionOptions);
  EXPECT_FALSE(parsedSketch.convert.bridge);
  EXPECT_EQ(parsedSketch.convert.file, "sketches/blink");
  EXPECT_EQ(parsedSketch.port, "P");
  const Arguments motion{"upload", "--board", "uno", "--baud", "9600", "robot"};
  EXPECT_TRUE(As<UploadArguments>(ParseArguments(motion), motion).motionOptions);
  // The bridge is also built at a chosen rate, so its --baud is stored in convert.sketch.baud, the
  // same field a motion's sketch uses.
  const Arguments bridge{"upload", "--bridge", "--board", "uno", "--baud", "115200"};
  const auto parsedBridge = As<UploadArguments>(ParseArguments(bridge), bridge);
  EXPECT_TRUE(parsedBridge.convert.bridge);
  EXPECT_EQ(parsedBridge.convert.sketch.baud, 115200u);
}

// Monitor runs with no options at all. Its rate falls back to 9600, unlike play, where leaving out
// --baud is a usage error.
TEST(ParseArguments, MonitorTakesAPortABaudRateAndALineEnd) {
  const Arguments plain{"monitor"};
  const auto defaults = As<MonitorArguments>(ParseArguments(plain), plain);
  EXPECT_EQ(defaults.port, "");
  EXPECT_EQ(defaults.baud, 9600u);
  EXPECT_EQ(defaults.lineEnd, LineEnd::kLf);
  const Arguments chosen{"monitor", "-p", "/dev/ttyACM0", "--baud=115200", "--line-end", "crlf"};
  const auto parsed = As<MonitorArguments>(ParseArguments(chosen), chosen);
  EXPECT_EQ(parsed.port, "/dev/ttyACM0");
  EXPECT_EQ(parsed.baud, 115200u);
  // The typed "crlf" becomes an enum value. The names are matched in lower case only: "CRLF" is
  // among the usage errors.
  EXPECT_EQ(parsed.lineEnd, LineEnd::kCrLf);
}

// --core names the core whose boards.txt the board comes from, for every subcommand that reads
// one.
TEST(ParseArguments, CoreNamesTheFolderOfTheBoards) {
  const std::string folder = "/home/u/.arduino15/packages/arduino/hardware/avr/1.8.6";
  const Arguments check{"check", "--core", folder, "robot"};
  EXPECT_EQ(As<CheckArguments>(ParseArguments(check), check).core, folder);
  const Arguments boards{"boards", "--core=" + folder};
  EXPECT_EQ(As<BoardsArguments>(ParseArguments(boards), boards).core, folder);
  // The --board is needed here: convert rejects --core when neither --board nor --bridge is given,
  // since no board would be looked up in that core.
  const Arguments convert{"convert", "--board", "uno", "--core", folder, "walk.msf"};
  EXPECT_EQ(As<ConvertArguments>(ParseArguments(convert), convert).core, folder);
  const Arguments bridge{"convert", "--bridge", "--board", "uno", "--baud", "9600", "--core", "c"};
  EXPECT_EQ(As<ConvertArguments>(ParseArguments(bridge), bridge).core, "c");
  const Arguments upload{"upload", "--board", "uno",    "-p", "P",
                         "--baud", "9600",    "--core", "c",  "walk.msf"};
  // Upload has no core field of its own; the folder is in the nested convert arguments.
  EXPECT_EQ(As<UploadArguments>(ParseArguments(upload), upload).convert.core, "c");
  const Arguments plain{"boards"};
  // Not given is std::nullopt and not an empty string, so it stays distinct from a folder;
  // "--core=" with nothing after it is rejected.
  EXPECT_EQ(As<BoardsArguments>(ParseArguments(plain), plain).core, std::nullopt);
}

// Charts are collected in the order typed, each with the format its option names, and options
// between them, here --no-robot, do not break the list.
TEST(ParseArguments, TimingChartsInOrder) {
  const Arguments arguments{"timing", "--svg", "a.svg", "--no-robot", "--png=b.png", "walk.msf"};
  const auto timing = As<TimingArguments>(ParseArguments(arguments), arguments);
  // Fatal on purpose: the lines below index the vector, and reading past its end would be
  // undefined behaviour.
  ASSERT_EQ(timing.charts.size(), 2u);
  EXPECT_EQ(timing.charts[0].format, ChartFormat::kSvg);
  EXPECT_EQ(timing.charts[0].path, "a.svg");
  EXPECT_EQ(timing.charts[1].format, ChartFormat::kPng);
  EXPECT_EQ(timing.charts[1].path, "b.png");
  EXPECT_EQ(timing.calibration.kind, CalibrationSource::Kind::kNone);
  EXPECT_EQ(timing.file, "walk.msf");
}

// A build whose window program cannot write SVG charts (Qt without Svg) does not offer them.
TEST(UsageText, OffersSvgChartsOnlyWhereTheBuildWritesThem) {
  const std::string timing = UsageText(Subcommand::kTiming);
  // Comparing two booleans checks both directions: the option must be present if the build can
  // write SVG and absent if it cannot.
  EXPECT_EQ(timing.find("--svg") != std::string::npos, CanWriteSvgCharts()) << timing;
  // Looks at the seam of the usage line as well: without SVG, "[--png OUT]" must follow
  // "--no-robot]" after one space, so dropping the SVG part may leave no gap or stray bracket.
  EXPECT_NE(timing.find(CanWriteSvgCharts() ? "[--svg OUT] [--png OUT] FILE|-\n"
                                            : "--no-robot] [--png OUT] FILE|-\n"),
            std::string::npos)
      << timing;
}

// A request for help takes precedence over faults elsewhere in the command line, so a user can
// always add --help to a line that does not work.
TEST(ParseArguments, HelpAndVersion) {
  struct Case {
    Arguments arguments;
    Subcommand topic;
  };
  // The precedence shows in three rows: an unknown option before --help does not become an error,
  // "play --port --help" asks for help instead of naming a port "--help", and words after the
  // topic in "help timing extra" are ignored. Help given before any subcommand has the topic
  // kNone.
  const Case helps[] = {
      {{"--help"}, Subcommand::kNone},
      {{"-h"}, Subcommand::kNone},
      {{"convert", "--help"}, Subcommand::kConvert},
      {{"convert", "--bogus", "--help"}, Subcommand::kConvert},
      {{"check", "-h"}, Subcommand::kCheck},
      {{"timing", "x.msf", "--help"}, Subcommand::kTiming},
      {{"help"}, Subcommand::kNone},
      {{"help", "convert"}, Subcommand::kConvert},
      {{"help", "check"}, Subcommand::kCheck},
      {{"help", "timing", "extra"}, Subcommand::kTiming},
      {{"help", "upload"}, Subcommand::kUpload},
      {{"help", "boards"}, Subcommand::kBoards},
      {{"help", "play"}, Subcommand::kPlay},
      {{"play", "--port", "--help"}, Subcommand::kPlay},
  };
  for (const Case& c : helps) {
    EXPECT_EQ(As<HelpRequest>(ParseArguments(c.arguments), c.arguments).topic, c.topic)
        << testing::PrintToString(c.arguments);
  }
  for (const Arguments& version : {Arguments{"--version"}, Arguments{"-V"}}) {
    // VersionRequest has no fields to compare. The call is itself the check, because As records a
    // failure if the arguments parse as another kind; its result is dropped.
    As<VersionRequest>(ParseArguments(version), version);
  }
}

// Pins the exact Japanese message and the subcommand whose usage is shown with it. Changing a
// message in the parser means changing its row here.
TEST(ParseArguments, UsageErrorsNameTheFault) {
  // The topic is kNone when no valid subcommand was recognised, even for "help convrt"; otherwise
  // it is the subcommand whose options were being read.
  struct Case {
    Arguments arguments;
    std::string message;
    Subcommand topic;
  };
  // Several rows sit on a boundary. 4294967296 is 2^32, one more than a uint32_t holds, so it must
  // be refused and not wrap to 0. "96OO" ends in two letters O, so a parser stopping at the first
  // bad character would wrongly accept 96. A start delay of 60001 is one above the greatest
  // allowed, and -1 one below the least. "--robot=" and "--robot" followed by an empty string are
  // both a missing value, but "--prefix=" reaches the check of the name and is quoted as empty.
  const Case cases[] = {
      {{}, "サブコマンドを指定してください", Subcommand::kNone},
      {{"convrt", "a.msf"}, "不明なサブコマンドです: convrt", Subcommand::kNone},
      {{"--verbose"}, "不明なオプションです: --verbose", Subcommand::kNone},
      {{"help", "convrt"}, "不明なサブコマンドです: convrt", Subcommand::kNone},
      {{"convert", "-V", "a.msf"}, "不明なオプションです: -V", Subcommand::kConvert},
      {{"convert"}, "変換するファイル (または -) を一つ指定してください", Subcommand::kConvert},
      {{"convert", "a.msf", "b.msf"},
       "複数のモーションを一つのスケッチにするには --sketch と --baud N を指定してください",
       Subcommand::kConvert},
      {{"convert", "--sequence", "a", "a.msf"},
       "複数のモーションを一つのスケッチにするには --sketch と --baud N を指定してください",
       Subcommand::kConvert},
      {{"convert", "--sketch", "--baud", "9600", "--choose", "buttons", "a.msf"},
       "--choose には serial か pins MAP を指定してください: buttons",
       Subcommand::kConvert},
      {{"convert", "--sketch", "--baud", "9600", "--choose", "pins"},
       "--choose pins にはボタンのピンとモーション (2=bow,3=walk) を指定してください",
       Subcommand::kConvert},
      {{"convert", "--sketch", "--baud", "9600", "--choose", "serial", "--sequence", "a", "a.msf"},
       "--choose と --sequence はどちらか一方だけ指定してください",
       Subcommand::kConvert},
      {{"convert", "--sketch", "--baud", "9600", "--once", "a.msf"},
       "--once は --sequence と一緒に指定してください",
       Subcommand::kConvert},
      {{"convert", "--sketch", "--baud", "9600", "--sequence", "a", "--choose-port", "Serial",
        "a.msf"},
       "--choose-port は --choose serial のときだけ指定できます",
       Subcommand::kConvert},
      {{"convert", "--sketch", "--baud", "9600", "--choose-port", "Serial5", "a.msf"},
       "--choose-port には Serial, Serial1, Serial2, Serial3 のどれかを指定してください: Serial5",
       Subcommand::kConvert},
      {{"convert", "--sketch", "--baud", "9600", "--once=1", "--sequence", "a", "a.msf"},
       "オプション --once は値をとりません",
       Subcommand::kConvert},
      {{"convert", "--sketch", "--baud", "9600", "--no-robot", "a.msf", "-"},
       "標準入力 (-) は一つのモーションを変換するときだけ指定できます",
       Subcommand::kConvert},
      {{"upload", "--board", "uno", "--port", "p", "--baud", "9600", "--choose", "pins", "2=a",
        "--no-robot", "-"},
       "標準入力 (-) は一つのモーションを変換するときだけ指定できます",
       Subcommand::kUpload},
      {{"convert", "--wirless", "a.msf"}, "不明なオプションです: --wirless", Subcommand::kConvert},
      {{"convert", "--wireless=1", "a.msf"},
       "オプション --wireless は値をとりません",
       Subcommand::kConvert},
      {{"convert", "a.msf", "--robot"},
       "オプション --robot には値が必要です",
       Subcommand::kConvert},
      {{"convert", "--robot=", "a.msf"},
       "オプション --robot には値が必要です",
       Subcommand::kConvert},
      {{"timing", "--robot", "", "a.msf"},
       "オプション --robot には値が必要です",
       Subcommand::kTiming},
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
      {{"convert", "--bridge", "--baud", "9600"},
       "--bridge には --board ID (Arduinoのボード) を指定してください",
       Subcommand::kConvert},
      {{"convert", "--bridge", "--board", "uno"},
       "--bridge には --baud N (コントローラーの通信速度) を指定してください",
       Subcommand::kConvert},
      {{"convert", "--bridge", "--board", "uno", "--baud", "9600", "walk.msf"},
       "--bridge はモーションを変換しないので、--board、--baud、--core、--output-dir、--name、"
       "--force のほかのオプションやファイルは指定できません",
       Subcommand::kConvert},
      {{"convert", "--bridge", "--wireless", "--board", "uno", "--baud", "9600"},
       "--bridge はモーションを変換しないので、--board、--baud、--core、--output-dir、--name、"
       "--force のほかのオプションやファイルは指定できません",
       Subcommand::kConvert},
      {{"convert", "--bridge=1", "--board", "uno", "--baud", "9600"},
       "オプション --bridge は値をとりません",
       Subcommand::kConvert},
      {{"upload", "--bridge", "--board", "uno", "--port", "p", "--baud", "9600", "a.msf"},
       "--bridge はモーションを変換しないので、--board、--port、--baud、--core のほかのオプションや"
       "ファイルは指定できません",
       Subcommand::kUpload},
      {{"upload", "--bridge", "--board", "uno"},
       "--bridge には --baud N (コントローラーの通信速度) を指定してください",
       Subcommand::kUpload},
      {{"upload", "--board", "uno", "walk.msf"},
       "--baud N (スケッチの通信速度) を指定してください",
       Subcommand::kUpload},
      {{"upload", "--board", "uno", "--wireless", "bridge"},
       "--baud N (スケッチの通信速度) を指定してください",
       Subcommand::kUpload},
      {{"upload", "--board", "uno", "--baud", "9600", "blink.ino"},
       ".ino のスケッチはそのまま書き込むので、--board、--port、--core のほかのオプションは"
       "指定できません",
       Subcommand::kUpload},
      {{"convert", "--core", "c", "walk.msf"},
       "--core は --board か --bridge と一緒に指定してください",
       Subcommand::kConvert},
      {{"boards", "--core="}, "オプション --core には値が必要です", Subcommand::kBoards},
      {{"check", "--core"}, "オプション --core には値が必要です", Subcommand::kCheck},
      {{"convert", "--output-dir", "out", "a.msf"},
       "--output-dir は --sketch か --bridge と一緒に指定してください",
       Subcommand::kConvert},
      {{"convert", "--sketch", "--baud", "9600", "--force", "a.msf"},
       "--name と --force は --output-dir DIR と一緒に指定してください",
       Subcommand::kConvert},
      {{"convert", "--sketch", "--baud", "9600", "--output-dir", "o", "--name", "歩く", "a.msf"},
       "--name には英字か _ で始まり英数字と _ だけからなる名前を指定してください: 歩く",
       Subcommand::kConvert},
      {{"convert", "--sketch", "--baud", "9600", "--output-dir=", "a.msf"},
       "オプション --output-dir には値が必要です",
       Subcommand::kConvert},
      {{"upload", "--board", "uno", "-p", "P", "--baud", "9600", "--output-dir", "o", "a.msf"},
       "不明なオプションです: --output-dir",
       Subcommand::kUpload},
      {{"ports", "/dev/ttyACM0"}, "引数は要りません: /dev/ttyACM0", Subcommand::kPorts},
      {{"ports", "--port", "p"}, "不明なオプションです: --port", Subcommand::kPorts},
      {{"monitor", "/dev/ttyACM0"}, "引数は要りません: /dev/ttyACM0", Subcommand::kMonitor},
      {{"monitor", "--line-end", "CRLF"},
       "--line-end には lf、cr、crlf、none のどれかを指定してください: CRLF",
       Subcommand::kMonitor},
      {{"monitor", "--baud", "0"},
       "--baud には正の整数を指定してください: 0",
       Subcommand::kMonitor},
      {{"monitor", "--start-delay", "10"},
       "不明なオプションです: --start-delay",
       Subcommand::kMonitor},
      {{"check"}, "ロボットのフォルダを一つ指定してください", Subcommand::kCheck},
      {{"check", "--board=", "r"}, "オプション --board には値が必要です", Subcommand::kCheck},
      {{"convert", "--serial", "Serial4", "a.msf"},
       "--serial には Serial, Serial1, Serial2, Serial3 のどれかを指定してください: Serial4",
       Subcommand::kConvert},
      {{"convert", "--serial", "serial1", "a.msf"},
       "--serial には Serial, Serial1, Serial2, Serial3 のどれかを指定してください: serial1",
       Subcommand::kConvert},
      {{"convert", "--port", "/dev/ttyACM0", "a.msf"},
       "不明なオプションです: --port",
       Subcommand::kConvert},
      {{"upload", "--port", "p", "--baud", "9600", "a.msf"},
       "--board ID (書き込むボード) を指定してください",
       Subcommand::kUpload},
      {{"upload", "--board", "uno", "--port", "p", "a.msf"},
       "--baud N (スケッチの通信速度) を指定してください",
       Subcommand::kUpload},
      {{"upload", "--board", "uno", "--port", "p", "--baud", "9600", "--sketch", "a.msf"},
       "不明なオプションです: --sketch",
       Subcommand::kUpload},
      {{"upload", "--board", "uno", "--port", "p", "--baud", "9600"},
       "変換するファイル (または -) を一つ指定してください",
       Subcommand::kUpload},
      {{"boards", "extra"}, "引数は要りません: extra", Subcommand::kBoards},
      {{"boards", "--json=yes"}, "オプション --json は値をとりません", Subcommand::kBoards},
      {{"boards", "--fqbn", "uno"}, "不明なオプションです: --fqbn", Subcommand::kBoards},
      {{"check", "--fqbn=", "r"}, "オプション --fqbn には値が必要です", Subcommand::kCheck},
      {{"convert", "-p", "/dev/ttyACM0", "a.msf"},
       "不明なオプションです: -p",
       Subcommand::kConvert},
      {{"upload", "--board", "uno", "-p"}, "オプション -p には値が必要です", Subcommand::kUpload},
      {{"play", "-p", "", "--baud", "9600", "a.msf"},
       "オプション -p には値が必要です",
       Subcommand::kPlay},
      {{"check", "--wireless", "r"}, "不明なオプションです: --wireless", Subcommand::kCheck},
      {{"timing", "--svg"}, "オプション --svg には値が必要です", Subcommand::kTiming},
      {{"play", "--port", "COM3", "a.msf"},
       "--baud N (通信速度) を指定してください",
       Subcommand::kPlay},
      {{"play", "--port=", "--baud", "9600", "a.msf"},
       "オプション --port には値が必要です",
       Subcommand::kPlay},
      {{"play", "--port", "COM3", "--baud", "0", "a.msf"},
       "--baud には正の整数を指定してください: 0",
       Subcommand::kPlay},
      {{"play", "--port", "COM3", "--baud", "9600", "--start-delay", "60001", "a.msf"},
       "--start-delay には 0 から 60000 までのミリ秒を指定してください: 60001",
       Subcommand::kPlay},
      {{"play", "--port", "COM3", "--baud", "9600", "--start-delay=-1", "a.msf"},
       "--start-delay には 0 から 60000 までのミリ秒を指定してください: -1",
       Subcommand::kPlay},
      {{"play", "--port", "COM3", "--baud", "9600", "-"},
       "標準入力 (-) を変換するときは --robot DIR か --no-robot を指定してください",
       Subcommand::kPlay},
      {{"play", "--port", "COM3", "--baud", "9600", "--sketch", "a.msf"},
       "不明なオプションです: --sketch",
       Subcommand::kPlay},
      {{"play", "--port", "COM3", "--baud", "9600"},
       "再生するファイル (または -) を一つ指定してください",
       Subcommand::kPlay},
      {{"timing", "--png=", "a.msf"}, "オプション --png には値が必要です", Subcommand::kTiming},
      {{"timing", "-"},
       "標準入力 (-) を変換するときは --robot DIR か --no-robot を指定してください",
       Subcommand::kTiming},
  };
  // Where a command line could break more than one rule, the expected message also fixes which
  // check comes first. In "upload --board uno --wireless bridge" it is the missing rate, so
  // reordering the parser's checks can fail rows here.
  for (const Case& c : cases) {
    // If a faulty command line is accepted, As reports it and returns an empty UsageError, so the
    // message comparison fails as well; no row expects an empty message.
    const auto error = As<UsageError>(ParseArguments(c.arguments), c.arguments);
    // Compared as a whole, including the offending text quoted at the end where there is one,
    // which must be repeated as typed.
    EXPECT_EQ(error.message, c.message) << testing::PrintToString(c.arguments);
    EXPECT_EQ(error.topic, c.topic) << testing::PrintToString(c.arguments);
  }
}

// Guards against options that are parsed but left out of the help, and against one subcommand's
// options appearing in another's text.
TEST(UsageText, EachSubcommandDescribesItsOwnOptions) {
  struct Case {
    Subcommand topic;
    std::vector<std::string> mentions;
  };
  // The fragments are matched byte for byte, so spacing and placeholders such as "--baud N" count.
  // The timing row leaves out --svg because it depends on the build and has its own test. In the
  // monitor row "\\x1B" is the four visible characters of an escape, not the escape byte itself.
  const Case cases[] = {
      {Subcommand::kNone,
       {"convert", "check", "timing", "upload", "boards", "play", "monitor", "help", "--version",
        "-V"}},
      {Subcommand::kConvert,
       {"--wireless", "--robot DIR", "--no-robot", "--sketch", "--baud N", "--prefix NAME",
        "--flash", "--board ID", "--serial PORT", "--bridge --board ID --baud N", "--core DIR",
        "--output-dir DIR", "--name NAME", "--force"}},
      {Subcommand::kCheck,
       {"--board ID", "--fqbn ID", "uno, nano, mega", "--flash", "kanbelogen boards",
        "--core DIR"}},
      {Subcommand::kUpload,
       {"--board ID", "--fqbn ID", "--port PORT", "-p PORT", "--baud N", "--serial PORT", "avrdude",
        "--core DIR", "platform.txt"}},
      {Subcommand::kBoards,
       {"boards.txt", "--json", "arduino:avr:nano", "nano:cpu=atmega168", "KANBELOGEN_ARDUINO_AVR",
        "--core DIR"}},
      {Subcommand::kTiming, {"--png OUT", "--robot DIR"}},
      {Subcommand::kPlay,
       {"--port PORT", "-p PORT", "--baud N", "--wireless", "--robot DIR", "--no-robot",
        "--start-delay MS", "Ctrl+C"}},
      {Subcommand::kMonitor,
       {"--port PORT", "-p PORT", "--baud N", "--line-end lf|cr|crlf|none", "Ctrl+D", "\\x1B"}},
  };
  for (const Case& c : cases) {
    const std::string text = UsageText(c.topic);
    // Callers can print the text as it is, without adding a line end.
    EXPECT_TRUE(text.ends_with("\n"));
    for (const std::string& mention : c.mentions) {
      // The missing fragment is printed, since the two compared positions would not tell which one
      // it was.
      EXPECT_NE(text.find(mention), std::string::npos) << mention;
    }
  }
  // Check builds no sketch, so naming --sketch there would offer an option it does not have.
  EXPECT_EQ(UsageText(Subcommand::kCheck).find("--sketch"), std::string::npos);
}

}  // namespace
}  // namespace kanbelogen
