#include "arduino/build_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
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
           {"/core/cores/arduino/wiring_pulse.S", 300, 1000}},
          ""};
}

/// True when arguments hold every one of wanted, in their order, maybe with others between.
bool HoldsInOrder(const Arguments& arguments, const Arguments& wanted) {
  auto at = arguments.begin();
  for (const std::string& argument : wanted) {
    at = std::find(at, arguments.end(), argument);
    if (at == arguments.end()) return false;
    ++at;
  }
  return true;
}

bool Holds(const Arguments& arguments, const std::string& argument) {
  return std::find(arguments.begin(), arguments.end(), argument) != arguments.end();
}

// The flags themselves are the real toolchain's to judge: the simulator's tests build the core
// and the sketches of every example through these plans with avr-gcc and run them. Here: what
// each call is made of, from the board and the core (whose platform.txt is empty here: the
// Arduino AVR platform's recipes, ReadBuildRecipes).
TEST(PlanCoreBuild, CompilesEachSourceWithItsCompilerForTheBoardIntoTheWorkFolder) {
  const CoreBuild build = PlanCoreBuild(UnoForTest(), Core(), "gcc 5.4", "/cache", "42");
  ASSERT_EQ(build.compiles.size(), 3u);
  const std::string work = build.cachedFolder + ".partial-42";
  EXPECT_EQ(build.workFolder, work);
  EXPECT_EQ(build.archive, build.cachedFolder + "/libcore.a");
  EXPECT_TRUE(build.cachedFolder.starts_with("/cache/atmega328p-")) << build.cachedFolder;
  const Arguments board{"-mmcu=atmega328p",   "-DF_CPU=16000000L",     "-DARDUINO_AVR_UNO",
                        "-DARDUINO_ARCH_AVR", "-I/core/cores/arduino", "-I/core/variants/standard"};
  struct Expected {
    std::string program;
    std::string source;
    std::string object;
  };
  const std::vector<Expected> expected{
      {"avr-g++", "/core/cores/arduino/WString.cpp", work + "/WString.cpp.o"},
      {"avr-gcc", "/core/cores/arduino/wiring.c", work + "/wiring.c.o"},
      {"avr-gcc", "/core/cores/arduino/wiring_pulse.S", work + "/wiring_pulse.S.o"}};
  for (std::size_t k = 0; k < expected.size(); ++k) {
    const ProgramCall& call = build.compiles[k];
    const Expected& want = expected[k];
    EXPECT_EQ(call.program, want.program) << want.source;
    ASSERT_GE(call.arguments.size(), 3u) << want.source;
    EXPECT_EQ(call.arguments.front(), "-c") << want.source;
    const Arguments tail(call.arguments.end() - 3, call.arguments.end());
    EXPECT_EQ(tail, (Arguments{want.source, "-o", want.object})) << want.source;
    EXPECT_TRUE(HoldsInOrder(call.arguments, board)) << want.source;
  }
  // Debian's avr-gcc 5 lacks DECIMAL_DIG in C++, which WString.cpp needs.
  EXPECT_TRUE(Holds(build.compiles[0].arguments, "-DDECIMAL_DIG=__DECIMAL_DIG__"));
  EXPECT_FALSE(Holds(build.compiles[1].arguments, "-DDECIMAL_DIG=__DECIMAL_DIG__"));
  EXPECT_TRUE(HoldsInOrder(build.compiles[2].arguments, {"-x", "assembler-with-cpp"}));
  // The core at the IDE's warning level, with link-time optimisation as the platform says.
  for (const ProgramCall& call : build.compiles) {
    EXPECT_TRUE(Holds(call.arguments, "-flto")) << call.arguments.back();
  }
  EXPECT_TRUE(Holds(build.compiles[0].arguments, "-w"));
  // One call of the platform's archiver (which knows link-time objects) with every object.
  EXPECT_EQ(build.archiveCall, (ProgramCall{"avr-gcc-ar",
                                            {"rcs", work + "/libcore.a", work + "/WString.cpp.o",
                                             work + "/wiring.c.o", work + "/wiring_pulse.S.o"}}));
}

