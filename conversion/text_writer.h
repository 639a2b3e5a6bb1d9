#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "conversion/conversion.h"

namespace kanbelogen {

/// Writes text straight onto the end of a string through a pointer: room is made a block at a
/// time (the string is lengthened and its new characters then overwritten), and Finish cuts the
/// string to what was written. Nothing else may change the string until then. With a sink, the
/// text written is handed to it whenever it reaches kSinkPiece characters and the string is
/// written again from its start: the sink gets the text in order, and the string holds the rest.
class TextWriter {
 public:
  static constexpr std::size_t kSinkPiece = std::size_t{64} << 10;

  explicit TextWriter(std::string& out, ResultTextSink* sink = nullptr)
      : out_(out), used_(out.size()), sink_(sink) {}

  /// Room for `count` characters after what is written; valid until the next call.
  char* Room(std::size_t count) {
    // Blocks small enough to be written while they are still in the cache.
    constexpr std::size_t kBlock = std::size_t{16} << 10;
    if (sink_ != nullptr && used_ >= kSinkPiece) {
      sink_->Take(std::string_view(out_.data(), used_));
      used_ = 0;
    }
    if (out_.size() - used_ < count) out_.resize(used_ + std::max(count, kBlock));
    return out_.data() + used_;
  }

  /// The characters up to `end`, inside the last Room, are written.
  void Written(const char* end) { used_ = static_cast<std::size_t>(end - out_.data()); }

  /// Cuts the string to what was written.
  void Finish() { out_.resize(used_); }

 private:
  std::string& out_;
  std::size_t used_;
  ResultTextSink* sink_;
};

/// Copies `text` to `at`; returns the end of the copy.
inline char* CopyText(char* at, std::string_view text) {
  std::memcpy(at, text.data(), text.size());
  return at + text.size();
}

}  // namespace kanbelogen
