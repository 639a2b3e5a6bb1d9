/*
 * Keeps a tree of files and folders in one ordered map from full path to node, where each folder
 * node also lists the names of its children in order of adding. Paths are normalized before they
 * serve as keys, so different spellings of a path meet the same node and the same injected
 * failure. AddNode and RemoveNode keep the map and the child lists in step, and the other
 * operations build on them. Injected failures sit in separate maps by path, which the operations
 * consult themselves. A lock object works on the same nodes through a reference to its file
 * system, which therefore has to outlive it.
 */
#include "robot/fake_file_system.h"

#include <algorithm>
#include <utility>

namespace kanbelogen {
namespace {

// "/a/b/" and "/a/b" name the same entry; the root stays "/". On Windows a "\\" separates names
// too, as the paths that the code under test joins spell it there.
std::string Normalized(const std::string& path) {
  std::string result = path;
#ifdef _WIN32
  std::replace(result.begin(), result.end(), '\\', '/');
#endif
  while (result.size() > 1 && result.back() == '/') result.pop_back();
  return result;
}

// Cuts at the last slash, so "/a/b" gives "/a". "/a" and "/" both give "/", and so repeated calls
// end at the root, which AddNode and CreateFolder need to stop.
std::string ParentOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0) return "/";
  return path.substr(0, slash);
}

// Expects a normalized path, since "/a/" would give an empty name.
std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The root is a case of its own because joining with another slash would give "//a" instead of the
// key "/a".
std::string ChildPath(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

}  // namespace

// A lock on a fake file: reads and writes go to the node at path, through the fake's failures.
class FakeFileSystem::FakeLockedFile final : public LockedFile {
 public:
  FakeLockedFile(FakeFileSystem& files, std::string path, bool created)
      : files_(files), path_(std::move(path)), created_(created) {}
  ~FakeLockedFile() override {
    // A file that LockFile created only for this lock disappears again unless a Write succeeded. A
    // Write that met an injected failure leaves written_ false, so the file goes then too.
    if (created_ && !written_) files_.RemoveNode(path_);
  }
  // Goes through ReadFile, so a read under the lock adds to ReadCount and meets the failures of
  // FailReading.
  FileBytes Read(std::size_t maxBytes) override { return files_.ReadFile(path_, maxBytes); }
  FileResult<void> Write(std::string_view bytes) override {
    // One successful write per lock. A failed one does not count, so it may be tried again.
    if (written_) return InvalidArgumentError();
    if (const auto failure = files_.replaceFailures_.find(path_);
        failure != files_.replaceFailures_.end()) {
      return failure->second;
    }
    // Changes the node in place and so keeps its identity, whereas ReplaceFile gives the file a
    // new one.
    files_.nodes_.at(path_).bytes = std::string(bytes);
    written_ = true;
    return {};
  }

 private:
  FakeFileSystem& files_;
  std::string path_;
  bool created_;
  bool written_ = false;
};

FakeFileSystem::FakeFileSystem() {
  // AddNode ends its recursion at this node, and RemoveNode looks it up as the parent of top-level
  // entries. Its identity stays 0, while nextIdentity_ starts at 1, so no added node shares it.
  nodes_["/"].type = EntryType::kFolder;
}

// Expects a normalized path and does nothing when it has no node. The name must leave the parent's
// list as well, because ListFolder looks up each listed child with at(), which throws for a
// missing key.
void FakeFileSystem::RemoveNode(const std::string& path) {
  if (nodes_.erase(path) == 0) return;
  auto& children = nodes_.at(ParentOf(path)).children;
  children.erase(std::remove(children.begin(), children.end(), NameOf(path)), children.end());
}

void FakeFileSystem::AddFolder(const std::string& path) {
  AddNode(path, EntryType::kFolder);
}

void FakeFileSystem::AddFile(const std::string& path, std::string bytes) {
  AddNode(path, EntryType::kRegularFile).bytes = std::move(bytes);
}

void FakeFileSystem::AddOther(const std::string& path) {
  AddNode(path, EntryType::kOther);
}

void FakeFileSystem::RemoveFile(const std::string& path) {
  RemoveNode(Normalized(path));
}

