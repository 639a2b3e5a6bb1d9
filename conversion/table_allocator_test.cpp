/*
 * Tests that table memory holds its contents and is aligned when large, first through
 * AllocateTable and FreeTable directly, then through a vector using TableAllocator.
 */
#include "conversion/table_allocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace kanbelogen {
namespace {

// The sizes fall on both sides of the quarter megabyte where mapping starts on Linux: two small
// ones, exactly one huge page, and one that is no multiple of a page.
TEST(TableAllocator, SmallAndLargeTablesHoldWhatIsWrittenIntoThem) {
  for (std::size_t bytes :
       {std::size_t{1}, std::size_t{4096}, std::size_t{2} << 20, (std::size_t{5} << 20) + 123}) {
    auto* data = static_cast<unsigned char*>(AllocateTable(bytes));
    ASSERT_NE(data, nullptr);
    for (std::size_t at = 0; at < bytes; ++at) data[at] = static_cast<unsigned char>(at * 7);
    // Mismatches are counted so that millions of bytes need a single check.
    std::size_t wrong = 0;
    for (std::size_t at = 0; at < bytes; ++at) {
      wrong += data[at] != static_cast<unsigned char>(at * 7);
    }
    EXPECT_EQ(wrong, 0u) << bytes;
    FreeTable(data, bytes);
  }
}

#if defined(__linux__)
TEST(TableAllocator, LargeTablesStartOnAHugePage) {
  constexpr std::size_t kHugePage = std::size_t{2} << 20;
  const std::size_t bytes = 3 * kHugePage + 5;
  void* data = AllocateTable(bytes);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(data) % kHugePage, 0u);
  FreeTable(data, bytes);
}
#endif

struct Row {
  int64_t number;
  double values[20];
};

// At 168 bytes a row, growth passes a quarter megabyte after about 1,560 rows, so rows move from
// operator new memory into mapped memory on Linux.
TEST(TableAllocator, AVectorKeepsItsRowsWhileGrowingPastTheMappedSize) {
  std::vector<Row, TableAllocator<Row>> rows;
  for (int64_t number = 0; number < 100'000; ++number) {
    Row row{number, {}};
    row.values[19] = static_cast<double>(number) / 4;
    rows.push_back(row);
  }
  std::vector<Row, TableAllocator<Row>> copy = rows;
  // The original lets go of its rows first, so the copy must hold its own.
  rows.clear();
  rows.shrink_to_fit();
  ASSERT_EQ(copy.size(), 100'000u);
  for (int64_t number = 0; number < 100'000; ++number) {
    const Row& row = copy[static_cast<std::size_t>(number)];
    ASSERT_EQ(row.number, number);
    ASSERT_EQ(row.values[19], static_cast<double>(number) / 4);
  }
}

}  // namespace
}  // namespace kanbelogen
