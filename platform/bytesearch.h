// Byte searches over the text readers' buffers.
#pragma once

#include <cstddef>

// The first byte of the size bytes at p that is a or b, or nullptr.
const char* FindEither(const char* p, std::size_t size, char a, char b);

// The same search, which also adds the address of each byte c before that
// first a or b to found, from left to right, while count is below max. A
// reader that needs the places of one byte in a line finds them with the
// line's end.
const char* FindEitherMarking(const char* p, std::size_t size, char a, char b, char c, const char** found, int max,
                              int& count);
