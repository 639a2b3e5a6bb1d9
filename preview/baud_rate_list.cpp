/*
 * Fills an editable drop-down with the usual rates and reads the shown text back as a number, so
 * that a chosen and a typed rate take the same path.
 */
#include "preview/baud_rate_list.h"

#include "preview/editable_choice.h"

namespace kanbelogen {

BaudRateList::BaudRateList(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  for (const char* rate : {"9600", "19200", "38400", "57600", "115200"}) addItem(rate);
  setAccessibleName(QStringLiteral("通信速度"));
}

void BaudRateList::ShowRate(const QString& rate) {
  ShowInEditableList(*this, rate);
}

std::optional<uint32_t> BaudRateList::Rate() const {
  bool number = false;
  const uint rate = currentText().trimmed().toUInt(&number);
  // toUInt fails for a negative number, a fraction or a value over 4294967295; 0 parses well, so
  // it is refused here.
  if (!number || rate == 0) return std::nullopt;
  return rate;
}

}  // namespace kanbelogen
