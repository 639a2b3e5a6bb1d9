#include "system/sysfs_serial_ports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "system/scratch_folder_for_test.h"

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;

/// A sysfs tree as the Linux kernel lays it out for USB serial ports, in a test folder: the USB
/// devices under devices/, and class/tty/NAME/device a link to the folder of the tty's device.
class SysfsTree {
 public:
  explicit SysfsTree(const fs::path& root) : root_(root) {
    fs::create_directories(root_ / "class" / "tty");
  }

  /// A USB device at devices/.../PLACE with these attributes (no file for an empty one).
  fs::path AddUsbDevice(const std::string& place, const std::string& vendor,
                        const std::string& product, const std::string& serial,
                        const std::string& manufacturer, const std::string& productName) {
    const fs::path device = root_ / "devices" / "pci0000:00" / "usb1" / place;
    fs::create_directories(device);
    for (const auto& [name, value] : {std::pair{"idVendor", vendor},
                                      {"idProduct", product},
                                      {"serial", serial},
                                      {"manufacturer", manufacturer},
                                      {"product", productName}}) {
      if (!value.empty()) std::ofstream(device / name) << value << "\n";
    }
    return device;
  }

  /// class/tty/name, whose device link leads to device (none for an empty path).
  void AddTty(const std::string& name, const fs::path& device) {
    const fs::path tty = root_ / "class" / "tty" / name;
    fs::create_directories(tty);
    if (!device.empty()) fs::create_directory_symlink(fs::relative(device, tty), tty / "device");
  }

  fs::path TtyClass() const { return root_ / "class" / "tty"; }

 private:
  fs::path root_;
};

TEST(ReadSysfsSerialPorts, NamesEachUsbSerialPortWithItsIdsSerialNumberAndProduct) {
  const ScratchFolder folder("sysfs");
  SysfsTree sysfs(folder.path());
  // A board with USB in its chip: the tty's device is the USB interface (CDC ACM).
  const fs::path leonardo =
      sysfs.AddUsbDevice("1-2", "2341", "8036", "", "Arduino LLC", "Arduino Leonardo");
  fs::create_directories(leonardo / "1-2:1.0");
  sysfs.AddTty("ttyACM10", leonardo / "1-2:1.0");
  // An Uno: its USB chip gives a serial number.
  const fs::path uno = sysfs.AddUsbDevice("1-3", "2341", "0043", "85735313233351D0E1C1",
                                          "Arduino (www.arduino.cc)", "");
  fs::create_directories(uno / "1-3:1.0");
  std::ofstream(uno / "1-3:1.0" / "interface") << "Arduino Uno\n";
  sysfs.AddTty("ttyACM2", uno / "1-3:1.0");
  // A USB serial adapter: the tty's device is its port, below the interface.
  const fs::path ch340 = sysfs.AddUsbDevice("1-4", "1a86", "7523", "", "", "USB Serial");
  fs::create_directories(ch340 / "1-4:1.0" / "ttyUSB0");
  sysfs.AddTty("ttyUSB0", ch340 / "1-4:1.0" / "ttyUSB0");
  // A tty of another name on USB counts; the machine's own UARTs and the consoles do not.
  const fs::path gadget = sysfs.AddUsbDevice("1-5", "0525", "a4a7", "", "", "Gadget Serial");
  fs::create_directories(gadget / "1-5:2.0");
  sysfs.AddTty("ttyGS0", gadget / "1-5:2.0");
  fs::create_directories(folder.path() / "devices" / "platform" / "serial8250");
  sysfs.AddTty("ttyS0", folder.path() / "devices" / "platform" / "serial8250");
  sysfs.AddTty("tty1", "");
  // A ttyACM whose device the tree does not describe is still a port.
  sysfs.AddTty("ttyACM0", "");

  const std::vector<SerialPortInfo> ports = ReadSysfsSerialPorts(sysfs.TtyClass().string());
  auto expected = [](std::string port, std::string description, std::string manufacturer,
                     std::string serial, std::optional<uint16_t> vendor,
                     std::optional<uint16_t> product) {
    return SerialPortInfo{
        std::move(port), std::move(description), std::move(manufacturer), std::move(serial), vendor,
        product};
  };
  EXPECT_EQ(ports,
            (std::vector<SerialPortInfo>{
                expected("/dev/ttyACM0", "", "", "", std::nullopt, std::nullopt),
                expected("/dev/ttyACM2", "Arduino Uno", "Arduino (www.arduino.cc)",
                         "85735313233351D0E1C1", 0x2341, 0x0043),
                expected("/dev/ttyACM10", "Arduino Leonardo", "Arduino LLC", "", 0x2341, 0x8036),
                expected("/dev/ttyGS0", "Gadget Serial", "", "", 0x0525, 0xa4a7),
                expected("/dev/ttyUSB0", "USB Serial", "", "", 0x1a86, 0x7523),
            }));
}

TEST(ReadSysfsSerialPorts, AFolderThatIsNotThereHasNoPorts) {
  EXPECT_TRUE(ReadSysfsSerialPorts("/nonexistent/class/tty").empty());
}

}  // namespace
}  // namespace kanbelogen
