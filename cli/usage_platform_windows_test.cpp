#include <gtest/gtest.h>

#include "cli/arguments.h"

namespace kanbelogen {
namespace {

// The Windows build's --help names what a Windows user has: no Debian package, no Linux folder
// or device, and the IDE where the board side's pieces come from.
TEST(UsageOnWindows, NamesNoLinuxPackageFolderOrPort) {
  for (const Subcommand topic :
       {Subcommand::kNone, Subcommand::kConvert, Subcommand::kCheck, Subcommand::kTiming,
        Subcommand::kUpload, Subcommand::kBoards, Subcommand::kPlay, Subcommand::kPose,
        Subcommand::kPorts, Subcommand::kMonitor}) {
    const std::string text = UsageText(topic);
    for (const char* linux : {"Debian", "apt-get", "dialout", "/usr/share", "/dev/tty", "~/"}) {
      EXPECT_EQ(text.find(linux), std::string::npos) << linux << " in:\n" << text;
    }
  }
  const std::string upload = UsageText(Subcommand::kUpload);
  EXPECT_NE(upload.find("Arduino IDE"), std::string::npos) << upload;
  EXPECT_NE(upload.find("(%LOCALAPPDATA%\\kanbelogen\\arduino-core)"), std::string::npos);
  EXPECT_NE(upload.find("(COM3 など)"), std::string::npos);
  EXPECT_NE(UsageText(Subcommand::kBoards).find("%LOCALAPPDATA%\\Arduino15"), std::string::npos);
}

}  // namespace
}  // namespace kanbelogen
