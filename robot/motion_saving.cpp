/*
 * Turns the motion box's text and the stored rest of a file into bytes, writes them at a target if
 * nothing speaks against it, and finds the saved file's place in the motion list. SaveMotion
 * composes first, then checks the target, and only then locks and writes, so most refusals come
 * before a lock is taken. A refusal travels back as a Failure whose kind tells the caller which
 * question to ask or message to show. The origin returned on success has to go into the next save,
 * because its rest and state describe the file as just written.
 */
#include "robot/motion_saving.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "robot/file_path.h"
#include "robot/motion_loading.h"
#include "robot/output_file.h"

namespace kanbelogen {
namespace {

// The two UTF-8 kinds count as one because they differ only in the mark at the head of the file,
// which the rest does not hold.
bool IsUtf8(TextEncoding encoding) {
  return encoding != TextEncoding::kShiftJis;
}

/// The line ends (CR LF, LF or CR) in text before offset.
std::size_t LineEndsBefore(std::string_view text, std::size_t offset) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < offset; ++at) {
    // A CR directly before an LF is skipped and the LF counted, so CR LF is one line end. In
    // "a\nb\rc\r\n" the ends counted are at 1, 3 and 6, which makes three.
    if (text[at] == '\n' || (text[at] == '\r' && (at + 1 >= text.size() || text[at + 1] != '\n'))) {
      ++count;
    }
  }
  return count;
}

// Joins the payload bits of one UTF-8 character, whose size alone picks the case; the bytes are
// taken as well formed. For C3 A9, 0xC3 & 0x1F is 3, shifted by 6 it is 0xC0, and with 0x29 it
// gives 0xE9. An empty character gives 0.
char32_t CodePointOf(std::string_view character) {
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(character[at]); };
  switch (character.size()) {
    case 2:
      return (char32_t{byte(0)} & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3:
      return (char32_t{byte(0)} & 0x0F) << 12 | (char32_t{byte(1)} & 0x3F) << 6 | (byte(2) & 0x3F);
    case 4:
      return (char32_t{byte(0)} & 0x07) << 18 | (char32_t{byte(1)} & 0x3F) << 12 |
             (char32_t{byte(2)} & 0x3F) << 6 | (byte(3) & 0x3F);
    default:
      return character.empty() ? 0 : byte(0);
  }
}

/// The character of text at offset, which FindUnencodableCharacter gave, on the line that comes
/// firstLine lines after the start of text.
UnencodableCharacter CharacterAt(std::string_view text, std::size_t offset, std::size_t firstLine) {
  // The length is asked for in UTF-8 whatever the save's encoding, since both callers pass UTF-8:
  // the box's lines or the decoded rest.
  const std::size_t length = CharacterLength(text.substr(offset), TextEncoding::kUtf8);
  const std::string character(text.substr(offset, length));
  return {character, CodePointOf(character), firstLine + LineEndsBefore(text, offset)};
}

}  // namespace

ComposedMotionFile ComposeMotionFile(std::string_view text, std::string_view rest,
                                     TextEncoding restEncoding, TextEncoding encoding) {
  ComposedMotionFile composed;
  // Ending the last line too keeps the rest from running into it: "0+1" before a rest becomes
  // "0+1\r\n".
  const std::string lines = WithCrLfLineEnds(text);
  if (const auto offset = FindUnencodableCharacter(lines, encoding)) {
    composed.unencodable = CharacterAt(lines, *offset, 0);
    return composed;
  }
  composed.rest = std::string(rest);
  // A rest of the same kind skips decoding, so its bytes and its own line ends stay exactly as
  // they were.
  if (!rest.empty() && IsUtf8(restEncoding) != IsUtf8(encoding)) {
    const std::string decoded = DecodeBytes(rest, restEncoding);
    if (const auto offset = FindUnencodableCharacter(decoded, encoding)) {
      composed.unencodable = CharacterAt(decoded, *offset, LineEndsBefore(lines, lines.size()));
      // The rest was filled in above; a refused result must not carry it.
      composed.rest.clear();
      return composed;
    }
    // The byte-order mark may stand only at the head of the file, where encoding the box's lines
    // puts it, so the rest is encoded as plain UTF-8.
    composed.rest = EncodeFileText(decoded, IsUtf8(encoding) ? TextEncoding::kUtf8 : encoding);
  }
  composed.bytes = EncodeFileText(lines, encoding) + composed.rest;
  return composed;
}

