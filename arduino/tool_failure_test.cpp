#include "arduino/tool_failure.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace kanbelogen {
namespace {

const ProgramCall kAvrdude{"avrdude", {"-carduino", "-P/dev/ttyACM0"}};
const ProgramCall kCompile{"avr-g++", {"-c", "walk.ino"}};
const ProgramCall kLink{"avr-gcc", {"-o", "walk.elf"}};

ProgramOutcome Exited(int code, std::string output) {
  ProgramOutcome outcome;
  outcome.exitCode = code;
  outcome.output = std::move(output);
  return outcome;
}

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
  EXPECT_EQ(message("line 1\nline 2\nline 3\nline 4\nline 5\nline 6\nline 7\n\n"),
            "書き込みに失敗しました:\nline 3\nline 4\nline 5\nline 6\nline 7");
}

TEST(ClassifyFailure, NamesTheDebianPackageOfAMissingProgram) {
  const struct {
    std::string_view program;
    std::string_view message;
  } cases[] = {
      {"avr-g++",
       "avr-g++ が見つかりません。Debian のパッケージ gcc-avr を入れてください（sudo apt-get "
       "install gcc-avr）。"},
      {"avr-gcc",
       "avr-gcc が見つかりません。Debian のパッケージ gcc-avr を入れてください（sudo apt-get "
       "install gcc-avr）。"},
      {"avr-size",
       "avr-size が見つかりません。Debian のパッケージ binutils-avr を入れてください（sudo apt-get "
       "install binutils-avr）。"},
      {"avrdude",
       "avrdude が見つかりません。Debian のパッケージ avrdude を入れてください（sudo apt-get "
       "install avrdude）。"},
      {"/opt/x/avrdude",
       "/opt/x/avrdude が見つかりません。Debian のパッケージ avrdude を入れてください（sudo "
       "apt-get install avrdude）。"},
      {"other-tool", "other-tool を起動できません。"},
  };
  for (const auto& c : cases) {
    ProgramOutcome outcome;
    outcome.started = false;
    outcome.startError = ENOENT;
    const ToolFailure failure = ClassifyFailure({std::string(c.program), {}}, outcome, "", "");
    EXPECT_EQ(failure.kind, FailureKind::kToolMissing) << c.program;
    EXPECT_EQ(failure.message, c.message) << c.program;
  }
  EXPECT_EQ(CoreMissingMessage("/usr/share/arduino/hardware/arduino/avr"),
            "Arduino AVR コアが見つかりません（/usr/share/arduino/hardware/arduino/avr）。"
            "Debian のパッケージ arduino-core-avr を入れてください"
            "（sudo apt-get install arduino-core-avr）。");
}

TEST(ClassifyFailure, ReadsTheCompilersAndTheLinkersComplaints) {
  EXPECT_EQ(ClassifyFailure(kCompile,
                            Exited(1,
                                   "<command-line>: fatal error: avr/io.h: No such file or "
                                   "directory\n"),
                            "", "Arduino UNO")
                .kind,
            FailureKind::kLibraryMissing);
  const ToolFailure overflow = ClassifyFailure(
      kLink,
      Exited(1, "ld: address 0x80162a of walk.elf section `.data' is not within region `data'\n"),
      "", "Arduino UNO");
  EXPECT_EQ(overflow.kind, FailureKind::kTooLarge);
  EXPECT_EQ(overflow.message, "スケッチが Arduino UNO のメモリに収まりません。");
  EXPECT_TRUE(LinkerSaysTooLarge("region `text' overflowed by 1234 bytes"));
  EXPECT_FALSE(LinkerSaysTooLarge("undefined reference to `setup'"));
  const ToolFailure error =
      ClassifyFailure(kCompile, Exited(1, "walk.ino:3:1: error: narrowing conversion\n"), "", "");
  EXPECT_EQ(error.kind, FailureKind::kBuildError);
  EXPECT_EQ(error.message,
            "スケッチをビルドできません:\nwalk.ino:3:1: error: narrowing conversion");

  ProgramOutcome killed;
  killed.killed = true;
  EXPECT_EQ(ClassifyFailure(kCompile, killed, "", "").kind, FailureKind::kCancelled);
  EXPECT_EQ(ClassifyFailure(kAvrdude, killed, "/dev/ttyACM0", "").message, "中止しました。");
}

}  // namespace
}  // namespace kanbelogen
