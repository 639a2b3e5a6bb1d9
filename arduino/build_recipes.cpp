/*
 * Turns a platform.txt into argument lists in two stages. ReadBuildRecipes expands the names that
 * the board and the platform settle, then splits each pattern into arguments, leaving the names of
 * a single build in braces. InstantiateRecipe later fills those in on the finished lists without
 * splitting again, so a source path with a blank in it stays one argument.
 */
#include "arduino/build_recipes.h"

#include <algorithm>
#include <array>
#include <optional>

#include "arduino/properties_text.h"

namespace kanbelogen {
namespace {

/// The Arduino AVR platform's own compiler values and recipes, for a platform.txt that lacks
/// some: each key the platform sets replaces the one here.
constexpr std::string_view kArduinoAvrPlatform = R"(
compiler.warning_flags=-w
compiler.warning_flags.none=-w
compiler.warning_flags.all=-Wall -Wextra
compiler.c.cmd=avr-gcc
compiler.c.flags=-c -g -Os {compiler.warning_flags} -std=gnu11 -ffunction-sections -fdata-sections -MMD -flto -fno-fat-lto-objects
compiler.c.elf.flags={compiler.warning_flags} -Os -g -flto -fuse-linker-plugin -Wl,--gc-sections
compiler.c.elf.cmd=avr-gcc
compiler.S.flags=-c -g -x assembler-with-cpp -flto -MMD
compiler.cpp.cmd=avr-g++
compiler.cpp.flags=-c -g -Os {compiler.warning_flags} -std=gnu++11 -fpermissive -fno-exceptions -ffunction-sections -fdata-sections -fno-threadsafe-statics -Wno-error=narrowing -MMD -flto
compiler.ar.cmd=avr-gcc-ar
compiler.ar.flags=rcs
compiler.elf2hex.flags=-O ihex -R .eeprom
compiler.elf2hex.cmd=avr-objcopy
compiler.ldflags=
compiler.libraries.ldflags=
compiler.size.cmd=avr-size
compiler.c.extra_flags=
compiler.c.elf.extra_flags=
compiler.S.extra_flags=
compiler.cpp.extra_flags=
compiler.ar.extra_flags=
compiler.elf2hex.extra_flags=
archive_file_path={build.path}/{archive_file}
recipe.c.o.pattern="{compiler.path}{compiler.c.cmd}" {compiler.c.flags} -mmcu={build.mcu} -DF_CPU={build.f_cpu} -DARDUINO={runtime.ide.version} -DARDUINO_{build.board} -DARDUINO_ARCH_{build.arch} {compiler.c.extra_flags} {build.extra_flags} {includes} "{source_file}" -o "{object_file}"
recipe.cpp.o.pattern="{compiler.path}{compiler.cpp.cmd}" {compiler.cpp.flags} -mmcu={build.mcu} -DF_CPU={build.f_cpu} -DARDUINO={runtime.ide.version} -DARDUINO_{build.board} -DARDUINO_ARCH_{build.arch} {compiler.cpp.extra_flags} {build.extra_flags} {includes} "{source_file}" -o "{object_file}"
recipe.S.o.pattern="{compiler.path}{compiler.c.cmd}" {compiler.S.flags} -mmcu={build.mcu} -DF_CPU={build.f_cpu} -DARDUINO={runtime.ide.version} -DARDUINO_{build.board} -DARDUINO_ARCH_{build.arch} {compiler.S.extra_flags} {build.extra_flags} {includes} "{source_file}" -o "{object_file}"
recipe.ar.pattern="{compiler.path}{compiler.ar.cmd}" {compiler.ar.flags} {compiler.ar.extra_flags} "{archive_file_path}" "{object_file}"
recipe.c.combine.pattern="{compiler.path}{compiler.c.elf.cmd}" {compiler.c.elf.flags} -mmcu={build.mcu} {compiler.c.elf.extra_flags} {compiler.ldflags} -o "{build.path}/{build.project_name}.elf" {object_files} {compiler.libraries.ldflags} "{build.path}/{archive_file}" "-L{build.path}" -lm
recipe.objcopy.hex.pattern="{compiler.path}{compiler.elf2hex.cmd}" {compiler.elf2hex.flags} {compiler.elf2hex.extra_flags} "{build.path}/{build.project_name}.elf" "{build.path}/{build.project_name}.hex"
recipe.size.pattern="{compiler.path}{compiler.size.cmd}" -A "{build.path}/{build.project_name}.elf"
)";

/// The names a build puts in itself (InstantiateRecipe), which reading the recipes keeps.
constexpr std::array<std::string_view, 10> kNamesOfOneBuild{
    "compiler.path",      "compiler.warning_flags",
    "build.extra_flags",  "includes",
    "source_file",        "object_file",
    "object_files",       "build.path",
    "build.project_name", "archive_file"};

// A name listed here gets no value from ReadBuildRecipes, even when the platform sets it.
// PlanSketchBuild depends on this: it finds the core library's argument in the link recipe by the
// "{archive_file}" still in it.
bool NamedByOneBuild(std::string_view name) {
  return std::find(kNamesOfOneBuild.begin(), kNamesOfOneBuild.end(), name) !=
         kNamesOfOneBuild.end();
}

// Parsed once, on the first call, and shared by all later ones.
const Properties& ArduinoAvrPlatform() {
  static const Properties platform = Properties::Parse(kArduinoAvrPlatform);
  return platform;
}

}  // namespace