std::string ChangedOnDiskMessage(const std::string& fileName) {
  return "「" + fileName + "」は他のプログラムで変更されています。";
}

std::string AnotherFileMessage(const std::string& fileName) {
  return "「" + fileName + "」は読み込んだときと別のファイルを指しているため、保存しませんでした。";
}

std::string ReadOnlyMessage(const std::string& fileName) {
  return "「" + fileName +
         "」は読み取り専用のため、上書きできません。\r\n名前を付けて保存しますか？";
}

namespace {

Failure<MotionSaveFailure> Refused(MotionSaveFailure kind, std::string message) {
  return {kind, std::move(message)};
}

// Puts the common opening before a bare reason; a message that is already complete must not pass
// through here.
Failure<MotionSaveFailure> NotWritten(std::string_view reason) {
  return {MotionSaveFailure::kNotWritten, std::string(kOutputFailedMessage) + std::string(reason)};
}

// True when the file under the lock holds what origin's state says it held.
bool StillAsLoaded(const MotionFileState& state, const FileBytes& now) {
  // Without an earlier file, the whole content or an identity there is nothing to prove sameness
  // with, so the file counts as changed.
  if (!state.existed || now.truncated || !now.identity) return false;
  // The identity catches a file replaced by another with the same bytes; the hash, the costliest
  // test, is computed only when identity and size agree.
  return *now.identity == state.identity && now.bytes.size() == state.size &&
         ContentHash(now.bytes) == state.contentHash;
}

// Writes bytes at target under its lock; for a save back to the file it came from, only while it
// still is what state says (or the user agreed to overwrite it). std::nullopt once written.
std::optional<Failure<MotionSaveFailure>> WriteLocked(FileSystem& fileSystem,
                                                      const std::string& target,
                                                      std::string_view bytes,
                                                      const MotionFileState* state, bool existed) {
  const FileLocking locking = fileSystem.LockFile(target, WhenMissing::kCreate);
  if (!locking) return NotWritten(ReasonText(locking.failure()));
  LockedFile& file = **locking;
  // Comparing after the lock is taken ties the answer to the content about to be overwritten. A
  // null state means no comparison is wanted; when existed is false, the file just made by kCreate
  // must not be mistaken for a change.
  if (state != nullptr && existed) {
    const FileBytes now = file.Read(kSavedMotionByteLimit);
    if (now.error) return NotWritten(ReasonText(*now.error));
    if (!StillAsLoaded(*state, now)) {
      return Refused(MotionSaveFailure::kChangedOnDisk,
                     ChangedOnDiskMessage(ShownFileName(target)));
    }
  }
  if (const FileResult<void> written = file.Write(bytes); !written) {
    return NotWritten(ReasonText(written.failure()));
  }
  return std::nullopt;
}

}  // namespace

