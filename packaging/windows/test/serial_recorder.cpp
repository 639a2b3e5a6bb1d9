// A serial peer on a pseudo-terminal for the Windows play test: records what arrives, with when.
//
//   serial_recorder record LINK DATA TIMES SECONDS
//     Makes a pseudo-terminal (raw), links its name at LINK, and records every byte that arrives
//     into DATA, and for each read "OFFSET MICROSECONDS" (since the first byte) into TIMES. Ends
//     when nothing more arrived for 3 s after the first byte, or after SECONDS.
//   serial_recorder compare DATA_A TIMES_A DATA_B TIMES_B TOLERANCE_MS
//     Exits 0 when both recorded the same bytes and every burst of A (a read after a pause of
//     20 ms or more) started within TOLERANCE_MS of when the same byte reached B; says which.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

int Record(const char* link, const char* dataPath, const char* timesPath, int seconds) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return 1;
  const char* name = ptsname(master);
  // Held open so that the master reads nothing but bytes while the sender opens and closes.
  const int slave = open(name, O_RDWR | O_NOCTTY);
  termios settings{};
  tcgetattr(slave, &settings);
  cfmakeraw(&settings);
  tcsetattr(slave, TCSANOW, &settings);
  unlink(link);
  if (symlink(name, link) != 0) return 1;
  std::ofstream data(dataPath, std::ios::binary);
  std::ofstream times(timesPath);
  const auto started = Clock::now();
  Clock::time_point first{};
  Clock::time_point last{};
  long offset = 0;
  char buffer[4096];
  for (;;) {
    const auto now = Clock::now();
    if (now - started > std::chrono::seconds(seconds)) break;
    if (offset > 0 && now - last > std::chrono::seconds(3)) break;
    pollfd ready{master, POLLIN, 0};
    if (poll(&ready, 1, 100) <= 0 || (ready.revents & POLLIN) == 0) continue;
    const ssize_t count = read(master, buffer, sizeof buffer);
    if (count <= 0) continue;
    last = Clock::now();
    if (offset == 0) first = last;
    times << offset << " "
          << std::chrono::duration_cast<std::chrono::microseconds>(last - first).count() << "\n";
    data.write(buffer, count);
    offset += count;
  }
  unlink(link);
  close(slave);
  close(master);
  std::printf("recorded %ld bytes\n", offset);
  return offset > 0 ? 0 : 1;
}

std::vector<std::pair<long, long>> ReadTimes(const char* path) {
  std::vector<std::pair<long, long>> reads;
  std::ifstream in(path);
  long offset = 0;
  long micros = 0;
  while (in >> offset >> micros) reads.emplace_back(offset, micros);
  return reads;
}

std::string ReadBytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

/// When byte offset arrived, by the reads.
long ArrivalOf(const std::vector<std::pair<long, long>>& reads, long offset) {
  long micros = 0;
  for (const auto& [start, time] : reads) {
    if (start > offset) break;
    micros = time;
  }
  return micros;
}

int Compare(char** argv) {
  const std::string a = ReadBytes(argv[2]);
  const std::string b = ReadBytes(argv[4]);
  if (a.empty() || a != b) {
    std::printf("the bytes differ: %zu and %zu bytes\n", a.size(), b.size());
    return 1;
  }
  const auto readsA = ReadTimes(argv[3]);
  const auto readsB = ReadTimes(argv[5]);
  const long tolerance = std::atol(argv[6]) * 1000;
  long worst = 0;
  int bursts = 0;
  for (std::size_t i = 0; i < readsA.size(); ++i) {
    if (i > 0 && readsA[i].second - readsA[i - 1].second < 20000) continue;
    ++bursts;
    const long late = ArrivalOf(readsB, readsA[i].first) - readsA[i].second;
    if (std::labs(late) > std::labs(worst)) worst = late;
  }
  std::printf("%zu bytes alike; %d bursts, the farthest %.1f ms from the other's\n", a.size(),
              bursts, worst / 1000.0);
  return std::labs(worst) <= tolerance ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 6 && std::string(argv[1]) == "record")
    return Record(argv[2], argv[3], argv[4], std::atoi(argv[5]));
  if (argc == 7 && std::string(argv[1]) == "compare") return Compare(argv);
  std::fputs("usage: serial_recorder record LINK DATA TIMES SECONDS | compare ...\n", stderr);
  return 2;
}
