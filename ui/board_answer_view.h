#pragma once

#include <QPlainTextEdit>
#include <QTimer>
#include <string_view>

#include "arduino/received_text.h"

namespace kanbelogen {

/// What the board answers on the robot's port (a library sketch names the motion it starts, says
/// done when it ends), read-only, line by line as it arrives: LF and CR LF end lines, and every
/// other control byte and every byte that is no UTF-8 shows as a visible escape, as `kanbelogen
/// monitor` shows them (ReceivedText). A character or CR cut off at the end of a piece waits for
/// the next piece, and shows as it stands after a tenth of a second without one. The view keeps
/// the last kKeptLines lines, each of at most kLongestLine characters (a longer one goes on in
/// the next line), so that it stays small when left open for hours.
class BoardAnswerView : public QPlainTextEdit {
 public:
  static constexpr int kKeptLines = 1000;
  static constexpr int kLongestLine = 1000;

  explicit BoardAnswerView(QWidget* parent = nullptr);

  /// Shows bytes the board sent, after those before them.
  void Take(std::string_view bytes);
  /// Shows what is held back of the last piece; the next bytes start afresh.
  void Flush();
  /// Empties the view (what is held back is dropped too).
  void Clear();

 private:
  void Append(const QString& text);

  ReceivedText received_;
  QTimer quiet_;
};

}  // namespace kanbelogen
