#pragma once

// What a sketch that `kanbelogen convert --sketch` writes sends, read from its text: the byte
// tables it declares, and the frames and the delay of each group of loop()'s statements; and
// from those, the bytes its UART sends and when each frame starts. The simulated chip's tests
// compare what the built sketch sends with it.

#include <cstdint>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace kanbelogen {

/// The byte tables a sketch declares, by name: each row of a two-dimensional table, or the one
/// row of a header array.
using SketchTables = std::map<std::string, std::vector<std::vector<uint8_t>>>;

inline std::vector<uint8_t> NumbersOf(const std::string& list) {
  std::vector<uint8_t> values;
  std::istringstream items(list);
  for (std::string item; std::getline(items, item, ',');) {
    if (!item.empty()) values.push_back(static_cast<uint8_t>(std::stoi(item)));
  }
  return values;
}

inline SketchTables ParseSketchTables(const std::string& sketch) {
  SketchTables tables;
  const std::regex header(R"(byte (\w+)\[14\](?: PROGMEM)?=\{([0-9,]+)\};)");
  for (std::sregex_iterator m(sketch.begin(), sketch.end(), header), end; m != end; ++m) {
    tables[(*m)[1]].push_back(NumbersOf((*m)[2]));
  }
  const std::regex table(
      R"(byte (\w+)\[\d+\]\[\d+\](?: PROGMEM)? = \{\r\n((?:\{[0-9,]+\},\r\n)*)\} ;)");
  const std::regex row(R"(\{([0-9,]+)\})");
  for (std::sregex_iterator m(sketch.begin(), sketch.end(), table), end; m != end; ++m) {
    const std::string rows = (*m)[2];
    for (std::sregex_iterator r(rows.begin(), rows.end(), row); r != end; ++r) {
      tables[(*m)[1]].push_back(NumbersOf((*r)[1]));
    }
  }
  return tables;
}

/// The frames a group of loop()'s statements sends before its delay.
struct StatementGroup {
  std::vector<std::vector<uint8_t>> frames;
  int delayMs = 0;
};

/// The groups of the statements from "void loop() {" on, their frames taken from tables.
inline std::vector<StatementGroup> ParseLoop(const std::string& sketch,
                                             const SketchTables& tables) {
  std::vector<StatementGroup> groups;
  const std::string body = sketch.substr(sketch.find("void loop() {"));
  const std::regex statement(
      R"((?:Serial\.write|SendFromFlash)\((\w+)(?:\[(\d+)\])?,(\d+)\);|delay\((\d+)\);)");
  StatementGroup group;
  for (std::sregex_iterator m(body.begin(), body.end(), statement), end; m != end; ++m) {
    if ((*m)[4].matched) {
      group.delayMs = std::stoi((*m)[4]);
      groups.push_back(std::move(group));
      group = {};
      continue;
    }
    const auto& rows = tables.at((*m)[1]);
    const std::size_t index = (*m)[2].matched ? std::stoul((*m)[2]) : 0;
    std::vector<uint8_t> frame = rows.at(index);
    frame.resize(std::stoul((*m)[3]));
    group.frames.push_back(std::move(frame));
  }
  return groups;
}

/// What one pass of a sketch's loop() sends: every byte in order, where each frame begins in
/// it with when it starts (ms from the pass's start: the delays before it, and the frames before
/// it in its group at byteMs a byte), and how long the pass takes.
struct SentMotion {
  std::vector<uint8_t> bytes;
  std::vector<std::pair<std::size_t, double>> frameStarts;
  double totalMs = 0;
};

inline SentMotion SentByLoop(const std::vector<StatementGroup>& groups, double byteMs) {
  SentMotion sent;
  for (const StatementGroup& group : groups) {
    double offset = 0;
    for (const auto& frame : group.frames) {
      sent.frameStarts.push_back({sent.bytes.size(), sent.totalMs + offset});
      sent.bytes.insert(sent.bytes.end(), frame.begin(), frame.end());
      offset += frame.size() * byteMs;
    }
    sent.totalMs += group.delayMs;
  }
  return sent;
}

}  // namespace kanbelogen
