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
// lowest first, until count reaches max; false once it has.
bool TakeMatches(const char* block, uint64_t mask, const char** found, int& count, int max) {
  for (; mask != 0; mask &= mask - 1) {
    found[count++] = block + std::countr_zero(mask);
    if (count == max) return false;
  }
  return true;
}

// The last bytes of a search, fewer than a block, one by one.
const char* FindEitherTail(const char* p, const char* end, char a, char b) {
  for (; p < end; ++p) {
    if (*p == a || *p == b) return p;
  }
  return nullptr;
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

uint64_t MaskSse2(const char* block, __m128i c) {
  const auto part = [&](int at) -> uint64_t {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + at));
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, c)));
  };
  return part(0) | part(16) << 16 | part(32) << 32 | part(48) << 48;
}

__attribute__((target("avx2"))) uint64_t MaskAvx2(const char* block, __m256i c) {
  const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block));
  const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + 32));
  return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, c))) |
         static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, c)))) << 32;
}

const char* FindEitherSse2(const char* p, std::size_t size, char a, char b) {
  const char* const end = p + size;
  const __m128i va = _mm_set1_epi8(a);
  const __m128i vb = _mm_set1_epi8(b);
  for (; end - p >= 16; p += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, va), _mm_cmpeq_epi8(bytes, vb)));
    if (mask != 0) return p + std::countr_zero(static_cast<unsigned>(mask));
  }
  return FindEitherTail(p, end, a, b);
}

// Bytes set where the 32 bytes at p are a or b.
__attribute__((target("avx2"))) inline __m256i EitherAvx2(const char* p, __m256i a, __m256i b) {
  const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  return _mm256_or_si256(_mm256_cmpeq_epi8(bytes, a), _mm256_cmpeq_epi8(bytes, b));
}

__attribute__((target("avx2"))) const char* FindEitherAvx2(const char* p, std::size_t size, char a, char b) {
  const char* const end = p + size;
  const __m256i va = _mm256_set1_epi8(a);
  const __m256i vb = _mm256_set1_epi8(b);
  for (; end - p >= 64; p += 64) {
    const __m256i low = EitherAvx2(p, va, vb);
    const __m256i high = EitherAvx2(p + 32, va, vb);
    if (_mm256_testz_si256(_mm256_or_si256(low, high), _mm256_or_si256(low, high))) continue;
    const uint64_t mask = static_cast<uint32_t>(_mm256_movemask_epi8(low)) |
                          static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(high))) << 32;
    return p + std::countr_zero(mask);
  }
  for (; end - p >= 32; p += 32) {
    const int mask = _mm256_movemask_epi8(EitherAvx2(p, va, vb));
    if (mask != 0) return p + std::countr_zero(static_cast<unsigned>(mask));
  }
  return FindEitherTail(p, end, a, b);
}

// The last bytes of a search for FindEach, fewer than a block, copied into
// tail and padded with bytes that are not c, so that the block search serves
// them; the bits it gives name the same places from p on.
void PadTail(char (&tail)[64], const char* p, const char* end, char c) {
  std::memset(tail, c == 0 ? 1 : 0, sizeof tail);
  std::memcpy(tail, p, static_cast<std::size_t>(end - p));
}

int FindEachSse2(const char* p, std::size_t size, char c, const char** found, int max) {
  const char* const end = p + size;
  const __m128i vc = _mm_set1_epi8(c);
  int count = 0;
  for (; end - p >= 64; p += 64) {
    if (!TakeMatches(p, MaskSse2(p, vc), found, count, max)) return count;
  }
  if (p < end && count < max) {
    char tail[64];
    PadTail(tail, p, end, c);
    TakeMatches(p, MaskSse2(tail, vc), found, count, max);
  }
  return count;
}

__attribute__((target("avx2"))) int FindEachAvx2(const char* p, std::size_t size, char c, const char** found, int max) {
  const char* const end = p + size;
  const __m256i vc = _mm256_set1_epi8(c);
  int count = 0;
  for (; end - p >= 64; p += 64) {
    if (!TakeMatches(p, MaskAvx2(p, vc), found, count, max)) return count;
  }
  if (p < end && count < max) {
    char tail[64];
    PadTail(tail, p, end, c);
    TakeMatches(p, MaskAvx2(tail, vc), found, count, max);
  }
  return count;
}

#endif

}  // namespace

void AllowAvx2Search(bool allowed) {
#if defined(__x86_64__)
  UseAvx2 = allowed && ProcessorHasAvx2();
#else
  (void)allowed;
#endif
}

const char* FindEither(const char* p, std::size_t size, char a, char b) {
#if defined(__x86_64__)
  return UseAvx2 ? FindEitherAvx2(p, size, a, b) : FindEitherSse2(p, size, a, b);
#else
  return FindEitherTail(p, p + size, a, b);
#endif
}

int FindEach(const char* p, std::size_t size, char c, const char** found, int max) {
#if defined(__x86_64__)
  if (max <= 0) return 0;
  return UseAvx2 ? FindEachAvx2(p, size, c, found, max) : FindEachSse2(p, size, c, found, max);
#else
  int count = 0;
  for (const char* const end = p + size; count < max; ++p) {
    p = static_cast<const char*>(std::memchr(p, c, static_cast<std::size_t>(end - p)));
    if (p == nullptr) break;
    found[count++] = p;
  }
  return count;
#endif
}
