#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "result/result.h"
#include "robot/file_system.h"

namespace kanbelogen {

/// The message when the output path names a folder.
inline constexpr std::string_view kOutputIsFolderMessage =
    "書き出し先はフォルダです。ファイルの名前を指定してください。";
/// The message when the output path names a device, a FIFO or a socket.
inline constexpr std::string_view kOutputIsNoFileMessage =
    "書き出し先はファイルではありません（デバイス、FIFO またはソケット）。";
/// The message when the output path names a file that the same command reads.
inline constexpr std::string_view kOutputIsInputMessage =
    "書き出し先は読み込むファイルと同じです。別の名前を指定してください。";
/// The start of the message when writing fails; the failure's description follows.
inline constexpr std::string_view kOutputFailedMessage = "書き出せませんでした。";

/// Why a file the program produces was not written; each kind's message is one of the texts above.
enum class OutputFailure {
  kFolder,     ///< kOutputIsFolderMessage
  kNotAFile,   ///< kOutputIsNoFileMessage
  kInput,      ///< kOutputIsInputMessage
  kNotWritten  ///< kOutputFailedMessage followed by the failure's ReasonText
};

/// Why path cannot take a file the program writes: a folder, a device, FIFO or socket, or one of
/// inputs; std::nullopt for a regular file or a new name.
std::optional<Failure<OutputFailure>> OutputTargetProblem(
    FileSystem& fileSystem, const std::string& path, const std::vector<FileIdentity>& inputs = {});

/// Writes bytes as the whole content of the file at path: the one way every command and window
/// of the program writes a file it produces (a chart, a sketch). A motion the user edits is saved
/// as the settings writer edits a file (SaveMotion), keeping the file's links and attributes.
///
/// - Writes only a regular file or a new name. A folder, device, FIFO or socket is refused and
///   left alone; a symbolic link is followed, and a dangling one gets the file it names.
/// - Never writes a file that the same command reads: inputs are the identities of those files
///   (FileBytes::identity, or the standard input's), compared with the target's identity, so a
///   hard link, a symbolic link or another spelling of an input's name is refused too.
/// - Writes a temporary file beside the target, flushes it to the disk and renames it over the
///   target, which keeps an existing file's mode (FileSystem::ReplaceFile). Readers of the file
///   see the old or the new content, never a part.
///
/// Succeeds when the file was written. Otherwise its failure carries a Japanese message for the
/// user, and the file system is as it was (no temporary file remains).
Result<void, OutputFailure> WriteOutputFile(FileSystem& fileSystem, const std::string& path,
                                            std::string_view bytes,
                                            const std::vector<FileIdentity>& inputs = {});

}  // namespace kanbelogen
