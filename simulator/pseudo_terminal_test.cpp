#include "simulator/pseudo_terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

namespace kanbelogen {
namespace {

TEST(PseudoTerminal, SeesAProgramOpenThePortAndCarriesBytesBothWays) {
  std::string error;
  auto terminal = PseudoTerminal::Open(error);
  ASSERT_TRUE(terminal.has_value()) << error;
  EXPECT_TRUE(terminal->PortName().starts_with("/dev/pts/"));
  EXPECT_FALSE(terminal->PortIsOpen());
  EXPECT_TRUE(terminal->Read().empty());

  const int port = open(terminal->PortName().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(port, 0);
  EXPECT_TRUE(terminal->PortIsOpen());
  // Raw: no byte is translated or echoed on the way.
  const uint8_t sent[] = {0x30, 0x20, '\r', '\n', 0x00, 0xFF};
  ASSERT_EQ(write(port, sent, sizeof sent), static_cast<ssize_t>(sizeof sent));
  pollfd ready{port, POLLIN, 0};
  usleep(20000);
  EXPECT_EQ(terminal->Read(), (std::vector<uint8_t>(std::begin(sent), std::end(sent))));
  EXPECT_EQ(poll(&ready, 1, 0), 0) << "the port echoed what it was sent";

  const uint8_t answer[] = {0x14, 0x10, '\n'};
  terminal->Write(answer);
  uint8_t received[8] = {};
  ASSERT_EQ(poll(&ready, 1, 1000), 1);
  EXPECT_EQ(read(port, received, sizeof received), 3);
  EXPECT_EQ(received[0], 0x14);
  EXPECT_EQ(received[2], '\n');

  close(port);
  EXPECT_FALSE(terminal->PortIsOpen());
  // Writing with nobody on the other side loses the bytes but does not block or fail.
  terminal->Write(answer);
}

}  // namespace
}  // namespace kanbelogen
