/*
 * Picks the base folder for the core cache from the environment or the temporary folder, then
 * makes and checks the two folders below it, giving nothing as soon as one step fails.
 */
#include "system/core_cache.h"

#include <filesystem>
#include <system_error>

#include "system/user_folder.h"

namespace kanbelogen {

std::optional<std::string> PrivateCoreCacheFolder(const EnvironmentLookup& environment) {
  std::string base = environment("XDG_CACHE_HOME");
  if (base.empty() && ThisSystem() == HostSystem::kWindows) base = environment("LOCALAPPDATA");
  if (base.empty() && !environment("HOME").empty()) base = environment("HOME") + "/.cache";
  std::string own;
  if (!base.empty()) {
    // The user's own cache folder, as every program of theirs makes it.
    std::error_code error;
    std::filesystem::create_directories(base, error);
    own = base + "/kanbelogen";
  } else {
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    if (error) return std::nullopt;
    // u8string gives UTF-8 on every system, whereas string() on Windows would use the active code
    // page.
    const std::u8string folder = temporary.u8string();
    own = std::string(folder.begin(), folder.end()) + "/kanbelogen-cache-" + ThisUserName();
  }
  const std::string cache = own + "/arduino-core";
  // The outer folder is checked before anything is made inside it, so arduino-core is never
  // created in a folder that fails the test.
  if (!MakePrivateFolder(own) || !IsPrivateFolder(own, false)) return std::nullopt;
  if (!MakePrivateFolder(cache) || !IsPrivateFolder(cache, true)) return std::nullopt;
  return cache;
}

}  // namespace kanbelogen
