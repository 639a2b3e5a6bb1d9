/*
 * Checks the 1200 baud touch on a pseudo-terminal, so that no board is needed, and the port list
 * on whatever the machine has.
 */
#include "system/serial_ports.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace kanbelogen {
namespace {

TEST(TouchAt1200Baud, LeavesThePortAt1200Baud) {
  const int controller = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(controller, 0);
  ASSERT_EQ(grantpt(controller), 0);
  ASSERT_EQ(unlockpt(controller), 0);
  // The path of the terminal's other side, which TouchAt1200Baud opens like a real port.
  const std::string port = ptsname(controller);
  termios before{};
  ASSERT_EQ(tcgetattr(controller, &before), 0);
  // The speed must differ beforehand, or the check after the touch would prove nothing.
  ASSERT_NE(cfgetospeed(&before), B1200);

  EXPECT_TRUE(TouchAt1200Baud(port));
  // A pseudo-terminal keeps its settings while its controlling side stays open.
  termios after{};
  ASSERT_EQ(tcgetattr(controller, &after), 0);
  EXPECT_EQ(cfgetospeed(&after), B1200);
  close(controller);
}

TEST(TouchAt1200Baud, SaysWhyAPortCannotBeOpened) {
  const auto touched = TouchAt1200Baud("/dev/ttyACM-none");
  ASSERT_FALSE(touched);
  EXPECT_EQ(touched.failure(),
            (ToolFailure{FailureKind::kUploadError,
                         "cannot open port /dev/ttyACM-none: No such file or directory"}));
}

TEST(ListSerialPorts, ListsOnlyUsbSerialPortsInNameOrder) {
  const std::vector<std::string> ports = ListSerialPorts();
  EXPECT_TRUE(std::is_sorted(ports.begin(), ports.end()));
  // On a machine without such ports the list is empty and the test passes without checking a name.
  for (const std::string& port : ports) {
    EXPECT_TRUE(port.starts_with("/dev/ttyACM") || port.starts_with("/dev/ttyUSB")) << port;
  }
}

}  // namespace
}  // namespace kanbelogen
