// Byte searches over the text readers' buffers, a vector register at a time.
#include "platform/bytesearch.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// Adds the address of every set bit of mask (bit i: block[i]) to found,
// lowest first, while count is below max.
void TakeMatches(const char* block, uint64_t mask, const char** found, int& count, int max) {
  for (; mask != 0 && count < max; mask &= mask - 1) found[count++] = block + std::countr_zero(mask);
}

// Of one block of 64 bytes: bit i of Stops is set when byte i is a or b, of
// Marks when it is c.
struct TBlockMasks {
  uint64_t Stops;
  uint64_t Marks;
};

// Takes the marks of the block at p that come before its first stop; true
// with stop set when the block holds a stop.
bool TakeBlock(const char* p, TBlockMasks masks, const char** found, int& count, int max, const char*& stop) {
  if (masks.Stops == 0) {
    TakeMatches(p, masks.Marks, found, count, max);
    return false;
  }
  const int first = std::countr_zero(masks.Stops);
  TakeMatches(p, masks.Marks & ((uint64_t{1} << first) - 1), found, count, max);
  stop = p + first;
  return true;
}

// The last bytes of a search, fewer than a block, copied into tail and padded
// with a byte that is none of those looked for, so that the block search
// serves them; the bits it gives name the same places from p on.
void PadTail(char (&tail)[64], const char* p, const char* end, char a, char b, char c) {
  char pad = 0;
  while (pad == a || pad == b || pad == c) ++pad;
  std::memset(tail, pad, sizeof tail);
  std::memcpy(tail, p, static_cast<std::size_t>(end - p));
}

#if defined(__x86_64__)

// Every x86-64 processor has SSE2; most have AVX2, which takes twice the bytes
// per instruction. Which one serves is decided once.
bool ProcessorHasAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}
// Before this is set (another static initializer searching), SSE2 serves.
bool UseAvx2 = ProcessorHasAvx2();

TBlockMasks MasksSse2(const char* block, __m128i a, __m128i b, __m128i c) {
  TBlockMasks masks{0, 0};
  for (int at = 0; at < 64; at += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + at));
    const __m128i stops = _mm_or_si128(_mm_cmpeq_epi8(bytes, a), _mm_cmpeq_epi8(bytes, b));
    masks.Stops |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(stops))) << at;
    masks.Marks |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, c)))) << at;
  }
  return masks;
}

__attribute__((target("avx2"))) TBlockMasks MasksAvx2(const char* block, __m256i a, __m256i b, __m256i c) {
  TBlockMasks masks{0, 0};
  for (int at = 0; at < 64; at += 32) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + at));
    const __m256i stops = _mm256_or_si256(_mm256_cmpeq_epi8(bytes, a), _mm256_cmpeq_epi8(bytes, b));
    masks.Stops |= static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(stops))) << at;
    masks.Marks |= static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, c))))
                   << at;
  }
  return masks;
}

// The two searches differ only in their registers; each is written out so
// that its block masks are inlined into its own loop.
const char* ScanSse2(const char* p, std::size_t size, char a, char b, char c, const char** found, int max, int& count) {
  const char* const end = p + size;
  const __m128i va = _mm_set1_epi8(a), vb = _mm_set1_epi8(b), vc = _mm_set1_epi8(c);
  const char* stop = nullptr;
  for (; end - p >= 64; p += 64) {
    if (TakeBlock(p, MasksSse2(p, va, vb, vc), found, count, max, stop)) return stop;
  }
  if (p == end) return nullptr;
  char tail[64];
  PadTail(tail, p, end, a, b, c);
  return TakeBlock(p, MasksSse2(tail, va, vb, vc), found, count, max, stop) ? stop : nullptr;
}

__attribute__((target("avx2"))) const char* ScanAvx2(const char* p, std::size_t size, char a, char b, char c,
                                                     const char** found, int max, int& count) {
  const char* const end = p + size;
  const __m256i va = _mm256_set1_epi8(a), vb = _mm256_set1_epi8(b), vc = _mm256_set1_epi8(c);
  const char* stop = nullptr;
  for (; end - p >= 64; p += 64) {
    if (TakeBlock(p, MasksAvx2(p, va, vb, vc), found, count, max, stop)) return stop;
  }
  if (p == end) return nullptr;
  char tail[64];
  PadTail(tail, p, end, a, b, c);
  return TakeBlock(p, MasksAvx2(tail, va, vb, vc), found, count, max, stop) ? stop : nullptr;
}

#endif

const char* Scan(const char* p, std::size_t size, char a, char b, char c, const char** found, int max, int& count) {
#if defined(__x86_64__)
  return UseAvx2 ? ScanAvx2(p, size, a, b, c, found, max, count) : ScanSse2(p, size, a, b, c, found, max, count);
#else
  for (const char* const end = p + size; p < end; ++p) {
    if (*p == a || *p == b) return p;
    if (*p == c && count < max) found[count++] = p;
  }
  return nullptr;
#endif
}

}  // namespace

void AllowAvx2Search(bool allowed) {
#if defined(__x86_64__)
  UseAvx2 = allowed && ProcessorHasAvx2();
#else
  (void)allowed;
#endif
}

const char* FindEither(const char* p, std::size_t size, char a, char b) {
  int none = 0;
  return Scan(p, size, a, b, a, nullptr, 0, none);
}

const char* FindEitherMarking(const char* p, std::size_t size, char a, char b, char c, const char** found, int max,
                              int& count) {
  return Scan(p, size, a, b, c, found, max, count);
}
