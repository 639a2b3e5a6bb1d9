#include "conversion/table_allocator.h"

#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace kanbelogen {
namespace {

#if defined(__linux__) && defined(MADV_HUGEPAGE)
constexpr std::size_t kHugePage = std::size_t{2} << 20;
/// Tables from this size on (a script of about 1,500 poses) are mapped on their own. Kept out of
/// the allocator's heap, they also leave it small enough that the allocator keeps its memory
/// from one conversion to the next instead of handing it back and faulting it in again.
constexpr std::size_t kSmallestMapped = std::size_t{256} << 10;

std::size_t MappedSize(std::size_t bytes) {
  return (bytes + kHugePage - 1) & ~(kHugePage - 1);
}

/// A mapping of `size` bytes (a multiple of the huge page) that starts on a huge page boundary:
/// one huge page more is mapped and the ends beyond the aligned range are given back.
void* MapAligned(std::size_t size) {
  void* mapped =
      mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const auto begin = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (begin + kHugePage - 1) & ~(kHugePage - 1);
  if (aligned > begin) munmap(mapped, aligned - begin);
  const std::uintptr_t end = begin + size + kHugePage;
  if (end > aligned + size) munmap(reinterpret_cast<void*>(aligned + size), end - aligned - size);
  // Only advice: when the system declines, the table lives in ordinary pages.
  madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(aligned);
}
#endif

}  // namespace

void* AllocateTable(std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (bytes >= kSmallestMapped) {
    if (void* data = MapAligned(MappedSize(bytes))) return data;
    throw std::bad_alloc();
  }
#endif
  return ::operator new(bytes);
}

void FreeTable(void* data, std::size_t bytes) noexcept {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (bytes >= kSmallestMapped) {
    munmap(data, MappedSize(bytes));
    return;
  }
#endif
  ::operator delete(data);
}

}  // namespace kanbelogen
