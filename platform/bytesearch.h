// Byte searches over the text readers' buffers, a vector register at a time.
#pragma once

#include <cstddef>

// The first byte of the size bytes at p that is a or b, or nullptr: one pass
// over the bytes instead of one search for each.
const char* FindEither(const char* p, std::size_t size, char a, char b);

// The same search, which on its way adds the address of each byte c before
// that first a or b to found, from left to right, while count is below max.
// A reader that needs the places of one byte in a line finds them in the
// pass that finds the line's end.
const char* FindEitherMarking(const char* p, std::size_t size, char a, char b, char c, const char** found, int max,
                              int& count);

// Lets the searches use AVX2 where the processor has it (the default), or
// only SSE2, so that tests can check both.
void AllowAvx2Search(bool allowed);
