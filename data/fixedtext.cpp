// Texts with a fixed maximum length.
#include "data/fixedtext.h"

#include <algorithm>

void AssignCut(std::string& text, std::string_view from, std::size_t capacity) {
  text.assign(from.data(), std::min(from.size(), capacity));
}
