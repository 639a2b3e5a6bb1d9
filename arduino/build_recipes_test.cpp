#include "arduino/build_recipes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "arduino/uno_board_for_test.h"

namespace kanbelogen {
namespace {

using Arguments = std::vector<std::string>;

// A hand-made platform of its own flags and commands: what it sets is what the recipes hold,
// what it leaves out comes from the Arduino AVR platform.
TEST(ReadBuildRecipes, PutsInTheBoardsAndThePlatformsValuesAndKeepsWhatOneBuildKnows) {
  constexpr std::string_view kPlatform =
      "compiler.cpp.cmd=my-g++\r\n"
      "compiler.cpp.flags=-c -Os {compiler.warning_flags} -fmine\r\n"
      "compiler.cpp.extra_flags=-DEXTRA '-DNAME=\"two words\"'\r\n"
      "compiler.ar.cmd=my-ar\r\n"
      "recipe.cpp.o.pattern=\"{compiler.path}{compiler.cpp.cmd}\" {compiler.cpp.flags} "
      "-mmcu={build.mcu} -DF_CPU={build.f_cpu} -DARDUINO={runtime.ide.version} "
      "-DARDUINO_{build.board} -DARDUINO_ARCH_{build.arch} {compiler.cpp.extra_flags} "
      "{build.extra_flags} {includes} \"{source_file}\" -o \"{object_file}\"\r\n"
      "compiler.warning_flags=-w\r\n";
  const BuildRecipes recipes = ReadBuildRecipes(kPlatform, UnoForTest());
  EXPECT_EQ(
      recipes.compileCpp,
      (Arguments{"{compiler.path}my-g++", "-c", "-Os", "{compiler.warning_flags}", "-fmine",
                 "-mmcu=atmega328p", "-DF_CPU=16000000L", "-DARDUINO=10807", "-DARDUINO_AVR_UNO",
                 "-DARDUINO_ARCH_AVR", "-DEXTRA", "-DNAME=\"two words\"", "{build.extra_flags}",
                 "{includes}", "{source_file}", "-o", "{object_file}"}));
  // The archive recipe is the Arduino AVR platform's, with this platform's archiver; the path
  // of the archive waits for the build.
  EXPECT_EQ(recipes.archive, (Arguments{"{compiler.path}my-ar", "rcs",
                                        "{build.path}/{archive_file}", "{object_file}"}));
  EXPECT_EQ(recipes.size,
            (Arguments{"{compiler.path}avr-size", "-A", "{build.path}/{build.project_name}.elf"}));
  // A platform without warning levels has its one value at every level.
  EXPECT_EQ(recipes.ideWarnings, Arguments{"-w"});
  EXPECT_EQ(recipes.allWarnings, Arguments{"-w"});
}

// A core whose platform.txt names none of the recipes builds as Debian's Arduino AVR core,
// whose platform.txt is the Arduino AVR platform's.
TEST(ReadBuildRecipes, AnEmptyPlatformBuildsAsTheArduinoAvrPlatform) {
  std::ifstream in("/usr/share/arduino/hardware/arduino/avr/platform.txt", std::ios::binary);
  if (!in) GTEST_SKIP() << "Debian's arduino-core-avr is not installed";
  const std::string debian{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  BoardDefinition leonardo = UnoForTest();
  leonardo.mcu = "atmega32u4";
  leonardo.boardMacro = "AVR_LEONARDO";
  const BuildRecipes own = ReadBuildRecipes("", leonardo);
  const BuildRecipes read = ReadBuildRecipes(debian, leonardo);
  for (const auto& [recipe, expected] : {std::pair{own.compileC, read.compileC},
                                         {own.compileCpp, read.compileCpp},
                                         {own.compileS, read.compileS},
                                         {own.archive, read.archive},
                                         {own.link, read.link},
                                         {own.hex, read.hex},
                                         {own.size, read.size},
                                         {own.ideWarnings, read.ideWarnings},
                                         {own.allWarnings, read.allWarnings}}) {
    EXPECT_EQ(recipe, expected);
  }
  EXPECT_EQ(own.ideWarnings, Arguments{"-w"});
  EXPECT_EQ(own.allWarnings, (Arguments{"-Wall", "-Wextra"}));
  EXPECT_NE(std::find(own.compileCpp.begin(), own.compileCpp.end(), "-flto"), own.compileCpp.end());
}

TEST(InstantiateRecipe, PutsInWholeArgumentsAndTextAndKeepsNamesWithoutValues) {
  const std::vector<RecipeValue> values{{"includes", {"-I/a b", "-I/c"}},
                                        {"compiler.warning_flags", {}},
                                        {"compiler.path", {}},
                                        {"build.path", {"/tmp/build"}},
                                        {"object_files", {"x.o", "y.o"}}};
  struct Case {
    Arguments recipe;
    Arguments expected;
  };
  const std::vector<Case> cases{
      // A name standing alone becomes its arguments, however many.
      {{"{includes}"}, {"-I/a b", "-I/c"}},
      {{"-c", "{compiler.warning_flags}", "-g"}, {"-c", "-g"}},
      // Inside an argument it is text, several arguments joined by blanks.
      {{"{compiler.path}avr-gcc", "-L{build.path}", "{build.path}/{build.path}"},
       {"avr-gcc", "-L/tmp/build", "/tmp/build//tmp/build"}},
      {{"-Wl,{object_files}"}, {"-Wl,x.o y.o"}},
      // A name this build has no value for stays.
      {{"{source_file}", "-o{object_file}"}, {"{source_file}", "-o{object_file}"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InstantiateRecipe(c.recipe, values), c.expected) << c.recipe.front();
  }
}

}  // namespace
}  // namespace kanbelogen
