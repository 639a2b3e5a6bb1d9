#include "conversion/live_frames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversion/crlf_text_for_test.h"

namespace kanbelogen {
namespace {

using Bytes = std::vector<uint8_t>;

/// A wireless header as the sketch declares it: 15, 90, 39 before a servo row or 21 before a
/// digital row, 19, its number (m0 to m2 are 0 to 2, DGm0 to DGm2 are 3 to 5), eight times 255.
Bytes Header(uint8_t follows, uint8_t number) {
  return {15, 90, follows, 19, number, 255, 255, 255, 255, 255, 255, 255, 255};
}
Bytes ServoHeader(uint8_t number) {
  return Header(39, number);
}
Bytes DigitalHeader(uint8_t number) {
  return Header(21, number);
}

LiveFrames Frames(uint8_t marker, bool digital) {
  LiveFrames frames;
  frames.servoNumber = marker;
  frames.servoRow.fill(marker);
  if (digital) {
    frames.digitalNumber = static_cast<int16_t>(marker + 100);
    frames.digitalRow = std::array<uint8_t, 8>{marker, 1, 2, 3, 4, 5, 6, 7};
  }
  return frames;
}

/// The frames a send writes, each as its bytes.
std::vector<Bytes> FramesOf(const MotionPlayback& send) {
  std::vector<Bytes> frames;
  for (const PlayedFrame& frame : send.frames) {
    const auto start = send.bytes.begin() + static_cast<std::ptrdiff_t>(frame.offset);
    frames.emplace_back(start, start + static_cast<std::ptrdiff_t>(frame.length));
  }
  return frames;
}

std::vector<Bytes> LiveFrameBytes(const LiveFrames& frames, ConversionMode mode,
                                  LiveHeaderSequence& headers) {
  return FramesOf(LiveSend(frames, mode, headers));
}

Bytes ServoRow(const LiveFrames& frames) {
  return Bytes(frames.servoRow.begin(), frames.servoRow.end());
}
Bytes DigitalRow(const LiveFrames& frames) {
  return Bytes(frames.digitalRow->begin(), frames.digitalRow->end());
}

// One send is one step at the motion's start: the serial player writes its frames together.
TEST(LiveSend, IsOneStepOfTheRowsWithTheirSources) {
  LiveHeaderSequence headers;
  const MotionPlayback send = LiveSend(Frames(4, true), ConversionMode::kWireless, headers);
  ASSERT_EQ(send.frames.size(), 4u);
  const std::vector<FrameSource> sources = {{FrameArray::kHeader, 0},
                                            {FrameArray::kDatas, 4},
                                            {FrameArray::kHeader, 3},
                                            {FrameArray::kDGDatas, 104}};
  std::size_t offset = 0;
  for (std::size_t i = 0; i < send.frames.size(); ++i) {
    EXPECT_EQ(send.frames[i].source, sources[i]) << i;
    EXPECT_EQ(send.frames[i].stepIndex, 0u);
    EXPECT_EQ(send.frames[i].startMs, 0);
    EXPECT_EQ(send.frames[i].offset, offset);
    offset += send.frames[i].length;
  }
  EXPECT_EQ(send.bytes.size(), offset);
  EXPECT_EQ(send.totalMs, 0);
}

TEST(LiveFrameBytes, WiredSendsTheRowsAlone) {
  LiveHeaderSequence headers;
  const LiveFrames servoOnly = Frames(1, false);
  const LiveFrames both = Frames(2, true);
  EXPECT_EQ(LiveFrameBytes(servoOnly, ConversionMode::kWired, headers),
            std::vector<Bytes>{ServoRow(servoOnly)});
  EXPECT_EQ(LiveFrameBytes(both, ConversionMode::kWired, headers),
            (std::vector<Bytes>{ServoRow(both), DigitalRow(both)}));
}

// Each series runs as the playback's: m0, m1, m2, m1, m2 ... and DGm0, DGm1, DGm2, DGm1 ...,
// each counting its own rows whatever the other series does in between.
TEST(LiveFrameBytes, WirelessPutsEachRowAfterTheNextHeaderOfItsSeries) {
  LiveHeaderSequence headers;
  struct Send {
    bool digital;
    int servoHeader;
    int digitalHeader;
  };
  const std::vector<Send> sends = {{false, 0, -1}, {true, 1, 3},   {false, 2, -1}, {true, 1, 4},
                                   {true, 2, 5},   {false, 1, -1}, {true, 2, 4}};
  for (std::size_t i = 0; i < sends.size(); ++i) {
    SCOPED_TRACE("send " + std::to_string(i));
    const LiveFrames frames = Frames(static_cast<uint8_t>(i), sends[i].digital);
    std::vector<Bytes> expected = {ServoHeader(static_cast<uint8_t>(sends[i].servoHeader)),
                                   ServoRow(frames)};
    if (sends[i].digital) {
      expected.push_back(DigitalHeader(static_cast<uint8_t>(sends[i].digitalHeader)));
      expected.push_back(DigitalRow(frames));
    }
    EXPECT_EQ(LiveFrameBytes(frames, ConversionMode::kWireless, headers), expected);
  }
}

// After a play on the same connection the live headers go on from the play's last ones, so that
// the first live header does not repeat the play's last.
TEST(LiveHeaderSequence, FollowsThePlayedHeaders) {
  const std::string threePoses = Join({"0+10", "D0=1", "0+20", "0+30"});
  const PlaybackResult wireless =
      BuildMotionPlayback(ConvertMotion(threePoses, RobotCalibration{}), ConversionMode::kWireless);
  const PlaybackResult wired =
      BuildMotionPlayback(ConvertMotion(threePoses, RobotCalibration{}), ConversionMode::kWired);
  ASSERT_TRUE(wireless.ok());
  ASSERT_TRUE(wired.ok());
  // The wireless play sends m0 Datas[0] DGm0 DGDatas[0] m1 Datas[1] m2 Datas[2].
  ASSERT_EQ(wireless->frames.size(), 8u);
  struct Case {
    const char* what;
    const MotionPlayback& playback;
    std::size_t framesSent;
    int nextServo;
    int nextDigital;
  };
  const std::vector<Case> cases = {
      {"the whole play", *wireless, 8, 1, 4},
      {"stopped after its first pose", *wireless, 2, 1, 5},
      {"stopped after its digital row", *wireless, 4, 1, 4},
      {"stopped before anything", *wireless, 0, 2, 5},
      {"a wired play, which sends no header", *wired, wired->frames.size(), 2, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LiveHeaderSequence headers;
    // The live sends before the play: m0 m1 and DGm0 DGm1; the next would be m2 and DGm2
    // (headers 2 and 5) where the play sent none of a series.
    for (int i = 0; i < 2; ++i) LiveFrameBytes(Frames(0, true), ConversionMode::kWireless, headers);
    headers.FollowPlayed(c.playback, c.framesSent);
    const std::vector<Bytes> next =
        LiveFrameBytes(Frames(9, true), ConversionMode::kWireless, headers);
    ASSERT_EQ(next.size(), 4u);
    EXPECT_EQ(next[0], ServoHeader(static_cast<uint8_t>(c.nextServo)));
    EXPECT_EQ(next[2], DigitalHeader(static_cast<uint8_t>(c.nextDigital)));
  }
}

}  // namespace
}  // namespace kanbelogen
