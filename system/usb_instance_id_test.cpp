/*
 * Runs a table of instance ids through ReadUsbInstanceId and compares the three fields it fills,
 * naming the id when one differs.
 */
#include "system/usb_instance_id.h"

#include <gtest/gtest.h>

namespace kanbelogen {
namespace {

TEST(ReadUsbInstanceId, ReadsTheIdsAndTheSerialNumberWhereTheIdHoldsThem) {
  struct Case {
    std::string_view id;
    std::optional<uint16_t> vendor;
    std::optional<uint16_t> product;
    // Empty stands for an id without a serial number, since UsbInstance keeps it as a plain
    // string.
    std::string_view serial;
  };
  const Case cases[] = {
      {"USB\\VID_2341&PID_0043\\85735313233351D0E1C1", 0x2341, 0x0043, "85735313233351D0E1C1"},
      {"usb\\vid_2a03&pid_0043\\7543", 0x2a03, 0x0043, "7543"},
      // A composite device's interface: the last part is Windows' own.
      {"USB\\VID_2341&PID_8036&MI_00\\6&2A3C1F&0&0000", 0x2341, 0x8036, ""},
      {"FTDIBUS\\VID_0403+PID_6001+A9XYZ01A\\0000", 0x0403, 0x6001, "A9XYZ01A"},
      // Not USB, or ids that do not read.
      {"ACPI\\PNP0501\\1", std::nullopt, std::nullopt, ""},
      {"USB\\VID_23&PID_XYZ1\\1", std::nullopt, std::nullopt, "1"},
      {"", std::nullopt, std::nullopt, ""},
  };
  // Each field is read on its own: "USB\VID_23&PID_XYZ1\1" gives neither number, yet its last part
  // still counts as the serial number "1".
  for (const Case& c : cases) {
    const UsbInstance read = ReadUsbInstanceId(c.id);
    EXPECT_EQ(read.vendorId, c.vendor) << c.id;
    EXPECT_EQ(read.productId, c.product) << c.id;
    EXPECT_EQ(read.serialNumber, c.serial) << c.id;
  }
}

}  // namespace
}  // namespace kanbelogen
