/*
 * Answers questions about folders from their POSIX owner and mode, with the effective user id as
 * this user throughout.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "system/user_folder.h"

namespace kanbelogen {

std::string ThisUserName() {
  return std::to_string(geteuid());
}

bool IsPrivateFolder(const std::string& path, bool followLinks) {
  struct stat info {};
  if ((followLinks ? stat(path.c_str(), &info) : lstat(path.c_str(), &info)) != 0) return false;
  // Mode 0755 passes here, while 0775 fails because its group may write.
  return S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
         (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool MakePrivateFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0700) != 0) {
    struct stat info {};
    // errno is tested first because the stat call after it may overwrite it. Since stat follows
    // links, a link to a folder counts as made.
    return errno == EEXIST && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  }
  // The umask may have taken bits off that mkdir asked for, never added any; this is exact.
  return chmod(path.c_str(), 0700) == 0;
}

std::optional<std::chrono::system_clock::time_point> ChangedIfOwnedByThisUser(
    const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || info.st_uid != geteuid()) return std::nullopt;
  return std::chrono::system_clock::from_time_t(info.st_mtime);
}

}  // namespace kanbelogen
