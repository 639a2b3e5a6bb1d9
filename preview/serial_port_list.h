#pragma once

#include <QComboBox>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <vector>

namespace kanbelogen {

/// The name of the board a USB device with these ids most likely is, or empty.
using BoardNamer = std::function<QString(quint16 vendorId, quint16 productId)>;

/// A serial port in a list to choose from, and the board on it (empty when unknown).
struct PortEntry {
  QString port;
  QString board;
};

/// Fills box, a drop-down whose entry may also be typed, with ports: each entry shows its port
/// and its board ("/dev/ttyACM0  Arduino Uno"), and stands for its port (ChosenPort). The text
/// shown stays.
void FillPortEntries(QComboBox& box, const std::vector<PortEntry>& ports);

/// The port box stands for: the port of the entry shown, else the text as typed, blanks around
/// it dropped.
QString ChosenPort(const QComboBox& box);

/// Shows port in box: its entry when listed, else as typed.
void ShowPortEntry(QComboBox& box, const QString& port);

/// The list of the serial ports the system has, to choose the robot's from: it follows ports
/// being plugged in and out (looked at every second), and a port's name or path may be typed
/// instead. Each port shows the board it most likely is, when the program has said how to name
/// them (SetBoardNamer). The port chosen or typed stays shown when the list changes under it.
class SerialPortList : public QComboBox {
  Q_OBJECT

 public:
  explicit SerialPortList(QWidget* parent = nullptr);

  /// How every port list of the program names the boards on USB ports: a program with the board
  /// side sets it once, before its windows open; without it the lists show ports alone.
  static void SetBoardNamer(BoardNamer namer);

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
