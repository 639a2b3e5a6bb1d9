/*
 * Checks the Debian wording twice: directly with a package name, and through CoreMissingMessage,
 * which names the folder first and ends with the same hint for arduino-core-avr.
 */
#include <gtest/gtest.h>

#include "arduino/install_hint.h"
#include "arduino/tool_failure.h"

namespace kanbelogen {
namespace {

TEST(InstallHint, NamesTheDebianPackage) {
  EXPECT_EQ(InstallHint("avrdude"),
            "Debian のパッケージ avrdude を入れてください（sudo apt-get install avrdude）。");
  EXPECT_EQ(CoreMissingMessage("/usr/share/arduino/hardware/arduino/avr"),
            "Arduino AVR コアが見つかりません（/usr/share/arduino/hardware/arduino/avr）。"
            "Debian のパッケージ arduino-core-avr を入れてください"
            "（sudo apt-get install arduino-core-avr）。");
}

}  // namespace
}  // namespace kanbelogen
