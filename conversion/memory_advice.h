#pragma once

#include <cstddef>

namespace kanbelogen {

/// Asks the system to back the reserved but untouched memory [data, data + bytes) with huge pages
/// where it can (Linux, for ranges of several megabytes): filling a table of tens of megabytes
/// then takes a few page faults instead of thousands. Elsewhere, and for small ranges, nothing.
/// Never fails; the memory behaves the same either way.
void AdviseLargeTable(void* data, std::size_t bytes);

}  // namespace kanbelogen
