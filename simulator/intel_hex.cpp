/*
 * Turns Intel HEX text into flash contents in one pass: each line is split off, decoded to bytes,
 * checked for length and checksum, then acted on by its type. Data lands at the current base plus
 * the record's own offset, so a base record governs the data records after it. Only the end record
 * yields a result, and lines after it are not read.
 */
#include "simulator/intel_hex.h"

#include <algorithm>

namespace kanbelogen {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

/// The bytes of one record line after its ":", or nothing when a character is not hex.
std::optional<std::vector<uint8_t>> RecordBytes(std::string_view digits) {
  if (digits.size() % 2 != 0) return std::nullopt;
  std::vector<uint8_t> bytes;
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    const int high = HexDigit(digits[i]);
    const int low = HexDigit(digits[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(static_cast<uint8_t>(high * 16 + low));
  }
  return bytes;
}

// Compares with the last chunk only, so records join when they also follow each other in the text:
// two bytes at 0, then data at 2, make one chunk.
void AddData(std::vector<FlashChunk>& chunks, uint32_t address, const uint8_t* data,
             std::size_t size) {
  if (!chunks.empty() && chunks.back().address + chunks.back().bytes.size() == address) {
    chunks.back().bytes.insert(chunks.back().bytes.end(), data, data + size);
  } else {
    chunks.push_back({address, {data, data + size}});
  }
}

}  // namespace

std::optional<std::vector<FlashChunk>> ParseIntelHex(std::string_view text, std::string& error) {
  std::vector<FlashChunk> chunks;
  uint32_t base = 0;
  int lineNumber = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Without a newline the view must be emptied by hand: npos + 1 wraps to 0 and would return the
    // same text forever.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    if (line.front() != ':') {
      error = where + "not a record";
      return std::nullopt;
    }
    const auto bytes = RecordBytes(line.substr(1));
    // Besides its data a record holds five bytes: count, two of address, type and checksum. The
    // size test comes first because an empty record has no count to read.
    if (!bytes || bytes->size() < 5 || bytes->size() != 5u + (*bytes)[0]) {
      error = where + "not a record";
      return std::nullopt;
    }
    uint8_t sum = 0;
    for (uint8_t b : *bytes) sum = static_cast<uint8_t>(sum + b);
    if (sum != 0) {
      error = where + "wrong checksum";
      return std::nullopt;
    }
    const std::size_t count = (*bytes)[0];
    const uint32_t offset = static_cast<uint32_t>((*bytes)[1] << 8 | (*bytes)[2]);
    const uint8_t* data = bytes->data() + 4;
    switch ((*bytes)[3]) {
      case 0x00:
        AddData(chunks, base + offset, data, count);
        break;
      case 0x01:
        std::sort(chunks.begin(), chunks.end(),
                  [](const FlashChunk& a, const FlashChunk& b) { return a.address < b.address; });
        return chunks;
      case 0x02:
        if (count != 2) break;
        // The value counts 16-byte units: 0x1000 gives base 0x10000.
        base = static_cast<uint32_t>((data[0] << 8 | data[1]) << 4);
        break;
      case 0x04:
        if (count != 2) break;
        base = static_cast<uint32_t>((data[0] << 8 | data[1]) << 16);
        break;
      default:
        break;
    }
  }
  error = "no end record";
  return std::nullopt;
}

}  // namespace kanbelogen
