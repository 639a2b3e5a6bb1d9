#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kanbelogen {

/// A run of bytes at consecutive flash addresses.
struct FlashChunk {
  uint32_t address = 0;
  std::vector<uint8_t> bytes;
};

/// The data of an Intel HEX text (records 00 data, 01 end, 02 and 04 address bases; 03 and 05,
/// start addresses, are skipped), as chunks in ascending address order with adjacent records
/// joined. Nothing, with error set, when a line is not a record, its checksum is wrong, or the end
/// record is missing.
std::optional<std::vector<FlashChunk>> ParseIntelHex(std::string_view text, std::string& error);

}  // namespace kanbelogen
