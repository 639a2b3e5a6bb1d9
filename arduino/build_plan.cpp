#include "arduino/build_plan.h"

#include <cstdio>
#include <iterator>

#include "arduino/build_recipes.h"

namespace kanbelogen {
namespace {

// Debian's avr-gcc 5 lacks DECIMAL_DIG in C++, which the core's WString.cpp needs: every C++
// compile defines it from the compiler's own value, as later compilers' <float.h> does.
constexpr std::string_view kDecimalDigMend = "-DDECIMAL_DIG=__DECIMAL_DIG__";

std::string_view Extension(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : path.substr(dot);
}

std::string_view BaseName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

/// The program of a recipe's arguments, and the rest as its arguments.
ProgramCall CallOf(std::vector<std::string> arguments) {
  ProgramCall call;
  if (arguments.empty()) return call;
  call.program = std::move(arguments.front());
  call.arguments.assign(std::make_move_iterator(arguments.begin() + 1),
                        std::make_move_iterator(arguments.end()));
  return call;
}

/// The values every compile of a build shares; the programs are named alone, to be found on PATH
/// or in the folder of the compiler installed with the core.
std::vector<RecipeValue> CompileValues(const BoardDefinition& board,
                                       const CoreInstallation& installation,
                                       std::vector<std::string> warnings) {
  return {{"compiler.path", {}},
          {"compiler.warning_flags", std::move(warnings)},
          {"build.extra_flags", board.extraFlags},
          {"includes",
           {"-I" + installation.folder + "/cores/" + board.core,
            "-I" + installation.folder + "/variants/" + board.variant}}};
}

/// The compile of one source with the recipe its extension takes; source is the source file
/// with any arguments that must come just before it.
ProgramCall CompileCall(const BuildRecipes& recipes, std::string_view extension,
                        std::vector<RecipeValue> values, std::vector<std::string> source,
                        const std::string& object) {
  const bool cpp = extension == ".cpp" || extension == ".ino";
  const std::vector<std::string>& recipe =
      cpp ? recipes.compileCpp : (extension == ".S" ? recipes.compileS : recipes.compileC);
  if (cpp) source.emplace(source.begin(), kDecimalDigMend);
  values.push_back({"source_file", std::move(source)});
  values.push_back({"object_file", {object}});
  return CallOf(InstantiateRecipe(recipe, values));
}

/// 64-bit FNV-1a, enough to tell cores, boards and compilers apart in a cache folder's name.
class KeyHash {
 public:
  void Add(std::string_view text) {
    for (unsigned char c : text) {
      hash_ = (hash_ ^ c) * 0x100000001b3ULL;
    }
    // A separator, so that "ab","c" and "a","bc" differ.
    hash_ = (hash_ ^ 0xFFu) * 0x100000001b3ULL;
  }
  std::string Hex() const {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash_));
    return text;
  }

 private:
  uint64_t hash_ = 0xcbf29ce484222325ULL;
};

}  // namespace

CoreBuild PlanCoreBuild(const BoardDefinition& board, const CoreInstallation& installation,
                        std::string_view compilerIdentity, const std::string& cacheFolder,
                        std::string_view uniqueSuffix) {
  const BuildRecipes recipes = ReadBuildRecipes(installation.platformText, board);
  const std::vector<RecipeValue> values = CompileValues(board, installation, recipes.ideWarnings);
  // The key is made from the calls as they would be for any work folder.
  KeyHash hash;
  hash.Add(compilerIdentity);
  for (const CoreSourceFile& source : installation.coreSources) {
    hash.Add(source.path);
    hash.Add(std::to_string(source.size));
    hash.Add(std::to_string(source.modifiedSeconds));
    const ProgramCall compiler =
        CompileCall(recipes, Extension(source.path), values, {source.path}, "");
    hash.Add(compiler.program);
    for (const std::string& argument : compiler.arguments) hash.Add(argument);
  }
  for (const std::string& argument : recipes.archive) hash.Add(argument);

  CoreBuild build;
  build.key = board.mcu + "-" + hash.Hex();
  build.cachedFolder = cacheFolder + "/" + build.key;
  build.archive = build.cachedFolder + "/libcore.a";
  build.workFolder = build.cachedFolder + ".partial-" + std::string(uniqueSuffix);
  std::vector<std::string> objects;
  for (const CoreSourceFile& source : installation.coreSources) {
    const std::string object = build.workFolder + "/" + std::string(BaseName(source.path)) + ".o";
    build.compiles.push_back(
        CompileCall(recipes, Extension(source.path), values, {source.path}, object));
    objects.push_back(object);
  }
  // The archive recipe names one object; one call takes them all, as the archiver allows.
  build.archiveCall = CallOf(InstantiateRecipe(recipes.archive, {{"compiler.path", {}},
                                                                 {"build.path", {build.workFolder}},
                                                                 {"archive_file", {"libcore.a"}},
                                                                 {"object_file", objects}}));
  return build;
}

SketchBuild PlanSketchBuild(const BoardDefinition& board, const CoreInstallation& installation,
                            const std::string& sketchPath, const std::string& buildFolder,
                            const std::string& coreArchive, SketchWarnings warnings) {
  const BuildRecipes recipes = ReadBuildRecipes(installation.platformText, board);
  const std::string name(BaseName(sketchPath));
  const std::string stem = name.substr(0, name.rfind('.'));
  const std::string object = buildFolder + "/" + name + ".o";
  SketchBuild build;
  build.elf = buildFolder + "/" + stem + ".elf";
  build.hexFile = buildFolder + "/" + stem + ".hex";

  const bool strict = warnings == SketchWarnings::kStrict;
  const std::vector<std::string>& level = strict ? recipes.allWarnings : recipes.ideWarnings;
  std::vector<std::string> source;
  // The platform lets a narrowing pass as a warning; in a motion's sketch a table value that
  // does not fit a byte stops the build instead of sending another byte.
  if (strict) source.emplace_back("-Werror=narrowing");
  // An .ino is C++ with Arduino.h first, as the IDE builds it.
  if (Extension(sketchPath) == ".ino")
    source.insert(source.end(), {"-x", "c++", "-include", "Arduino.h"});
  source.push_back(sketchPath);
  build.compile = CompileCall(recipes, Extension(sketchPath),
                              CompileValues(board, installation, level), std::move(source), object);

  // The IDE links the core's archive from the build folder; here it comes from the cache.
  std::vector<std::string> link = recipes.link;
  for (std::string& argument : link) {
    if (argument.find("{archive_file}") != std::string::npos) argument = coreArchive;
  }
  const std::vector<RecipeValue> files{{"compiler.path", {}},
                                       {"compiler.warning_flags", level},
                                       {"build.path", {buildFolder}},
                                       {"build.project_name", {stem}},
                                       {"object_files", {object}}};
  build.link = CallOf(InstantiateRecipe(link, files));
  build.size = CallOf(InstantiateRecipe(recipes.size, files));
  build.hex = CallOf(InstantiateRecipe(recipes.hex, files));
  return build;
}

}  // namespace kanbelogen