Result<MotionOrigin, MotionSaveFailure> SaveMotion(FileSystem& fileSystem,
                                                   const MotionOrigin& origin,
                                                   const std::string& target, std::string_view text,
                                                   const MotionSaveChoices& choices) {
  try {
    // This holds for any target, since a copy under another name would lack the unknown lines as
    // well.
    if (origin.restUnknown) return NotWritten(*origin.restUnknown);
    const TextEncoding encoding = choices.encoding.value_or(origin.encoding);
    ComposedMotionFile composed = ComposeMotionFile(text, origin.rest, origin.encoding, encoding);
    if (composed.unencodable) {
      return Refused(MotionSaveFailure::kUnencodable,
                     UnencodableCharacterQuestion(*composed.unencodable, encoding));
    }
    if (auto problem = OutputTargetProblem(fileSystem, target)) {
      return Failure<MotionSaveFailure>{MotionSaveFailure::kNotWritten,
                                        std::move(problem->message)};
    }
    const std::string name = ShownFileName(target);
    const std::optional<std::string> writeTarget = fileSystem.WriteTarget(target);
    const bool backToOrigin = !origin.path.empty() && SamePath(origin.path, target);
    // An unknown write target is an empty optional, which differs from any string, so it is
    // refused here too.
    if (backToOrigin && writeTarget != origin.state.writeTarget) {
      return Refused(MotionSaveFailure::kAnotherFile, AnotherFileMessage(name));
    }
    const std::optional<PathStatus> status = fileSystem.Status(target);
    if (status && !status->writable) {
      return Refused(MotionSaveFailure::kReadOnly, ReadOnlyMessage(name));
    }
    // A file that another program created where none was is a change too; one it deleted is not
    // there to lose anything.
    const bool checked = backToOrigin && !choices.overwriteChanges;
    // Answers before the lock is taken, and so before anything is touched.
    if (checked && status && !origin.state.existed) {
      return Refused(MotionSaveFailure::kChangedOnDisk, ChangedOnDiskMessage(name));
    }
    if (auto failure = WriteLocked(fileSystem, target, composed.bytes,
                                   checked ? &origin.state : nullptr, status.has_value())) {
      return *failure;
    }

    MotionOrigin saved;
    saved.path = target;
    saved.encoding = encoding;
    // The rest is already in the new encoding, matching saved.encoding, so the next save can
    // append it unchanged.
    saved.rest = std::move(composed.rest);
    saved.state.writeTarget = writeTarget.value_or(target);
    saved.state.existed = true;
    // Looked up after the write, which may have put a new file with a new identity at the path.
    if (const std::optional<PathStatus> now = fileSystem.Status(target)) {
      saved.state.identity = now->identity;
    }
    // Size and hash come from the bytes written rather than from reading the file back, so that a
    // change made right after the write still shows at the next save.
    saved.state.size = composed.bytes.size();
    saved.state.contentHash = ContentHash(composed.bytes);
    return saved;
  } catch (...) {
    return NotWritten(DeviceIoError().message);
  }
}

SavedMotionListing ListSavedMotion(std::vector<MotionEntry> motions, const std::string& folder,
                                   const std::string& savedPath) {
  SavedMotionListing listing;
  const auto listed = std::find_if(motions.begin(), motions.end(), [&](const MotionEntry& entry) {
    return SamePath(entry.path, savedPath);
  });
  if (listed != motions.end()) {
    // The index has to be taken before motions is moved from.
    listing.position = static_cast<int>(listed - motions.begin());
    listing.motions = std::move(motions);
    return listing;
  }
  const std::string name = ShownFileName(savedPath);
  if (folder.empty() || !SamePath(FolderOf(savedPath), folder) || !IsMotionFileName(name)) {
    listing.motions = std::move(motions);
    return listing;
  }
  std::vector<FolderEntry> entries;
  entries.reserve(motions.size() + 1);
  for (MotionEntry& entry : motions) {
    entries.push_back({std::move(entry.name), std::move(entry.path), EntryType::kRegularFile});
  }
  entries.push_back({name, savedPath, EntryType::kRegularFile});
  for (FolderEntry& entry : FilesInIntakeOrder(entries)) {
    // The count of entries already placed is the index of the one about to be added. Plain
    // equality is enough, as the new entry carries savedPath itself and an equal path would have
    // been found above.
    if (entry.path == savedPath) listing.position = static_cast<int>(listing.motions.size());
    listing.motions.push_back({std::move(entry.name), std::move(entry.path)});
  }
  return listing;
}

std::string UnencodableCharacterQuestion(const UnencodableCharacter& character,
                                         TextEncoding encoding) {
  // Room for "U+", eight hexadecimal digits and the terminator; %04X pads 0xE9 to U+00E9 and
  // leaves 0x1F600 at five digits.
  char codePoint[16];
  std::snprintf(codePoint, sizeof codePoint, "U+%04X", static_cast<unsigned>(character.codePoint));
  const char* encodingName = encoding == TextEncoding::kShiftJis ? "Shift-JIS" : "UTF-8";
  return std::to_string(character.lineIndex) + "行目の文字「" + character.character + "」（" +
         codePoint + "）は " + encodingName + " では保存できません。\r\nUTF-8 で保存しますか？";
}

}  // namespace kanbelogen
