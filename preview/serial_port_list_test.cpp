#include "preview/serial_port_list.h"

#include <gtest/gtest.h>

#include <QComboBox>

namespace kanbelogen {
namespace {

// A port list shows each port's board and stands for the port alone; what is typed stands for
// itself.
TEST(PortEntries, ShowTheBoardAndStandForThePort) {
  QComboBox box;
  box.setEditable(true);
  FillPortEntries(box, {{"/dev/ttyACM0", "Arduino Uno"}, {"/dev/ttyUSB0", ""}});
  ASSERT_EQ(box.count(), 2);
  EXPECT_EQ(box.itemText(0), "/dev/ttyACM0  Arduino Uno");
  EXPECT_EQ(box.itemText(1), "/dev/ttyUSB0");

  ShowPortEntry(box, "/dev/ttyACM0");
  EXPECT_EQ(box.currentText(), "/dev/ttyACM0  Arduino Uno");
  EXPECT_EQ(ChosenPort(box), "/dev/ttyACM0");
  box.setCurrentIndex(1);
  EXPECT_EQ(ChosenPort(box), "/dev/ttyUSB0");
  box.setEditText(" /dev/ttyS3 ");
  EXPECT_EQ(ChosenPort(box), "/dev/ttyS3");
  ShowPortEntry(box, "COM7");
  EXPECT_EQ(box.currentIndex(), -1);
  EXPECT_EQ(ChosenPort(box), "COM7");

  // A port chosen stays chosen when the list changes, and takes the board it has now.
  ShowPortEntry(box, "/dev/ttyUSB0");
  FillPortEntries(box, {{"/dev/ttyACM0", "Arduino Uno"}, {"/dev/ttyUSB0", "Arduino Nano"}});
  EXPECT_EQ(box.currentText(), "/dev/ttyUSB0  Arduino Nano");
  EXPECT_EQ(ChosenPort(box), "/dev/ttyUSB0");
  // A port typed stays as typed.
  box.setEditText("/dev/ttyS3");
  FillPortEntries(box, {{"/dev/ttyACM0", ""}});
  EXPECT_EQ(box.currentText(), "/dev/ttyS3");
  EXPECT_EQ(ChosenPort(box), "/dev/ttyS3");
}

}  // namespace
}  // namespace kanbelogen