// The platform.txt of the core is what the calls are made of.
TEST(PlanCoreBuild, FollowsTheRecipesOfTheCoresPlatform) {
  CoreInstallation core = Core();
  core.platformText =
      "compiler.c.flags=-c -O1 {compiler.warning_flags} -fmine\n"
      "compiler.warning_flags.none=-Wno-all\n"
      "compiler.ar.cmd=my-ar\n";
  const CoreBuild build = PlanCoreBuild(UnoForTest(), core, "gcc 5.4", "/cache", "42");
  const Arguments& wiring = build.compiles[1].arguments;
  EXPECT_TRUE(HoldsInOrder(wiring, {"-c", "-O1", "-Wno-all", "-fmine", "-mmcu=atmega328p"}));
  EXPECT_FALSE(Holds(wiring, "-Os"));
  EXPECT_EQ(build.archiveCall.program, "my-ar");
  // Other flags are another core.
  EXPECT_NE(build.key, PlanCoreBuild(UnoForTest(), Core(), "gcc 5.4", "/cache", "42").key);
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

TEST(PlanSketchBuild, CompilesTheSketchAndLinksItAgainstTheCoreWithThePlatformsRecipes) {
  BoardDefinition leonardo = UnoForTest();
  leonardo.mcu = "atmega32u4";
  leonardo.boardMacro = "AVR_LEONARDO";
  leonardo.variant = "leonardo";
  leonardo.extraFlags = {"-DUSB_VID=0x2341", R"(-DUSB_PRODUCT="Arduino Leonardo")"};
  const SketchBuild build = PlanSketchBuild(leonardo, Core(), "/tmp/b/walk.ino", "/tmp/b",
                                            "/cache/k/libcore.a", SketchWarnings::kStrict);
  const Arguments& compile = build.compile.arguments;
  EXPECT_EQ(build.compile.program, "avr-g++");
  EXPECT_TRUE(HoldsInOrder(
      compile, {"-mmcu=atmega32u4", "-DF_CPU=16000000L", "-DARDUINO_AVR_LEONARDO",
                "-DARDUINO_ARCH_AVR", "-DUSB_VID=0x2341", R"(-DUSB_PRODUCT="Arduino Leonardo")",
                "-I/core/cores/arduino", "-I/core/variants/leonardo"}));
  // The sketch is C++ with Arduino.h first, as the IDE builds it.
  EXPECT_TRUE(HoldsInOrder(compile, {"-x", "c++", "-include", "Arduino.h", "/tmp/b/walk.ino", "-o",
                                     "/tmp/b/walk.ino.o"}));
  // A motion's sketch with every warning, and the platform's leniency for a narrowing taken
  // back after it: a value that does not fit a byte stops the build instead of being cut.
  EXPECT_TRUE(Holds(compile, "-Wall"));
  EXPECT_TRUE(Holds(compile, "-Wextra"));
  EXPECT_FALSE(Holds(compile, "-w"));
  EXPECT_TRUE(HoldsInOrder(compile, {"-Wno-error=narrowing", "-Werror=narrowing"}));
  EXPECT_TRUE(Holds(compile, "-DDECIMAL_DIG=__DECIMAL_DIG__"));
  // Any other sketch as the IDE builds it: its default warning level, a narrowing a warning.
  const Arguments asTheIde = PlanSketchBuild(leonardo, Core(), "/tmp/b/walk.ino", "/tmp/b",
                                             "/cache/k/libcore.a", SketchWarnings::kAsTheIde)
                                 .compile.arguments;
  EXPECT_TRUE(Holds(asTheIde, "-w"));
  EXPECT_FALSE(Holds(asTheIde, "-Werror=narrowing"));
  EXPECT_TRUE(HoldsInOrder(asTheIde, {"-include", "Arduino.h", "/tmp/b/walk.ino"}));

  EXPECT_EQ(build.link.program, "avr-gcc");
  EXPECT_TRUE(Holds(build.link.arguments, "-Wl,--gc-sections"));
  EXPECT_TRUE(
      HoldsInOrder(build.link.arguments, {"-mmcu=atmega32u4", "-o", "/tmp/b/walk.elf",
                                          "/tmp/b/walk.ino.o", "/cache/k/libcore.a", "-lm"}));
  EXPECT_EQ(build.size, (ProgramCall{"avr-size", {"-A", "/tmp/b/walk.elf"}}));
  EXPECT_EQ(build.hex,
            (ProgramCall{"avr-objcopy",
                         {"-O", "ihex", "-R", ".eeprom", "/tmp/b/walk.elf", "/tmp/b/walk.hex"}}));
  EXPECT_EQ(build.elf, "/tmp/b/walk.elf");
  EXPECT_EQ(build.hexFile, "/tmp/b/walk.hex");
}

}  // namespace
}  // namespace kanbelogen
