#include "arduino/build_plan.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "arduino/uno_board_for_test.h"

namespace kanbelogen {
namespace {

using Arguments = std::vector<std::string>;

CoreInstallation Core() {
  return {"/core",
          {{"/core/cores/arduino/WString.cpp", 100, 1000},
           {"/core/cores/arduino/wiring.c", 200, 1000},
           {"/core/cores/arduino/wiring_pulse.S", 300, 1000}}};
}

TEST(PlanCoreBuild, CompilesEachSourceWithItsCompilerIntoTheWorkFolder) {
  const CoreBuild build = PlanCoreBuild(UnoForTest(), Core(), "gcc 5.4", "/cache", "42");
  ASSERT_EQ(build.compiles.size(), 3u);
  const std::string work = build.cachedFolder + ".partial-42";
  EXPECT_EQ(build.workFolder, work);
  EXPECT_EQ(build.archive, build.cachedFolder + "/libcore.a");
  EXPECT_TRUE(build.cachedFolder.starts_with("/cache/atmega328p-")) << build.cachedFolder;
  const Arguments chip{"-mmcu=atmega328p",         "-DF_CPU=16000000L",  "-DARDUINO=10807",
                       "-DARDUINO_AVR_UNO",        "-DARDUINO_ARCH_AVR", "-I/core/cores/arduino",
                       "-I/core/variants/standard"};
  auto with = [&](Arguments front, const std::string& source, const std::string& object) {
    front.insert(front.end(), chip.begin(), chip.end());
    front.insert(front.end(), {source, "-o", work + "/" + object});
    return front;
  };
  EXPECT_EQ(
      build.compiles[0],
      (ProgramCall{"avr-g++", with({"-c", "-g", "-Os", "-w", "-std=gnu++11", "-fpermissive",
                                    "-fno-exceptions", "-ffunction-sections", "-fdata-sections",
                                    "-fno-threadsafe-statics", "-DDECIMAL_DIG=__DECIMAL_DIG__"},
                                   "/core/cores/arduino/WString.cpp", "WString.cpp.o")}));
  EXPECT_EQ(build.compiles[1],
            (ProgramCall{"avr-gcc", with({"-c", "-g", "-Os", "-w", "-std=gnu11",
                                          "-ffunction-sections", "-fdata-sections"},
                                         "/core/cores/arduino/wiring.c", "wiring.c.o")}));
  EXPECT_EQ(
      build.compiles[2],
      (ProgramCall{"avr-gcc", with({"-c", "-g", "-x", "assembler-with-cpp"},
                                   "/core/cores/arduino/wiring_pulse.S", "wiring_pulse.S.o")}));
  EXPECT_EQ(build.archiveCall, (ProgramCall{"avr-ar",
                                            {"rcs", work + "/libcore.a", work + "/WString.cpp.o",
                                             work + "/wiring.c.o", work + "/wiring_pulse.S.o"}}));
}

TEST(PlanCoreBuild, TheCacheKeyChangesWithTheCoreTheBoardAndTheCompiler) {
  const std::string base = PlanCoreBuild(UnoForTest(), Core(), "gcc 5.4", "/cache", "1").key;
  // The same inputs give the same folder, whoever builds it.
  EXPECT_EQ(PlanCoreBuild(UnoForTest(), Core(), "gcc 5.4", "/cache", "2").key, base);

  CoreInstallation touched = Core();
  touched.coreSources[1].modifiedSeconds = 2000;
  CoreInstallation grown = Core();
  grown.coreSources[0].size = 101;
  CoreInstallation moreSources = Core();
  moreSources.coreSources.push_back({"/core/cores/arduino/new.c", 1, 1});
  CoreInstallation elsewhere = Core();
  elsewhere.folder = "/other";
  BoardDefinition nano = UnoForTest();
  nano.boardMacro = "AVR_NANO";
  nano.variant = "eightanaloginputs";
  BoardDefinition slow = UnoForTest();
  slow.cpuHz = 8000000;
  BoardDefinition usb = UnoForTest();
  usb.extraFlags = {"-DUSB_VID=0x2341"};

  const std::vector<std::string> keys{
      PlanCoreBuild(UnoForTest(), Core(), "gcc 5.5", "/cache", "1").key,
      PlanCoreBuild(UnoForTest(), touched, "gcc 5.4", "/cache", "1").key,
      PlanCoreBuild(UnoForTest(), grown, "gcc 5.4", "/cache", "1").key,
      PlanCoreBuild(UnoForTest(), moreSources, "gcc 5.4", "/cache", "1").key,
      PlanCoreBuild(UnoForTest(), elsewhere, "gcc 5.4", "/cache", "1").key,
      PlanCoreBuild(nano, Core(), "gcc 5.4", "/cache", "1").key,
      PlanCoreBuild(slow, Core(), "gcc 5.4", "/cache", "1").key,
      PlanCoreBuild(usb, Core(), "gcc 5.4", "/cache", "1").key,
  };
  std::set<std::string> distinct{base};
  for (const std::string& key : keys) {
    EXPECT_TRUE(distinct.insert(key).second) << key << " repeats another case's key";
  }
}

TEST(PlanSketchBuild, CompilesTheSketchWithWarningsAndLinksItAgainstTheCore) {
  BoardDefinition leonardo = UnoForTest();
  leonardo.mcu = "atmega32u4";
  leonardo.boardMacro = "AVR_LEONARDO";
  leonardo.variant = "leonardo";
  leonardo.extraFlags = {"-DUSB_VID=0x2341", R"(-DUSB_PRODUCT="Arduino Leonardo")"};
  const SketchBuild build =
      PlanSketchBuild(leonardo, Core(), "/tmp/b/walk.ino", "/tmp/b", "/cache/k/libcore.a");
  EXPECT_EQ(build.compile, (ProgramCall{"avr-g++",
                                        {"-c",
                                         "-g",
                                         "-Os",
                                         "-Wall",
                                         "-Wextra",
                                         "-std=gnu++11",
                                         "-fno-exceptions",
                                         "-ffunction-sections",
                                         "-fdata-sections",
                                         "-fno-threadsafe-statics",
                                         "-DDECIMAL_DIG=__DECIMAL_DIG__",
                                         "-mmcu=atmega32u4",
                                         "-DF_CPU=16000000L",
                                         "-DARDUINO=10807",
                                         "-DARDUINO_AVR_LEONARDO",
                                         "-DARDUINO_ARCH_AVR",
                                         "-DUSB_VID=0x2341",
                                         R"(-DUSB_PRODUCT="Arduino Leonardo")",
                                         "-I/core/cores/arduino",
                                         "-I/core/variants/leonardo",
                                         "-x",
                                         "c++",
                                         "-include",
                                         "Arduino.h",
                                         "/tmp/b/walk.ino",
                                         "-o",
                                         "/tmp/b/walk.ino.o"}}));
  EXPECT_EQ(build.link,
            (ProgramCall{"avr-gcc",
                         {"-Os", "-g", "-Wl,--gc-sections", "-mmcu=atmega32u4", "-o",
                          "/tmp/b/walk.elf", "/tmp/b/walk.ino.o", "/cache/k/libcore.a", "-lm"}}));
  EXPECT_EQ(build.size, (ProgramCall{"avr-size", {"-A", "/tmp/b/walk.elf"}}));
  EXPECT_EQ(build.hex,
            (ProgramCall{"avr-objcopy",
                         {"-O", "ihex", "-R", ".eeprom", "/tmp/b/walk.elf", "/tmp/b/walk.hex"}}));
  EXPECT_EQ(build.elf, "/tmp/b/walk.elf");
  EXPECT_EQ(build.hexFile, "/tmp/b/walk.hex");
}

}  // namespace
}  // namespace kanbelogen
