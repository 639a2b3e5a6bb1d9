#pragma once

// A pseudo-terminal pair for the player's tests: the player opens the pair's terminal side as
// its serial port, and a recording peer on the other side keeps every byte it receives with the
// time it arrived.

#include <poll.h>
#include <pthread.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace kanbelogen {

class RecordingPeer {
 public:
  using Clock = std::chrono::steady_clock;

  /// Bytes that arrived together, and when.
  struct Arrival {
    Clock::time_point time;
    std::vector<uint8_t> bytes;
  };

  RecordingPeer() {
    char name[256] = {};
    if (::openpty(&peer_, &terminal_, name, nullptr, nullptr) != 0) return;
    path_ = name;
    reader_ = std::thread([this] { Read(); });
  }

  ~RecordingPeer() {
    done_.store(true);
    if (reader_.joinable()) reader_.join();
    Close();
    if (terminal_ >= 0) ::close(terminal_);
  }

  RecordingPeer(const RecordingPeer&) = delete;
  RecordingPeer& operator=(const RecordingPeer&) = delete;

  /// Asks for real-time scheduling for the thread that records the arrivals, so that their times
  /// are as punctual as what is measured (Linux grants it to root and within RLIMIT_RTPRIO);
  /// false when the system refuses. The thread that made the peer keeps its own scheduling.
  bool AskForRealTime() {
    if (!reader_.joinable()) return false;
    sched_param parameters{};
    parameters.sched_priority = 10;
    return pthread_setschedparam(reader_.native_handle(), SCHED_FIFO, &parameters) == 0;
  }

  /// The path the player opens ("/dev/pts/N"); empty when no pair could be made.
  const std::string& PortPath() const { return path_; }

  /// Closes the peer's side, as an unplugged cable does: the player's side hangs up.
  void Close() {
    std::lock_guard lock(mutex_);
    if (peer_ >= 0) ::close(peer_);
    peer_ = -1;
  }

  /// Sends bytes to the player's side, as a board answers; false when they could not all go.
  bool Write(std::string_view bytes) {
    std::lock_guard lock(mutex_);
    return peer_ >= 0 &&
           ::write(peer_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  }

  std::vector<uint8_t> Bytes() const {
    std::lock_guard lock(mutex_);
    std::vector<uint8_t> all;
    for (const Arrival& arrival : arrivals_) {
      all.insert(all.end(), arrival.bytes.begin(), arrival.bytes.end());
    }
    return all;
  }

  std::vector<Arrival> Arrivals() const {
    std::lock_guard lock(mutex_);
    return arrivals_;
  }

 private:
  void Read() {
    while (!done_.load()) {
      std::unique_lock lock(mutex_);
      if (peer_ < 0) return;
      pollfd ready{peer_, POLLIN, 0};
      lock.unlock();
      // The terminal side stays open here, so the peer never reads a hang-up of its own.
      if (::poll(&ready, 1, 5) <= 0 || (ready.revents & POLLIN) == 0) continue;
      lock.lock();
      if (peer_ < 0) return;
      uint8_t buffer[4096];
      const ssize_t count = ::read(peer_, buffer, sizeof buffer);
      const Clock::time_point now = Clock::now();
      if (count > 0) arrivals_.push_back({now, std::vector<uint8_t>(buffer, buffer + count)});
    }
  }

  int peer_ = -1;
  int terminal_ = -1;
  std::string path_;
  mutable std::mutex mutex_;
  std::vector<Arrival> arrivals_;
  std::atomic<bool> done_{false};
  std::thread reader_;
};

}  // namespace kanbelogen
