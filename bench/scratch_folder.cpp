/*
 * Makes empty folders in the temporary folder and lists them for one exit handler to remove.
 */
#include "bench/scratch_folder.h"

#include <cstdlib>
#include <system_error>
#include <vector>

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path>& FoldersToRemove() {
  static std::vector<fs::path> folders;
  return folders;
}

void RemoveScratchFolders() {
  std::error_code ignored;
  for (const fs::path& folder : FoldersToRemove()) fs::remove_all(folder, ignored);
}

}  // namespace

fs::path MakeScratchFolder(const std::string& name) {
  const fs::path folder = fs::temp_directory_path() / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  // The call to FoldersToRemove builds the list before the handler is registered, so the list is
  // destroyed after the handler has run.
  if (FoldersToRemove().empty()) std::atexit(RemoveScratchFolders);
  FoldersToRemove().push_back(folder);
  return folder;
}

}  // namespace kanbelogen
