#include "cli/sketch_source.h"

#include <gtest/gtest.h>

#include "robot/fake_file_system.h"

namespace kanbelogen {
namespace {

/// A sketch folder with two tabs and a file the build leaves alone, and a robot folder.
void AddSketches(FakeFileSystem& files) {
  files.AddFolder("/s/blink");
  files.AddFile("/s/blink/blink.ino", "void setup() { start(); }\r\nvoid loop() {}");
  // Tabs follow the main file in the order of their names, whatever the listing's order.
  files.AddFile("/s/blink/zz_last.ino", "void last() {}\n");
  files.AddFile("/s/blink/a_first.ino", "void start() {}\n");
  files.AddFile("/s/blink/notes.txt", "not built\n");
  files.AddFolder("/s/robot");
  files.AddFile("/s/robot/walk.msf", ";walk\r\n");
}

class SketchSourceTest : public testing::Test {
 protected:
  void SetUp() override { AddSketches(files_); }

  FakeFileSystem files_;
};

TEST_F(SketchSourceTest, AFolderOrItsMainFileGivesTheMainFileAndThenItsTabs) {
  const std::string joined =
      "#line 1 \"/s/blink/blink.ino\"\nvoid setup() { start(); }\r\nvoid loop() {}\n"
      "#line 1 \"/s/blink/a_first.ino\"\nvoid start() {}\n"
      "#line 1 \"/s/blink/zz_last.ino\"\nvoid last() {}\n";
  for (const std::string path : {"/s/blink", "/s/blink/", "/s/blink/blink.ino"}) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(IsSketchPath(path, files_));
    const auto sketch = ReadSketchSource(path, files_);
    ASSERT_TRUE(sketch) << sketch.failure().message;
    EXPECT_EQ(sketch->name, "blink");
    EXPECT_EQ(sketch->text, joined);
  }
  // An .ino outside a folder of its name stands alone, as the IDE would move it into one.
  files_.AddFile("/s/Loose.INO", "void setup() {}\nvoid loop() {}\n");
  const auto loose = ReadSketchSource("/s/Loose.INO", files_);
  ASSERT_TRUE(loose) << loose.failure().message;
  EXPECT_EQ(loose->name, "Loose");
  EXPECT_EQ(loose->text, "#line 1 \"/s/Loose.INO\"\nvoid setup() {}\nvoid loop() {}\n");
}

TEST_F(SketchSourceTest, WhatIsNoSketchOrHoldsOtherSourcesIsRefused) {
  EXPECT_FALSE(IsSketchPath("/s/robot", files_));
  EXPECT_FALSE(IsSketchPath("/s/robot/walk.msf", files_));
  EXPECT_EQ(ReadSketchSource("/s/robot", files_).failure().kind, SketchSourceProblem::kNotASketch);
  EXPECT_EQ(ReadSketchSource("/s/missing.ino", files_).failure().kind,
            SketchSourceProblem::kNotASketch);
  struct Case {
    std::string path;
    bool folder;
  };
  const Case others[] = {
      {"/s/blink/led.h", false}, {"/s/blink/motor.CPP", false}, {"/s/blink/src", true}};
  for (const Case& other : others) {
    SCOPED_TRACE(other.path);
    FakeFileSystem files;
    AddSketches(files);
    other.folder ? files.AddFolder(other.path) : files.AddFile(other.path, "");
    const auto sketch = ReadSketchSource("/s/blink", files);
    ASSERT_FALSE(sketch);
    EXPECT_EQ(sketch.failure().kind, SketchSourceProblem::kOtherSources);
    EXPECT_NE(
        sketch.failure().message.find(other.path.substr(other.path.rfind('/') + 1) + " があります"),
        std::string::npos)
        << sketch.failure().message;
  }
  // A file name that would end the #line's string literal is escaped there.
  files_.AddFolder("/s/a\"b");
  files_.AddFile("/s/a\"b/a\"b.ino", "void setup() {}\n");
  const auto quoted = ReadSketchSource("/s/a\"b", files_);
  ASSERT_TRUE(quoted) << quoted.failure().message;
  EXPECT_TRUE(quoted->text.starts_with("#line 1 \"/s/a\\\"b/a\\\"b.ino\"\n")) << quoted->text;
  files_.FailReading("/s/blink/a_first.ino", 0, DeviceIoError());
  EXPECT_EQ(ReadSketchSource("/s/blink", files_).failure().kind, SketchSourceProblem::kUnreadable);
}

}  // namespace
}  // namespace kanbelogen
