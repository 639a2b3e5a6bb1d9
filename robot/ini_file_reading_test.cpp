/*
 * Checks ReadIniFile against a fake file system holding readable, failing, oversized and
 * non-regular paths. Each case expects one outcome of three: a document, missing, or an error
 * number.
 */
#include "robot/ini_file_reading.h"

#include <gtest/gtest.h>

#include <string>

#include "robot/fake_file_system.h"

namespace kanbelogen {
namespace {

TEST(ReadIniFileTest, ReadsARegularFileOnceAndTellsWhyOthersGiveNoDocument) {
  FakeFileSystem fileSystem;
  fileSystem.AddFile("/robot/robot.ini", "[HomePosition]\r\nM0=90\r\n");
  fileSystem.AddFile("/robot/failing.ini", "[HomePosition]\r\nM0=90\r\n");
  fileSystem.FailReading("/robot/failing.ini", 10, DeviceIoError());
  // One byte over the limit is refused, while the next file, at exactly kIniFileMaxBytes, must
  // still give a document.
  fileSystem.AddFile("/robot/large.ini", std::string(kIniFileMaxBytes + 1, ';'));
  fileSystem.AddFile("/robot/largest.ini", std::string(kIniFileMaxBytes, ';'));
  fileSystem.AddFolder("/robot/folder.ini");
  fileSystem.AddOther("/robot/fifo.ini");
  const struct {
    const char* path;
    bool document;
    bool missing;
    int errorNumber;  ///< 0: no error
  } cases[] = {
      {"/robot/robot.ini", true, false, 0},
      {"/robot/largest.ini", true, false, 0},
      {"/robot/failing.ini", false, false, FileErrorNumber(FileErrorKind::kDeviceIo)},
      {"/robot/large.ini", false, false, FileErrorNumber(FileErrorKind::kTooLarge)},
      {"", false, true, 0},
      {"/robot/missing.ini", false, true, 0},
      {"/robot/folder.ini", false, true, 0},
      {"/robot/fifo.ini", false, true, 0},
  };
  for (const auto& c : cases) {
    const IniFileReading reading = ReadIniFile(fileSystem, c.path);
    EXPECT_EQ(reading.document.has_value(), c.document) << c.path;
    EXPECT_EQ(reading.missing, c.missing) << c.path;
    EXPECT_EQ(reading.error ? FileErrorNumber(reading.error->kind) : 0, c.errorNumber) << c.path;
    // A missing path must show no read at all, since opening something like a FIFO could block.
    // The count of 1 holds because each path is read once in this loop; the extra read of
    // robot.ini below has to come after it.
    EXPECT_EQ(fileSystem.ReadCount(c.path), c.missing ? 0 : 1) << c.path;
  }
  EXPECT_EQ(ReadIniFile(fileSystem, "/robot/robot.ini").document->Read("homeposition", "m0", 1023),
            "90");
}

}  // namespace
}  // namespace kanbelogen
