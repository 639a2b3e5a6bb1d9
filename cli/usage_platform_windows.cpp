/*
 * Rewrites a usage text by looking up passages of Linux wording in a fixed table and putting the
 * Windows wording in their place. A passage that the text does not contain is skipped, so one
 * table serves different usage texts.
 */
#include <string_view>

#include "cli/usage_platform.h"

namespace kanbelogen {
namespace {

struct Replacement {
  std::string_view linux;
  std::string_view windows;
};

// The passages of the usage texts that name Linux's packages, folders and ports.
constexpr Replacement kReplacements[] = {
    {"  コアのフォルダ: Arduino IDE のコア (~/.arduino15、macOS では ~/Library/Arduino15) か\n"
     "  /usr/share/arduino/hardware/arduino/avr (Debian の arduino-core-avr) の新しいほう。\n",
     "  コアのフォルダ: Arduino IDE のコア (%LOCALAPPDATA%\\Arduino15) の新しい版。\n"},
    {"(~/.cache/kanbelogen/arduino-core)", "(%LOCALAPPDATA%\\kanbelogen\\arduino-core)"},
    {"(/dev/ttyACM0 など)", "(COM3 など)"},
    {"(/dev/ttyUSB0、COM3 など)", "(COM3 など)"},
    {"  要るもの: Debian のパッケージ gcc-avr, avr-libc, arduino-core-avr, avrdude と、\n"
     "  ポートを開く権限 (dialout グループ)\n",
     "  要るもの: Arduino IDE と、そのボードマネージャーで入れた「Arduino AVR Boards」\n"
     "  (コア、avr-gcc、avrdude)\n"},
};

}  // namespace

std::string UsageForThisSystem(std::string text) {
  for (const Replacement& replacement : kReplacements) {
    // The match is byte for byte, line ends included, and takes the first occurrence only. A
    // passage worded differently from the table stays as it is, without an error.
    const std::size_t at = text.find(replacement.linux);
    if (at != std::string::npos) text.replace(at, replacement.linux.size(), replacement.windows);
  }
  return text;
}

}  // namespace kanbelogen
