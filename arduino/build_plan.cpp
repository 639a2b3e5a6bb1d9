#include "arduino/build_plan.h"

#include <cstdio>

namespace kanbelogen {
namespace {

// The IDE version the Debian core is packaged for, which sketches and libraries may test.
constexpr std::string_view kArduinoVersion = "10807";

std::vector<std::string> ChipDefines(const BoardDefinition& board) {
  std::vector<std::string> flags{"-mmcu=" + board.mcu,
                                 "-DF_CPU=" + std::to_string(board.cpuHz) + "L",
                                 "-DARDUINO=" + std::string(kArduinoVersion),
                                 "-DARDUINO_" + board.boardMacro, "-DARDUINO_ARCH_AVR"};
  flags.insert(flags.end(), board.extraFlags.begin(), board.extraFlags.end());
  return flags;
}

std::vector<std::string> Includes(const BoardDefinition& board,
                                  const CoreInstallation& installation) {
  return {"-I" + installation.folder + "/cores/" + board.core,
          "-I" + installation.folder + "/variants/" + board.variant};
}

std::string_view Extension(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : path.substr(dot);
}

std::string_view BaseName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

/// The compiler and flags for one core source, without its file names.
ProgramCall CoreCompiler(std::string_view extension, const BoardDefinition& board,
                         const CoreInstallation& installation) {
  ProgramCall call;
  if (extension == ".cpp") {
    call.program = "avr-g++";
    call.arguments = {"-c",
                      "-g",
                      "-Os",
                      "-w",
                      "-std=gnu++11",
                      "-fpermissive",
                      "-fno-exceptions",
                      "-ffunction-sections",
                      "-fdata-sections",
                      "-fno-threadsafe-statics",
                      "-DDECIMAL_DIG=__DECIMAL_DIG__"};
  } else if (extension == ".S") {
    call.program = "avr-gcc";
    call.arguments = {"-c", "-g", "-x", "assembler-with-cpp"};
  } else {
    call.program = "avr-gcc";
    call.arguments = {
        "-c", "-g", "-Os", "-w", "-std=gnu11", "-ffunction-sections", "-fdata-sections"};
  }
  for (std::vector<std::string> part : {ChipDefines(board), Includes(board, installation)}) {
    call.arguments.insert(call.arguments.end(), part.begin(), part.end());
  }
  return call;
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
  KeyHash hash;
  hash.Add(compilerIdentity);
  for (const CoreSourceFile& source : installation.coreSources) {
    hash.Add(source.path);
    hash.Add(std::to_string(source.size));
    hash.Add(std::to_string(source.modifiedSeconds));
    const ProgramCall compiler = CoreCompiler(Extension(source.path), board, installation);
    hash.Add(compiler.program);
    for (const std::string& argument : compiler.arguments) hash.Add(argument);
  }

  CoreBuild build;
  build.key = board.mcu + "-" + hash.Hex();
  build.cachedFolder = cacheFolder + "/" + build.key;
  build.archive = build.cachedFolder + "/libcore.a";
  build.workFolder = build.cachedFolder + ".partial-" + std::string(uniqueSuffix);
  build.archiveCall = {"avr-ar", {"rcs", build.workFolder + "/libcore.a"}};
  for (const CoreSourceFile& source : installation.coreSources) {
    ProgramCall compile = CoreCompiler(Extension(source.path), board, installation);
    const std::string object = build.workFolder + "/" + std::string(BaseName(source.path)) + ".o";
    compile.arguments.push_back(source.path);
    compile.arguments.push_back("-o");
    compile.arguments.push_back(object);
    build.compiles.push_back(std::move(compile));
    build.archiveCall.arguments.push_back(object);
  }
  return build;
}

SketchBuild PlanSketchBuild(const BoardDefinition& board, const CoreInstallation& installation,
                            const std::string& sketchPath, const std::string& buildFolder,
                            const std::string& coreArchive) {
  const std::string name(BaseName(sketchPath));
  const std::string stem = name.substr(0, name.rfind('.'));
  const std::string object = buildFolder + "/" + name + ".o";
  SketchBuild build;
  build.elf = buildFolder + "/" + stem + ".elf";
  build.hexFile = buildFolder + "/" + stem + ".hex";

  build.compile.program = "avr-g++";
  // Warnings on, and no -fpermissive: a table value that does not fit a byte stops the build
  // instead of sending another byte.
  build.compile.arguments = {"-c",
                             "-g",
                             "-Os",
                             "-Wall",
                             "-Wextra",
                             "-std=gnu++11",
                             "-fno-exceptions",
                             "-ffunction-sections",
                             "-fdata-sections",
                             "-fno-threadsafe-statics",
                             "-DDECIMAL_DIG=__DECIMAL_DIG__"};
  for (std::vector<std::string> part : {ChipDefines(board), Includes(board, installation)}) {
    build.compile.arguments.insert(build.compile.arguments.end(), part.begin(), part.end());
  }
  for (const char* argument : {"-x", "c++", "-include", "Arduino.h"}) {
    build.compile.arguments.push_back(argument);
  }
  build.compile.arguments.insert(build.compile.arguments.end(), {sketchPath, "-o", object});

  build.link = {"avr-gcc",
                {"-Os", "-g", "-Wl,--gc-sections", "-mmcu=" + board.mcu, "-o", build.elf, object,
                 coreArchive, "-lm"}};
  build.size = {"avr-size", {"-A", build.elf}};
  build.hex = {"avr-objcopy", {"-O", "ihex", "-R", ".eeprom", build.elf, build.hexFile}};
  return build;
}

}  // namespace kanbelogen
