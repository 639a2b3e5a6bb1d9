#pragma once

#include <cstddef>

namespace kanbelogen {

/// Memory for a table of `bytes` bytes. Tables of a quarter megabyte or more (a long script's
/// pose table and frames) are mapped on their own, aligned to huge pages and offered them where
/// the system has them (Linux), so that filling one takes a few page faults instead of
/// thousands; smaller ones, and every table elsewhere, come from operator new. Throws
/// std::bad_alloc when no memory is left, as operator new does.
void* AllocateTable(std::size_t bytes);

/// Returns the memory of AllocateTable(bytes), with the same `bytes`.
void FreeTable(void* data, std::size_t bytes) noexcept;

/// The standard allocator interface over AllocateTable, for the result's large tables. All
/// instances are interchangeable.
template <typename T>
struct TableAllocator {
  using value_type = T;

  TableAllocator() = default;
  template <typename U>
  TableAllocator(const TableAllocator<U>&) noexcept {}

  T* allocate(std::size_t count) { return static_cast<T*>(AllocateTable(count * sizeof(T))); }
  void deallocate(T* data, std::size_t count) noexcept { FreeTable(data, count * sizeof(T)); }

  template <typename U>
  bool operator==(const TableAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace kanbelogen
