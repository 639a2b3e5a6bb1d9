#pragma once

#include <QComboBox>
#include <QStringList>
#include <QTimer>

namespace kanbelogen {

/// The list of the serial ports the system has, to choose the robot's from: it follows ports
/// being plugged in and out (looked at every second), and a port's name or path may be typed
/// instead. The port chosen or typed stays shown when the list changes under it.
class SerialPortList : public QComboBox {
  Q_OBJECT

 public:
  explicit SerialPortList(QWidget* parent = nullptr);

  /// Lists the ports the system has now (their paths, sorted); the text shown stays.
  void Refresh();
  /// Shows port: its entry when listed, else as typed.
  void ShowPort(const QString& port);
  /// The port chosen or typed, blanks around it dropped.
  QString Port() const;

  /// How often the list looks for ports that came or went.
  static constexpr int kRefreshMs = 1000;

 private:
  QTimer refresh_;
};

}  // namespace kanbelogen