BuildRecipes ReadBuildRecipes(std::string_view platformText, const BoardDefinition& board) {
  const Properties platform = Properties::Parse(platformText);
  // Must outlive lookup, which returns a view of it. A cpuHz of 16000000 gives "16000000L".
  const std::string clock = std::to_string(board.cpuHz) + "L";
  const auto lookup = [&](std::string_view name) -> std::optional<std::string_view> {
    // Has to come before the platform is asked: otherwise its compiler.warning_flags, "-w" in the
    // built-in values, would be fixed in the compile flags and the caller could no longer choose
    // the level.
    if (NamedByOneBuild(name)) return std::nullopt;
    if (name == "build.mcu") return board.mcu;
    if (name == "build.f_cpu") return clock;
    if (name == "build.board") return board.boardMacro;
    if (name == "build.core") return board.core;
    if (name == "build.variant") return board.variant;
    if (name == "build.arch") return "AVR";
    if (name == "runtime.ide.version") return kArduinoIdeVersion;
    // The fallback works key by key, so a platform that sets only compiler.ar.cmd keeps the
    // built-in archive pattern and changes just its program.
    if (auto value = platform.Get(name)) return value;
    return ArduinoAvrPlatform().Get(name);
  };
  // Expands before splitting, so that a value with several flags, such as compiler.ar.extra_flags,
  // becomes several arguments or none. "{archive_file_path}" turns into
  // "{build.path}/{archive_file}", which stays one argument for InstantiateRecipe.
  const auto recipe = [&](std::string_view key) {
    return SplitArguments(ExpandProperties(lookup(key).value_or(""), lookup));
  };
  BuildRecipes recipes;
  recipes.compileC = recipe("recipe.c.o.pattern");
  recipes.compileCpp = recipe("recipe.cpp.o.pattern");
  recipes.compileS = recipe("recipe.S.o.pattern");
  recipes.archive = recipe("recipe.ar.pattern");
  recipes.link = recipe("recipe.c.combine.pattern");
  recipes.hex = recipe("recipe.objcopy.hex.pattern");
  recipes.size = recipe("recipe.size.pattern");
  // compiler.warning_flags is the platform's fallback for a level it does not name.
  const auto warnings = [&](std::string_view level) {
    const std::string key = "compiler.warning_flags." + std::string(level);
    // Asks the platform directly, because lookup holds compiler.warning_flags back. A platform
    // with only compiler.warning_flags=-w gets "-w" for both levels; one with neither key gets the
    // built-in flags of the level.
    const auto value =
        platform.Get(key) ? platform.Get(key) : platform.Get("compiler.warning_flags");
    // The built-in value is dereferenced even when the platform has its own, so each level asked
    // for needs a key in kArduinoAvrPlatform.
    return SplitArguments(value.value_or(*ArduinoAvrPlatform().Get(key)));
  };
  recipes.ideWarnings = warnings("none");
  recipes.allWarnings = warnings("all");
  return recipes;
}

std::vector<std::string> InstantiateRecipe(const std::vector<std::string>& recipe,
                                           const std::vector<RecipeValue>& values) {
  std::vector<std::string> arguments;
  for (const std::string& argument : recipe) {
    // A whole argument is matched first, because only then can it grow or vanish: "{includes}"
    // with two folders becomes two arguments, and an empty list leaves none, not an empty string.
    const auto whole = std::find_if(values.begin(), values.end(), [&](const RecipeValue& value) {
      return argument == "{" + value.name + "}";
    });
    if (whole != values.end()) {
      arguments.insert(arguments.end(), whole->arguments.begin(), whole->arguments.end());
      continue;
    }
    std::string text = argument;
    // Values go in one after another on the same text, so a name brought in by an earlier value is
    // replaced if its own value comes later in the list.
    for (const RecipeValue& value : values) {
      const std::string name = "{" + value.name + "}";
      std::string joined;
      for (const std::string& part : value.arguments) joined += (joined.empty() ? "" : " ") + part;
      // The search resumes behind the inserted text, so a value that contains its own name cannot
      // loop forever. With compiler.path empty, "{compiler.path}avr-gcc" becomes "avr-gcc" and the
      // search goes on from position 0.
      for (std::size_t at = text.find(name); at != std::string::npos;
           at = text.find(name, at + joined.size())) {
        text.replace(at, name.size(), joined);
      }
    }
    arguments.push_back(std::move(text));
  }
  return arguments;
}

}  // namespace kanbelogen
