#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "robot/file_system.h"

namespace kanbelogen {

/// An in-memory FileSystem for tests. Paths are "/"-separated texts; a folder lists its entries
/// in the order in which they were added, so tests can check that callers sort. Failures are
/// injected per path. Once it is set up, its reading operations may be called from several
/// threads at once, as the machine's may.
class FakeFileSystem final : public FileSystem {
 public:
  FakeFileSystem();

  /// Adds a folder at path, and every missing folder above it. The root "/" always exists.
  void AddFolder(const std::string& path);
  /// Adds (or replaces) a regular file at path holding bytes; missing folders above it are added.
  void AddFile(const std::string& path, std::string bytes);
  /// Adds an entry that is neither a regular file nor a folder (a FIFO, a socket, a device).
  void AddOther(const std::string& path);
  /// Removes the file at path, as another program deletes it.
  void RemoveFile(const std::string& path);

  /// ListFolder(path) gives the entries and error: a folder that cannot be (wholly) listed.
  void FailListing(const std::string& path, FileError error);
  /// ReadFile(path) stops with error after delivering at most afterBytes bytes.
  void FailReading(const std::string& path, std::size_t afterBytes, FileError error);
  /// ReplaceFile(path), and Write of a lock on path, fail with error and leave the file as it
  /// was.
  void FailReplacing(const std::string& path, FileError error);
  /// LockFile(path) fails with error, as when another writer holds the lock for too long.
  void FailLocking(const std::string& path, FileError error);
  /// Makes the file at path read-only: Status says it may not be written and LockFile refuses it
  /// (PermissionDeniedError()), as the machine refuses to open it for writing; ReplaceFile renames
  /// a new file over it, as the machine does in a folder that may be written.
  void MakeReadOnly(const std::string& path);

  /// The bytes of the regular file at path; std::nullopt when there is none.
  std::optional<std::string> FileContent(const std::string& path) const;
  /// The number of ReadFile calls made for path.
  int ReadCount(const std::string& path) const;
  /// The number of ListFolder calls made for any path.
  int ListCount() const { return listCount_; }

  bool IsFolder(const std::string& path) override;
  bool IsRegularFile(const std::string& path) override;
  FolderListing ListFolder(const std::string& path) override;
  FileBytes ReadFile(const std::string& path, std::size_t maxBytes) override;
  std::optional<PathStatus> Status(const std::string& path) override;
  /// The fake has no symbolic links: path itself, without a "/" at its end.
  std::optional<std::string> WriteTarget(const std::string& path) override;
  FileResult<void> ReplaceFile(const std::string& path, std::string_view bytes) override;
  /// One process holds the fake, so the lock excludes nobody; reads and writes through it meet
  /// the failures injected for its path.
  FileLocking LockFile(const std::string& path, WhenMissing whenMissing) override;
  FileResult<void> CreateFolder(const std::string& path) override;
  /// "/tmp/" + prefix + a number, counting from 1.
  FileResult<std::string> CreateTemporaryFolder(std::string_view prefix) override;
  FileResult<void> RemoveFolder(const std::string& path) override;

 private:
  class FakeLockedFile;

  struct Node {
    EntryType type = EntryType::kOther;
    std::uint64_t identity = 0;  ///< a new one for each node and each replacement
    bool readOnly = false;
    std::string bytes;
    std::vector<std::string> children;  ///< names, in the order of adding (folders only)
  };
  struct ReadFailure {
    std::size_t afterBytes = 0;
    FileError error;
  };

  Node& AddNode(const std::string& path, EntryType type);
  void RemoveNode(const std::string& path);
  const Node* Find(const std::string& path) const;

  std::map<std::string, Node> nodes_;
  std::map<std::string, FileError> listingFailures_;
  std::map<std::string, ReadFailure> readFailures_;
  std::map<std::string, FileError> replaceFailures_;
  std::map<std::string, FileError> lockFailures_;
  mutable std::mutex readCountsMutex_;
  std::map<std::string, int> readCounts_;
  int listCount_ = 0;
  int temporaryFolders_ = 0;
  std::uint64_t nextIdentity_ = 1;
};

}  // namespace kanbelogen
