/*
 * Answers the same questions through std::filesystem, with paths taken as UTF-8 and errors
 * returned in an error_code rather than thrown.
 */
#include <windows.h>

#include <chrono>
#include <filesystem>

#include "system/installed_core.h"
#include "system/user_folder.h"

namespace kanbelogen {
namespace {

std::filesystem::path ToPath(const std::string& text) {
  // Going through u8string marks the bytes as UTF-8; a path made from a plain char string would be
  // read in the system's code page.
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

}  // namespace

std::string ThisUserName() {
  const std::string name = ProcessEnvironment("USERNAME");
  return name.empty() ? "user" : name;
}

bool IsPrivateFolder(const std::string& path, bool followLinks) {
  std::error_code error;
  const auto status = followLinks ? std::filesystem::status(ToPath(path), error)
                                  : std::filesystem::symlink_status(ToPath(path), error);
  return !error && std::filesystem::is_directory(status);
}

bool MakePrivateFolder(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directory(ToPath(path), error);
  // The result rests on what is at the path now, so a folder that was there before also gives
  // true.
  return std::filesystem::is_directory(ToPath(path), error);
}

std::optional<std::chrono::system_clock::time_point> ChangedIfOwnedByThisUser(
    const std::string& path) {
  std::error_code error;
  const auto changed = std::filesystem::last_write_time(ToPath(path), error);
  if (error) return std::nullopt;
  // file_clock may count from another epoch than system_clock, so the time is converted before its
  // unit is.
  return std::chrono::time_point_cast<std::chrono::system_clock::duration>(
      std::chrono::file_clock::to_sys(changed));
}

}  // namespace kanbelogen
