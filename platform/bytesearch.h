// Byte searches over the text readers' buffers, a vector register at a time.
#pragma once

#include <cstddef>

// The first byte of the size bytes at p that is a or b, or nullptr: one pass
// over the bytes instead of one search for each.
const char* FindEither(const char* p, std::size_t size, char a, char b);

// Puts the addresses of the first max bytes equal to c among the size bytes
// at p into found, from left to right, and returns their count. One pass that
// takes every match of a block at once: far cheaper than a search call for
// each match where matches are close together.
int FindEach(const char* p, std::size_t size, char c, const char** found, int max);

// Lets the searches use AVX2 where the processor has it (the default), or
// only SSE2, so that tests can check both.
void AllowAvx2Search(bool allowed);
