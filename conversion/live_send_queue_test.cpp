/*
 * Tests the pacing of live sends on made-up times, so nothing here sleeps or reads a real clock.
 * SendAsThePlayerDoes runs a list of offers through one queue and a simulated timer, and two of
 * the tests compare what came out, and when, with what is expected. The last test calls the queue
 * directly. Frames are told apart by the byte that fills their servo row.
 */
#include "conversion/live_send_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kanbelogen {
namespace {

using Clock = LiveSendQueue::Clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

const Clock::time_point kStart{};

LiveFrames Marked(uint8_t value) {
  LiveFrames frames;
  frames.servoRow.fill(value);
  return frames;
}

struct Sent {
  Clock::time_point at;
  uint8_t value;
};

/// Runs the queue as the player's thread does: frames offered at the given times, each sent at
/// once when due, else when the timer set for its due time fires; returns what was sent, when.
std::vector<Sent> SendAsThePlayerDoes(const std::vector<std::pair<microseconds, uint8_t>>& offers) {
  LiveSendQueue queue;
  std::vector<Sent> sent;
  std::optional<Clock::time_point> timer;
  const auto sendIfDue = [&](Clock::time_point now) {
    if (!queue.HasWaiting()) return;
    const Clock::time_point due = queue.DueAt(now);
    if (due > now) {
      // A newer offer sets the same time again, since the due time depends on the last send and
      // not on the offer.
      timer = due;
      return;
    }
    sent.push_back({now, queue.Take(now).servoRow[0]});
  };
  for (const auto& [at, value] : offers) {
    const Clock::time_point now = kStart + at;
    // A timer due at the very time of an offer fires first, so the older frames go and the new
    // ones wait their turn.
    while (timer && *timer <= now) {
      const Clock::time_point fired = *timer;
      timer.reset();
      sendIfDue(fired);
    }
    queue.Offer(Marked(value));
    sendIfDue(now);
  }
  // A last offer that came too soon is still waiting here, and goes when its timer fires.
  while (timer) {
    const Clock::time_point fired = *timer;
    timer.reset();
    sendIfDue(fired);
  }
  return sent;
}

TEST(LiveSendQueue, ADragOf100StepsIn100MsSendsAtMostSixFramesEndingWithTheLast) {
  std::vector<std::pair<microseconds, uint8_t>> offers;
  for (int step = 1; step <= 100; ++step) {
    // Offers come at 0.5, 1.5 and so on to 99.5 ms. Step 1 goes at 0.5 ms, then steps 20, 40, 60,
    // 80 and 100 at 20.5, 40.5, 60.5, 80.5 and 100.5 ms: six sends.
    offers.push_back({microseconds(step * 1000 - 500), static_cast<uint8_t>(step)});
  }
  const std::vector<Sent> sent = SendAsThePlayerDoes(offers);
  ASSERT_FALSE(sent.empty());
  EXPECT_LE(sent.size(), 6u);
  EXPECT_EQ(sent.back().value, 100);
  EXPECT_EQ(sent.front().value, 1) << "the first step waits for nothing";
  for (std::size_t i = 1; i < sent.size(); ++i) {
    EXPECT_GE(sent[i].at - sent[i - 1].at, kLiveSendSpacing) << "send " << i;
  }
}

TEST(LiveSendQueue, SendsAtOnceWhenDueAndOtherwiseTheNewestWhenItIs) {
  struct Case {
    const char* what;
    std::vector<std::pair<microseconds, uint8_t>> offers;
    std::vector<std::pair<milliseconds, uint8_t>> sent;
  };
  const std::vector<Case> cases = {
      {"one offer goes at once", {{milliseconds(7), 1}}, {{milliseconds(7), 1}}},
      {"offers further apart than the spacing go each at once",
       {{milliseconds(0), 1}, {milliseconds(20), 2}, {milliseconds(65), 3}},
       {{milliseconds(0), 1}, {milliseconds(20), 2}, {milliseconds(65), 3}}},
      {"an offer too soon waits for the spacing",
       {{milliseconds(0), 1}, {milliseconds(5), 2}},
       {{milliseconds(0), 1}, {milliseconds(20), 2}}},
      {"of the offers meanwhile only the newest goes",
       {{milliseconds(0), 1}, {milliseconds(5), 2}, {milliseconds(10), 3}, {milliseconds(19), 4}},
       {{milliseconds(0), 1}, {milliseconds(20), 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Sent> sent = SendAsThePlayerDoes(c.offers);
    ASSERT_EQ(sent.size(), c.sent.size());
    for (std::size_t i = 0; i < sent.size(); ++i) {
      EXPECT_EQ(sent[i].at, kStart + c.sent[i].first) << "send " << i;
      EXPECT_EQ(sent[i].value, c.sent[i].second) << "send " << i;
    }
  }
}

TEST(LiveSendQueue, DroppedFramesAreNotSent) {
  LiveSendQueue queue;
  queue.Offer(Marked(1));
  queue.Take(kStart);
  queue.Offer(Marked(2));
  // The send at kStart began the spacing, so frames asked about at 3 ms are due at 20 ms.
  EXPECT_EQ(queue.DueAt(kStart + milliseconds(3)), kStart + kLiveSendSpacing);
  queue.Drop();
  EXPECT_FALSE(queue.HasWaiting());
}

}  // namespace
}  // namespace kanbelogen
