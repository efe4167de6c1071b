// Byte searches over the text readers' buffers.
#include "platform/bytesearch.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

const char* Find(const char* p, std::size_t size, char c) {
  return size == 0 ? nullptr : static_cast<const char*>(std::memchr(p, c, size));
}

constexpr std::size_t BlockSize = 64;

// Bit i is set when bytes[i] is c, for the size bytes at bytes (at most a block).
uint64_t MatchesByByte(const char* bytes, std::size_t size, char c) {
  uint64_t mask = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (bytes[i] == c) mask |= uint64_t{1} << i;
  }
  return mask;
}

// The same for a whole block. A full line of the notes file holds 50 double
// quotes in some 2 KB: every x86-64 processor compares 16 bytes at once.
#if defined(__SSE2__)
uint64_t BlockMatches(const char* block, char c) {
  const __m128i pattern = _mm_set1_epi8(c);
  uint64_t mask = 0;
  for (std::size_t at = 0; at < BlockSize; at += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + at));
    mask |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, pattern)))) << at;
  }
  return mask;
}
#else
uint64_t BlockMatches(const char* block, char c) { return MatchesByByte(block, BlockSize, c); }
#endif

// Adds the address of every set bit of mask (bit i: bytes[i]) to found,
// lowest first, while count is below max.
void TakeMarks(const char* bytes, uint64_t mask, const char** found, int max, int& count) {
  for (; mask != 0 && count < max; mask &= mask - 1) found[count++] = bytes + std::countr_zero(mask);
}

}  // namespace

const char* FindEither(const char* p, std::size_t size, char a, char b) {
  const char* const first = Find(p, size, a);
  const char* const earlier = Find(p, first != nullptr ? static_cast<std::size_t>(first - p) : size, b);
  return earlier != nullptr ? earlier : first;
}

const char* FindEitherMarking(const char* p, std::size_t size, char a, char b, char c, const char** found, int max,
                              int& count) {
  const char* const stop = FindEither(p, size, a, b);
  const char* const end = stop != nullptr ? stop : p + size;
  for (; count < max && static_cast<std::size_t>(end - p) >= BlockSize; p += BlockSize) {
    TakeMarks(p, BlockMatches(p, c), found, max, count);
  }
  if (count < max) TakeMarks(p, MatchesByByte(p, static_cast<std::size_t>(end - p), c), found, max, count);
  return stop;
}