// Works upwards by recursion: adding "/a/b" first makes sure of "/a", and that of "/". A file or
// other entry found in the place of a parent becomes a folder. References into a std::map survive
// insertions, so parentNode stays valid while the new node is added.
FakeFileSystem::Node& FakeFileSystem::AddNode(const std::string& rawPath, EntryType type) {
  const std::string path = Normalized(rawPath);
  if (path.empty() || path == "/") return nodes_["/"];
  const std::string parent = ParentOf(path);
  Node& parentNode = AddNode(parent, EntryType::kFolder);
  parentNode.type = EntryType::kFolder;
  const std::string name = NameOf(path);
  auto& children = parentNode.children;
  // Adding a path again keeps its first position in the listing and does not list it twice.
  if (std::find(children.begin(), children.end(), name) == children.end()) {
    children.push_back(name);
  }
  auto [it, added] = nodes_.try_emplace(path);
  if (added || it->second.type != EntryType::kFolder || type != EntryType::kFolder) {
    // A node that is new or changes its type gets a fresh identity. Adding a file over a file
    // keeps the old one.
    if (added || it->second.type != type) it->second.identity = nextIdentity_++;
    it->second.type = type;
  }
  return it->second;
}

// Normalizes the path itself, so callers may pass either form. The pointer holds until that node
// is erased, as adding other nodes does not move it.
const FakeFileSystem::Node* FakeFileSystem::Find(const std::string& path) const {
  if (path.empty()) return nullptr;
  const auto it = nodes_.find(Normalized(path));
  return it == nodes_.end() ? nullptr : &it->second;
}

void FakeFileSystem::FailListing(const std::string& path, FileError error) {
  // Failures are stored by path, apart from the nodes: they can be set before the entry exists,
  // and they stay in force for every later call.
  listingFailures_[Normalized(path)] = std::move(error);
}

void FakeFileSystem::FailReading(const std::string& path, std::size_t afterBytes, FileError error) {
  readFailures_[Normalized(path)] = {afterBytes, std::move(error)};
}

void FakeFileSystem::FailReplacing(const std::string& path, FileError error) {
  replaceFailures_[Normalized(path)] = std::move(error);
}

void FakeFileSystem::FailLocking(const std::string& path, FileError error) {
  lockFailures_[Normalized(path)] = std::move(error);
}

void FakeFileSystem::MakeReadOnly(const std::string& path) {
  // The flag lives in the node, so the file must have been added before; at() throws otherwise.
  nodes_.at(Normalized(path)).readOnly = true;
}

std::optional<std::string> FakeFileSystem::FileContent(const std::string& path) const {
  const Node* node = Find(path);
  if (node == nullptr || node->type != EntryType::kRegularFile) return std::nullopt;
  return node->bytes;
}

int FakeFileSystem::ReadCount(const std::string& path) const {
  const std::lock_guard<std::mutex> lock(readCountsMutex_);
  const auto it = readCounts_.find(Normalized(path));
  return it == readCounts_.end() ? 0 : it->second;
}

bool FakeFileSystem::IsFolder(const std::string& path) {
  const Node* node = Find(path);
  return node != nullptr && node->type == EntryType::kFolder;
}

bool FakeFileSystem::IsRegularFile(const std::string& path) {
  const Node* node = Find(path);
  return node != nullptr && node->type == EntryType::kRegularFile;
}

FolderListing FakeFileSystem::ListFolder(const std::string& rawPath) {
  ++listCount_;
  FolderListing listing;
  const Node* folder = Find(rawPath);
  if (folder == nullptr || folder->type != EntryType::kFolder) {
    listing.error = PathNotFoundError();
    return listing;
  }
  const std::string path = Normalized(rawPath);
  listing.entries.reserve(folder->children.size());
  for (const std::string& name : folder->children) {
    const std::string childPath = ChildPath(path, name);
    listing.entries.push_back({name, childPath, nodes_.at(childPath).type});
  }
  // Looked up after the entries are filled in, so that an injected failure returns both the
  // entries and the error. A path that is no folder has already returned its own error above.
  if (const auto failure = listingFailures_.find(path); failure != listingFailures_.end()) {
    listing.error = failure->second;
  }
  return listing;
}

FileBytes FakeFileSystem::ReadFile(const std::string& rawPath, std::size_t maxBytes) {
  const std::string path = Normalized(rawPath);
  {
    const std::lock_guard<std::mutex> lock(readCountsMutex_);
    // Counted before any check, so reads that fail are included. The lock covers only the counter
    // map.
    ++readCounts_[path];
  }
  FileBytes result;
  const Node* node = Find(path);
  if (node == nullptr) {
    // A missing file in a known folder differs from a path whose folder is missing too.
    result.error = Find(ParentOf(path)) ? FileNotFoundError() : PathNotFoundError();
    return result;
  }
  if (node->type != EntryType::kRegularFile) {
    result.error = InvalidPathError();
    return result;
  }
  const auto failure = readFailures_.find(path);
  // The failure is met only when the caller asks for more than afterBytes. With afterBytes 4, a
  // limit of 100 gives four bytes and the error, while a limit of 4 or 3 reads normally.
  if (failure != readFailures_.end() && failure->second.afterBytes < maxBytes) {
    result.bytes = node->bytes.substr(0, failure->second.afterBytes);
    result.error = failure->second.error;
    result.identity = FileIdentity{0, node->identity};
    return result;
  }
  result.bytes = node->bytes.substr(0, maxBytes);
  // A file of exactly maxBytes bytes counts as complete.
  result.truncated = node->bytes.size() > maxBytes;
  result.identity = FileIdentity{0, node->identity};
  return result;
}

