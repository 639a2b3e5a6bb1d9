#include <gtest/gtest.h>

#include "arduino/install_hint.h"
#include "arduino/tool_failure.h"

namespace kanbelogen {
namespace {

// No Debian package here: the IDE's board manager installs the core with its own avr-gcc and
// avrdude, whatever piece is missing.
TEST(InstallHint, NamesTheArduinoIdeForEveryPiece) {
  const std::string ide =
      "Arduino IDE を入れて、ボードマネージャーから「Arduino AVR Boards」をインストールして"
      "ください。";
  for (const char* package : {"gcc-avr", "binutils-avr", "avr-libc", "avrdude"}) {
    EXPECT_EQ(InstallHint(package), ide) << package;
  }
  EXPECT_EQ(CoreMissingMessage("C:/Users/u/AppData/Local/Arduino15/packages/arduino/hardware/avr"),
            "Arduino AVR コアが見つかりません（C:/Users/u/AppData/Local/Arduino15/packages/"
            "arduino/hardware/avr）。" +
                ide);
}

}  // namespace
}  // namespace kanbelogen
