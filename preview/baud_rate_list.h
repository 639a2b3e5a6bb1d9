#pragma once

#include <QComboBox>
#include <QString>
#include <cstdint>
#include <optional>

namespace kanbelogen {

/// The baud rate to open a serial port at: a drop-down of the usual rates (9600 to 115200) in
/// which another rate may be typed, as the robot's controller needs.
class BaudRateList : public QComboBox {
  Q_OBJECT

 public:
  explicit BaudRateList(QWidget* parent = nullptr);

  /// Shows rate: its entry when listed, else as typed.
  void ShowRate(const QString& rate);
  /// The rate shown or typed, blanks around it dropped; none unless it is a whole number from 1
  /// to 4294967295.
  std::optional<uint32_t> Rate() const;
};

}  // namespace kanbelogen
