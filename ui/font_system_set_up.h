#pragma once

#include <thread>

namespace kanbelogen {

/// Reads the platform font system's configuration on a thread of its own while the window
/// program starts the toolkit, so that the two overlap. Where the font system is fontconfig,
/// reading its configuration (some fifty XML files) is a large share of the window's start, and
/// the toolkit's first font lookup would otherwise do it on the main thread. Elsewhere this does
/// nothing. Construct it before the QApplication; call Wait before the first font is used.
class FontSystemSetUp {
 public:
  FontSystemSetUp();
  FontSystemSetUp(const FontSystemSetUp&) = delete;
  FontSystemSetUp& operator=(const FontSystemSetUp&) = delete;
  /// Waits for the set-up, as Wait does.
  ~FontSystemSetUp() = default;

  /// Returns once the configuration has been read; at once when it already has.
  void Wait();

 private:
  std::jthread reading_;
};

}  // namespace kanbelogen
