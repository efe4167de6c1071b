// Memory of large tables, asked of the system in large pages where it can.
#include "platform/memory.h"

#include <cstdint>
#include <sys/mman.h>

void AdviseLargePages(void* start, std::size_t size) {
  const auto first = reinterpret_cast<std::uintptr_t>(start);
  const std::uintptr_t begin = (first + LargePageSize - 1) & ~(LargePageSize - 1);
  const std::uintptr_t end = (first + size) & ~(LargePageSize - 1);
  // A refusal (no large pages, a kernel without them) leaves small pages.
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}
