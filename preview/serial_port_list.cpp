/*
 * Keeps an editable drop-down in step with the serial ports of the computer, while the user may be
 * choosing or typing in it. A timer looks the ports up again and rebuilds the entries only when
 * they differ. Each entry shows the port with its board's name and holds the bare port as data,
 * which is what callers get back.
 */
#include "preview/serial_port_list.h"

#include <QSerialPortInfo>
#include <QSignalBlocker>
#include <algorithm>

#include "preview/editable_choice.h"

namespace kanbelogen {
namespace {

// One namer shared by all lists; until one is set, entries show the port alone.
BoardNamer& Namer() {
  static BoardNamer namer;
  return namer;
}

QString EntryText(const PortEntry& entry) {
  return entry.board.isEmpty() ? entry.port : entry.port + QStringLiteral("  ") + entry.board;
}

}  // namespace

void FillPortEntries(QComboBox& box, const std::vector<PortEntry>& ports) {
  const QString shown = box.currentText();
  const QString port = ChosenPort(box);
  // Text and port are read before clear() empties the box; the blocker keeps the rebuild from
  // looking like a choice by the user.
  const QSignalBlocker blocker(&box);
  box.clear();
  for (const PortEntry& entry : ports) box.addItem(EntryText(entry), entry.port);
  // The port shown before, with its board now if it has one.
  const int at = box.findData(port);
  if (at >= 0 && !port.isEmpty()) {
    box.setCurrentIndex(at);
  } else {
    ShowInEditableList(box, shown);
  }
}

QString ChosenPort(const QComboBox& box) {
  const int at = box.currentIndex();
  // Text that differs from the current entry was typed, so it counts as the port itself, without
  // surrounding spaces.
  if (at >= 0 && box.currentText() == box.itemText(at)) return box.itemData(at).toString();
  return box.currentText().trimmed();
}

void ShowPortEntry(QComboBox& box, const QString& port) {
  const int at = box.findData(port);
  if (at >= 0) {
    box.setCurrentIndex(at);
    box.setEditText(box.itemText(at));
  } else {
    ShowInEditableList(box, port);
  }
}

SerialPortList::SerialPortList(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setMinimumWidth(170);
  Refresh();
  connect(&refresh_, &QTimer::timeout, this, &SerialPortList::Refresh);
  refresh_.start(kRefreshMs);
}

void SerialPortList::SetBoardNamer(BoardNamer namer) {
  Namer() = std::move(namer);
}

void SerialPortList::Refresh() {
  std::vector<PortEntry> found;
  for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) {
    PortEntry entry{port.systemLocation(), {}};
    if (Namer() && port.hasVendorIdentifier() && port.hasProductIdentifier()) {
      entry.board = Namer()(port.vendorIdentifier(), port.productIdentifier());
    }
    found.push_back(std::move(entry));
  }
  // Sorted, so that a change in the order reported doesn't count as a difference below.
  std::sort(found.begin(), found.end(),
            [](const PortEntry& a, const PortEntry& b) { return a.port < b.port; });
  bool same = static_cast<int>(found.size()) == count();
  for (int i = 0; same && i < count(); ++i) {
    // Comparing the text too catches a board name that changed on the same port.
    same = itemData(i).toString() == found[static_cast<std::size_t>(i)].port &&
           itemText(i) == EntryText(found[static_cast<std::size_t>(i)]);
  }
  if (!same) FillPortEntries(*this, found);
}

void SerialPortList::ShowPort(const QString& port) {
  ShowPortEntry(*this, port);
}

QString SerialPortList::Port() const {
  return ChosenPort(*this);
}

}  // namespace kanbelogen
