#pragma once

#include <QSerialPort>
#include <QString>
#include <cstdint>
#include <string>

namespace kanbelogen {

/// What can go wrong with a serial port while a motion is played on it.
enum class SerialPortProblem {
  kNotFound,         ///< no such port
  kBusy,             ///< another program has it open
  kNoPermission,     ///< the user may not open it (on Linux: not in the dialout group)
  kCannotOpen,       ///< it opens as no serial port
  kUnsupportedBaud,  ///< the port refuses the baud rate
  kVanished,         ///< it went away while playing (unplugged, switched off)
  kConnectionLost,   ///< it went away while the robot window was connected to it
  kWriteTimeout,     ///< a frame did not go out in time
};

/// The Japanese message for problem on port (as the user named it) at baud.
std::string SerialPortProblemMessage(SerialPortProblem problem, const std::string& port,
                                     uint32_t baud);

/// True when error means that the port went away (unplugged, switched off) or was closed.
bool SerialPortIsGone(QSerialPort::SerialPortError error);

/// The problem of a port that did not open with error. Qt reports a port that another program
/// holds and one the user may not open alike, as a PermissionError; userMayOpen tells them apart.
SerialPortProblem OpenProblem(QSerialPort::SerialPortError error, bool userMayOpen);

/// True when the user may read and write the device file of the port called name ("ttyUSB0" or
/// a path); also true when the file does not exist, and on systems without such files.
bool UserMayOpen(const QString& name);

}  // namespace kanbelogen
