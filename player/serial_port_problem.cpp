/*
 * Turns Qt's serial port errors into a few kinds of problem, and those into Japanese sentences for
 * the user. For a port that did not open, UserMayOpen asks the system about access rights,
 * OpenProblem takes that answer together with Qt's error, and SerialPortProblemMessage words the
 * result. No state is kept between calls.
 */
#include "player/serial_port_problem.h"

#ifndef _WIN32
#include <unistd.h>

#include <cerrno>
#endif

namespace kanbelogen {

std::string SerialPortProblemMessage(SerialPortProblem problem, const std::string& port,
                                     uint32_t baud) {
  const std::string name = "ポート " + port;
  switch (problem) {
    case SerialPortProblem::kNotFound:
      return name +
             " が見つかりません。ケーブルがつながっているか、ポートの名前が正しいか確かめてくださ"
             "い。";
    case SerialPortProblem::kBusy:
      return name +
             " はほかのプログラムが使っています。シリアルモニターなど、このポートを開いているプロ"
             "グラムを閉じてください。";
    case SerialPortProblem::kNoPermission:
      return name +
             " を開く権限がありません。ユーザーを dialout グループに加えて (sudo usermod -a -G "
             "dialout ユーザー名)、ログインし直してください。";
    case SerialPortProblem::kCannotOpen:
      return name + " を開けません。シリアルポートの名前か確かめてください。";
    case SerialPortProblem::kUnsupportedBaud:
      return name + " は通信速度 " + std::to_string(baud) + " に対応していません。";
    case SerialPortProblem::kVanished:
      return name +
             " との接続が切れました (ケーブルが抜けたか、機器の電源が切れました)。再生を止めまし"
             "た。";
    case SerialPortProblem::kConnectionLost:
      return name +
             " との接続が切れました (ケーブルが抜けたか、機器の電源が切れました)。切断しました。";
    case SerialPortProblem::kWriteTimeout:
      return name + " に書き込めません。再生を止めました。";
  }
  // Reached only by a value that is none of the enumerators. The switch has no default, so that a
  // compiler can warn when a new problem has no message.
  return name + " を使えません。";
}

bool SerialPortIsGone(QSerialPort::SerialPortError error) {
  // A TimeoutError is not among these, so a slow write is kept apart from a port that went away.
  return error == QSerialPort::ReadError || error == QSerialPort::WriteError ||
         error == QSerialPort::ResourceError || error == QSerialPort::NotOpenError;
}

SerialPortProblem OpenProblem(QSerialPort::SerialPortError error, bool userMayOpen) {
  switch (error) {
    case QSerialPort::DeviceNotFoundError:
      return SerialPortProblem::kNotFound;
    case QSerialPort::PermissionError:
      return userMayOpen ? SerialPortProblem::kBusy : SerialPortProblem::kNoPermission;
    default:
      return SerialPortProblem::kCannotOpen;
  }
}

bool UserMayOpen(const QString& name) {
#ifdef _WIN32
  // A COM port that refuses access is held by another program.
  (void)name;
  return true;
#else
  // "ttyUSB0" becomes "/dev/ttyUSB0"; a name that starts with a slash is taken as a path.
  const QString path = name.startsWith('/') ? name : QStringLiteral("/dev/") + name;
  if (::access(path.toLocal8Bit().constData(), R_OK | W_OK) == 0) return true;
  // Only a refusal (EACCES) gives false. A missing file sets ENOENT and gives true, which leaves
  // that case to the error Qt reports.
  return errno != EACCES;
#endif
}

}  // namespace kanbelogen