std::optional<PathStatus> FakeFileSystem::Status(const std::string& path) {
  const Node* node = Find(path);
  if (node == nullptr) return std::nullopt;
  return PathStatus{node->type, FileIdentity{0, node->identity}, !node->readOnly};
}

std::optional<std::string> FakeFileSystem::WriteTarget(const std::string& path) {
  return Normalized(path);
}

FileResult<void> FakeFileSystem::ReplaceFile(const std::string& rawPath, std::string_view bytes) {
  const std::string path = Normalized(rawPath);
  // Comes before the other checks and before any change, so the old content survives and the
  // injected error wins.
  if (const auto failure = replaceFailures_.find(path); failure != replaceFailures_.end()) {
    return failure->second;
  }
  if (path.empty() || path == "/") return PathNotFoundError();
  const Node* parent = Find(ParentOf(path));
  if (parent == nullptr || parent->type != EntryType::kFolder) return PathNotFoundError();
  const Node* existing = Find(path);
  if (existing != nullptr && existing->type != EntryType::kRegularFile) return InvalidPathError();
  // AddFile would create missing folders, hence the parent check above. It also keeps the identity
  // of an existing file, so a new one has to be drawn afterwards.
  AddFile(path, std::string(bytes));
  nodes_.at(path).identity = nextIdentity_++;  // a new file renamed over the old one
  return {};
}

FileLocking FakeFileSystem::LockFile(const std::string& rawPath, WhenMissing whenMissing) {
  const std::string path = Normalized(rawPath);
  if (const auto failure = lockFailures_.find(path); failure != lockFailures_.end()) {
    return failure->second;
  }
  const Node* existing = Find(path);
  const Node* parent = Find(ParentOf(path));
  if (existing != nullptr && existing->type != EntryType::kRegularFile) return InvalidPathError();
  // The empty path needs its own test, since ParentOf gives the root for it and the parent check
  // would pass.
  if (path.empty() || path == "/" || parent == nullptr || parent->type != EntryType::kFolder) {
    return PathNotFoundError();
  }
  if (existing == nullptr && whenMissing == WhenMissing::kFail) return FileNotFoundError();
  if (existing != nullptr && existing->readOnly) return PermissionDeniedError();
  const bool created = existing == nullptr;
  // The empty file is visible as soon as the lock is taken; created tells the lock to remove it if
  // nothing gets written.
  if (created) AddFile(path, "");
  return FileLocking(std::make_unique<FakeLockedFile>(*this, path, created));
}

FileResult<void> FakeFileSystem::CreateFolder(const std::string& rawPath) {
  const std::string path = Normalized(rawPath);
  if (path.empty()) return PathNotFoundError();
  // Checks the path and everything above it before adding, because AddNode would turn a file on
  // the way into a folder. Missing levels are passed over and created by AddFolder.
  for (std::string above = path;; above = ParentOf(above)) {
    const Node* node = Find(above);
    if (node != nullptr && node->type != EntryType::kFolder) return InvalidPathError();
    if (above == "/") break;
  }
  AddFolder(path);
  return {};
}

FileResult<std::string> FakeFileSystem::CreateTemporaryFolder(std::string_view prefix) {
  std::string path;
  do {
    // The counter is shared by all prefixes and does not go back, and numbers whose path is
    // already taken are skipped.
    path = "/tmp/" + std::string(prefix) + std::to_string(++temporaryFolders_);
  } while (Find(path) != nullptr);
  AddFolder(path);
  return path;
}

FileResult<void> FakeFileSystem::RemoveFolder(const std::string& rawPath) {
  const std::string path = Normalized(rawPath);
  if (path.empty() || path == "/") return InvalidPathError();
  const std::string below = path + "/";
  // The map is sorted, so all keys that start with "/a/" lie next to each other, and the slash
  // keeps "/ab" out. Their child lists vanish with them, so only the folder's own name must be
  // taken from its parent, which RemoveNode does. A missing folder counts as success.
  for (auto it = nodes_.lower_bound(below); it != nodes_.end() && it->first.starts_with(below);) {
    it = nodes_.erase(it);
  }
  RemoveNode(path);
  return {};
}

}  // namespace kanbelogen
