#pragma once

// What the system says of folders and their owners, for the folders a board job keeps between
// runs (the core cache) or leaves behind (a killed job's build folder). Each system has its own
// implementation: user_folder_posix.cpp and user_folder_windows.cpp.

#include <chrono>
#include <optional>
#include <string>

namespace kanbelogen {

/// This user as a folder name may hold it: the user id on POSIX systems ("1000"), the user's
/// name on Windows.
std::string ThisUserName();

/// True when path names a folder that belongs to this user and that no other user may write in
/// (its group and others have no write permission), the folder a link names when followLinks is
/// true, else only a folder itself (a link is no folder). Windows keeps a user's folders apart
/// by their place (the user's own profile): there any folder counts.
bool IsPrivateFolder(const std::string& path, bool followLinks);

/// Makes the folder at path (its parent must exist) that only this user may enter (mode 0700,
/// whatever the umask); false when it cannot be made. A folder that is there already is left as
/// it is, and counts as made.
bool MakePrivateFolder(const std::string& path);

/// When the entry at path (not followed when it is a link) was last changed, if it belongs to
/// this user; nothing when it does not, or is not there.
std::optional<std::chrono::system_clock::time_point> ChangedIfOwnedByThisUser(
    const std::string& path);

}  // namespace kanbelogen
