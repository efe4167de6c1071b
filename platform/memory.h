// Memory of large tables, asked of the system in large pages where it can.
#pragma once

#include <cstddef>

// The size and alignment of one large page (2 MB on x86-64, and on arm64 with
// small pages of 4 KiB); where the system's large page is another size, the
// advice may do nothing.
inline constexpr std::size_t LargePageSize = std::size_t{2} << 20;

// Asks the system to back the whole large pages within the size bytes at
// start with large pages. Where the system offers none, nothing changes.
void AdviseLargePages(void* start, std::size_t size);
