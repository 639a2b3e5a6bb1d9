/*
 * Checks which failure kind and which exact Japanese message come out of each way a program can
 * end. Outcomes are built by hand, so nothing is run and no board is needed. The tests follow the
 * branches of ClassifyFailure: avrdude's output, programs that did not start, compiler and linker
 * output, cancellation and the watchdog. Whole messages are compared, so a change of wording in
 * the code has to be made here as well.
 */
#include "arduino/tool_failure.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "arduino/install_hint.h"

namespace kanbelogen {
namespace {

// The program's name is what sends a call to the upload phrases or to the build phrases; the
// arguments only make the calls look real.
const ProgramCall kAvrdude{"avrdude", {"-carduino", "-P/dev/ttyACM0"}};
const ProgramCall kCompile{"avr-g++", {"-c", "walk.ino"}};
const ProgramCall kLink{"avr-gcc", {"-o", "walk.elf"}};

// The other fields keep their defaults, started and not killed, so the output alone decides the
// classification.
ProgramOutcome Exited(int code, std::string output) {
  ProgramOutcome outcome;
  outcome.exitCode = code;
  outcome.output = std::move(output);
  return outcome;
}

// One phrase is enough for a kind, so the table mixes the wordings of avrdude 6 and 7. The
// verification error matches no phrase and falls through to kUploadError.
TEST(ClassifyFailure, TellsWhatAvrdudeSaidAboutThePortAndTheBoard) {
  const struct {
    std::string_view output;
    FailureKind kind;
  } cases[] = {
      // avrdude 7
      {"avrdude OS error: cannot open port /dev/ttyACM0: No such file or directory\n"
       "avrdude error: unable to open programmer arduino on port /dev/ttyACM0\n",
       FailureKind::kPortMissing},
      {"avrdude OS error: cannot open port /dev/ttyACM0: Permission denied\n",
       FailureKind::kPortPermission},
      {"avrdude OS error: cannot open port /dev/ttyACM0: Device or resource busy\n",
       FailureKind::kPortBusy},
      {"avrdude error: programmer is not responding\n"
       "avrdude warning: attempt 10 of 10: not in sync: resp=0x00\n",
       FailureKind::kBoardNotAnswering},
      {"avrdude error: timeout communicating with programmer\n", FailureKind::kBoardNotAnswering},
      {"avrdude error: initialization failed, rc=-1\n", FailureKind::kBoardNotAnswering},
      {"avrdude error: expected signature for ATmega328P is 1E 95 0F\n", FailureKind::kWrongBoard},
      // avrdude 6
      {"avrdude: ser_open(): can't open device \"/dev/ttyUSB0\": No such file or directory\n",
       FailureKind::kPortMissing},
      {"avrdude: ser_open(): can't open device \"/dev/ttyUSB0\": Permission denied\n",
       FailureKind::kPortPermission},
      {"avrdude: stk500_recv(): programmer is not responding\n", FailureKind::kBoardNotAnswering},
      {"avrdude: stk500v2_ReceiveMessage(): timeout\n", FailureKind::kBoardNotAnswering},
      {"avrdude: butterfly_recv(): programmer is not responding\n",
       FailureKind::kBoardNotAnswering},
      {"avrdude: Yikes!  Invalid device signature.\n", FailureKind::kWrongBoard},
      {"avrdude: verification error, first mismatch at byte 0x0000\n", FailureKind::kUploadError},
  };
  for (const auto& c : cases) {
    // The port and board passed here affect only the message, so the loop compares the kind alone.
    EXPECT_EQ(
        ClassifyFailure(kAvrdude, Exited(1, std::string(c.output)), "/dev/ttyACM0", "Arduino UNO")
            .kind,
        c.kind)
        << c.output;
  }
}

TEST(ClassifyFailure, GivesMessagesThatSayWhatToDo) {
  const auto message = [](std::string_view output) {
    return ClassifyFailure(kAvrdude, Exited(1, std::string(output)), "/dev/ttyACM0", "Arduino UNO")
        .message;
  };
  EXPECT_EQ(message("cannot open port /dev/ttyACM0: No such file or directory"),
            "シリアルポート /dev/ttyACM0 "
            "がありません。ボードをつないで、ポートの名前を確かめてください。");
  EXPECT_EQ(message("cannot open port /dev/ttyACM0: Permission denied"),
            "シリアルポート /dev/ttyACM0 を開く権限がありません。dialout グループに入り"
            "（sudo adduser $USER dialout）、ログインし直してください。");
  EXPECT_EQ(message("cannot open port /dev/ttyACM0: Device or resource busy"),
            "シリアルポート /dev/ttyACM0 はほかのプログラムが使っています。"
            "シリアルモニターなどを閉じてください。");
  EXPECT_EQ(message("programmer is not responding"),
            "ボードが応答しません（/dev/ttyACM0、Arduino UNO）。"
            "ボードの種類とポートを確かめ、もう一度試してください。");
  // No phrase matches, so the tail is quoted: the blank line at the end is dropped first, then
  // five of the seven lines remain.
  EXPECT_EQ(message("line 1\nline 2\nline 3\nline 4\nline 5\nline 6\nline 7\n\n"),
            "書き込みに失敗しました:\nline 3\nline 4\nline 5\nline 6\nline 7");
}

// The package is looked up by the bare name, while the message repeats the program as it was
// called, folder and ".exe" included.
TEST(ClassifyFailure, NamesThePackageOfAMissingProgram) {
  const struct {
    std::string_view program;
    std::string_view package;
  } cases[] = {
      {"avr-g++", "gcc-avr"},
      {"avr-gcc", "gcc-avr"},
      {"avr-size", "binutils-avr"},
      {"avrdude", "avrdude"},
      {"/opt/x/avrdude", "avrdude"},
      // The tools installed with the Arduino IDE on Windows.
      {"C:/Users/u/AppData/Local/Arduino15/packages/arduino/tools/avrdude/6.3.0/bin/avrdude.exe",
       "avrdude"},
      {"C:\\avr\\bin\\avr-g++.exe", "gcc-avr"},
  };
  for (const auto& c : cases) {
    ProgramOutcome outcome;
    outcome.started = false;
    // ENOENT is the one start error that leads to an install hint.
    outcome.startError = ENOENT;
    // Port and board stay empty, since a program that never started is reported without them.
    const ToolFailure failure = ClassifyFailure({std::string(c.program), {}}, outcome, "", "");
    EXPECT_EQ(failure.kind, FailureKind::kToolMissing) << c.program;
    EXPECT_EQ(failure.message,
              std::string(c.program) + " が見つかりません。" + InstallHint(c.package))
        << c.program;
  }
  // The same ENOENT for a program of no known package gives the message without a hint.
  ProgramOutcome outcome;
  outcome.started = false;
  outcome.startError = ENOENT;
  EXPECT_EQ(ClassifyFailure({"other-tool", {}}, outcome, "", "").message,
            "other-tool を起動できません。");
}

TEST(ClassifyFailure, ReadsTheCompilersAndTheLinkersComplaints) {
  // The message for a missing header also holds "No such file or directory", the phrase of a
  // missing port. It ends as kLibraryMissing because the port phrases are searched only for
  // avrdude.
  EXPECT_EQ(ClassifyFailure(kCompile,
                            Exited(1,
                                   "<command-line>: fatal error: avr/io.h: No such file or "
                                   "directory\n"),
                            "", "Arduino UNO")
                .kind,
            FailureKind::kLibraryMissing);
  // Here the linker complains of a section outside its region; the other wording, a region that
  // overflowed, is checked below through LinkerSaysTooLarge.
  const ToolFailure overflow = ClassifyFailure(
      kLink,
      Exited(1, "ld: address 0x80162a of walk.elf section `.data' is not within region `data'\n"),
      "", "Arduino UNO");
  EXPECT_EQ(overflow.kind, FailureKind::kTooLarge);
  EXPECT_EQ(overflow.message, "スケッチが Arduino UNO のメモリに収まりません。");
  EXPECT_TRUE(LinkerSaysTooLarge("region `text' overflowed by 1234 bytes"));
  // An ordinary link error must not count as too large, or the user would be told to shrink a
  // sketch that has a different problem.
  EXPECT_FALSE(LinkerSaysTooLarge("undefined reference to `setup'"));
  // The compiler's own line is passed on to the user, without its final line end.
  const ToolFailure error =
      ClassifyFailure(kCompile, Exited(1, "walk.ino:3:1: error: narrowing conversion\n"), "", "");
  EXPECT_EQ(error.kind, FailureKind::kBuildError);
  EXPECT_EQ(error.message,
            "スケッチをビルドできません:\nwalk.ino:3:1: error: narrowing conversion");

  // A killed program with no watchdog set was cancelled, whether it was building or uploading; its
  // empty output is not looked at.
  ProgramOutcome killed;
  killed.killed = true;
  EXPECT_EQ(ClassifyFailure(kCompile, killed, "", "").kind, FailureKind::kCancelled);
  EXPECT_EQ(ClassifyFailure(kAvrdude, killed, "/dev/ttyACM0", "").message, "中止しました。");
}

// A runner's watchdog ends an avrdude that a board does not answer in time, or that has
// stopped writing anything; the message says which, and whether the board was written.
TEST(ClassifyFailure, TellsWhyTheWatchdogEndedAvrdude) {
  using Watchdog = ProgramOutcome::Watchdog;
  // Both lines with the same count are what AvrdudeConfirmsWrite asks for. This text makes the
  // last case differ from the other stall, though the kind is the same.
  const std::string written =
      "avrdude: 924 bytes of flash written\navrdude: 924 bytes of flash verified\n";
  const struct {
    const char* name;
    Watchdog watchdog;
    std::string output;
    FailureKind kind;
    std::string message;
  } cases[] = {
      {"no answer in time", Watchdog::kNoAnswer, "avrdude: setting number of retry attempts\n",
       FailureKind::kBoardNotAnswering,
       "ボードが応答しません（/dev/ttyACM0、Arduino UNO）。ボードの種類とポートを確かめ、もう一度"
       "試してください。"},
      {"silent while writing", Watchdog::kStalled, "Writing | ######", FailureKind::kToolStalled,
       "avrdude が 20 秒のあいだ何も出力しなかったため、終了させました。ボードには書き込まれてい"
       "ません。ボードとポートを確かめ、もう一度試してください。"},
      {"hanging after the board was written and verified", Watchdog::kStalled, written,
       FailureKind::kToolStalled,
       "avrdude はボードへの書き込みと照合を終えたあと 20 秒のあいだ終わらなかったため、終了させ"
       "ました。スケッチはボードに書き込まれています。"},
  };
  for (const auto& testCase : cases) {
    // Names the case in a failed expectation, since two cases share kToolStalled and the kind
    // alone would not tell them apart.
    SCOPED_TRACE(testCase.name);
    ProgramOutcome outcome;
    // Set as a runner would leave it after its watchdog struck. It also proves the order of the
    // tests: if killed were looked at first, each case would come out as kCancelled.
    outcome.killed = true;
    outcome.watchdog = testCase.watchdog;
    // Appears as "20 秒" in both stall messages; the message for a board that does not answer
    // leaves the time out.
    outcome.watchdogSeconds = 20;
    outcome.output = testCase.output;
    const ToolFailure failure = ClassifyFailure(kAvrdude, outcome, "/dev/ttyACM0", "Arduino UNO");
    EXPECT_EQ(failure.kind, testCase.kind);
    EXPECT_EQ(failure.message, testCase.message);
  }
}

}  // namespace
}  // namespace kanbelogen
