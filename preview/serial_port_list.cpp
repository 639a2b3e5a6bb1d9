#include "preview/serial_port_list.h"

#include <QSerialPortInfo>
#include <QSignalBlocker>

#include "preview/editable_choice.h"

namespace kanbelogen {

SerialPortList::SerialPortList(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setMinimumWidth(170);
  Refresh();
  connect(&refresh_, &QTimer::timeout, this, &SerialPortList::Refresh);
  refresh_.start(kRefreshMs);
}

void SerialPortList::Refresh() {
  const QString typed = currentText();
  QStringList found;
  for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) {
    found.append(port.systemLocation());
  }
  found.sort();
  QStringList listed;
  for (int i = 0; i < count(); ++i) listed.append(itemText(i));
  if (listed == found) return;
  const QSignalBlocker blocker(this);
  clear();
  addItems(found);
  ShowInEditableList(*this, typed);
}

void SerialPortList::ShowPort(const QString& port) {
  ShowInEditableList(*this, port);
}

QString SerialPortList::Port() const {
  return currentText().trimmed();
}

}  // namespace kanbelogen
