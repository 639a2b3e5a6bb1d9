#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "arduino/board_catalog.h"

namespace kanbelogen {

/// The commands with which an Arduino core's platform.txt builds a sketch for one board (its
/// recipe.*.pattern lines), with the board's and the platform's values put in, each split into
/// its arguments, the program first. What only one build knows stays a name in braces: in an
/// argument of its own where it may stand for several arguments or none ("{includes}",
/// "{object_files}", "{source_file}", "{compiler.warning_flags}", "{build.extra_flags}"), or
/// inside an argument ("{compiler.path}avr-gcc", "-L{build.path}"); InstantiateRecipe puts them in.
struct BuildRecipes {
  std::vector<std::string> compileC;    ///< recipe.c.o.pattern
  std::vector<std::string> compileCpp;  ///< recipe.cpp.o.pattern
  std::vector<std::string> compileS;    ///< recipe.S.o.pattern
  std::vector<std::string> archive;     ///< recipe.ar.pattern
  std::vector<std::string> link;        ///< recipe.c.combine.pattern
  std::vector<std::string> hex;         ///< recipe.objcopy.hex.pattern
  std::vector<std::string> size;        ///< recipe.size.pattern
  /// The warnings of the IDE's default level (compiler.warning_flags.none, "-w"), with which it
  /// builds the core and the user's sketches.
  std::vector<std::string> ideWarnings;
  /// Every warning (compiler.warning_flags.all, "-Wall -Wextra").
  std::vector<std::string> allWarnings;
};

/// The version of the Arduino IDE that builds define as ARDUINO (runtime.ide.version): the one
/// Debian's core is packaged for, which sketches and libraries may test.
inline constexpr std::string_view kArduinoIdeVersion = "10807";

/// The recipes of platformText (a platform.txt) for board: each name is looked up in the board
/// (build.mcu, build.f_cpu, build.board, build.core, build.variant), then in the platform, then
/// in the Arduino AVR platform's own values, so that a platform.txt that lacks a key (an older or
/// a hand-made core) builds as the Arduino AVR core does. runtime.ide.version is
/// kArduinoIdeVersion and build.arch is AVR.
BuildRecipes ReadBuildRecipes(std::string_view platformText, const BoardDefinition& board);

/// What one build puts into a recipe: a name and the arguments it stands for.
struct RecipeValue {
  std::string name;
  std::vector<std::string> arguments;
};

/// recipe with values put in: an argument that is exactly "{name}" becomes the name's arguments
/// (none, one or several); a name inside an argument becomes its arguments joined by blanks. Names
/// without a value stay as they are.
std::vector<std::string> InstantiateRecipe(const std::vector<std::string>& recipe,
                                           const std::vector<RecipeValue>& values);

}  // namespace kanbelogen
