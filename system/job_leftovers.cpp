/*
 * Clears old job folders by scanning a folder's direct entries: a name test picks the candidates,
 * then owner and age decide. RemoveJobLeftovers runs the same scan over both folders, each with
 * its own name test.
 */
#include "system/job_leftovers.h"

#include <filesystem>
#include <system_error>

#include "system/user_folder.h"

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;

std::string PathText(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

void RemoveOld(const std::string& folder, bool (*isLeftover)(std::string_view name),
               std::chrono::system_clock::time_point now) {
  std::error_code error;
  const fs::path base(std::u8string(folder.begin(), folder.end()));
  // With the error code given, a folder that is missing or cannot be opened yields no entries
  // instead of throwing.
  for (const fs::directory_entry& entry : fs::directory_iterator(base, error)) {
    const std::string name = PathText(entry.path().filename());
    if (!isLeftover(name)) continue;
    const auto changed = ChangedIfOwnedByThisUser(PathText(entry.path()));
    // No time means the entry is left alone. Changed 59 minutes ago it stays, two hours ago it
    // goes.
    if (!changed || now - *changed < kLeftoverAge) continue;
    std::error_code ignored;
    fs::remove_all(entry.path(), ignored);
  }
}

}  // namespace

void RemoveJobLeftovers(const std::string& temporaryFolder,
                        const std::optional<std::string>& cacheFolder,
                        std::chrono::system_clock::time_point now) {
  RemoveOld(
      temporaryFolder, [](std::string_view name) { return name.starts_with(kBuildFolderPrefix); },
      now);
  if (cacheFolder) {
    // The marker is searched for anywhere, since the core's key precedes it in the name.
    RemoveOld(
        *cacheFolder,
        [](std::string_view name) { return name.find(".partial-") != std::string_view::npos; },
        now);
  }
}

}  // namespace kanbelogen
