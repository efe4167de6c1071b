// Texts with a fixed maximum length.
#include "data/fixedtext.h"

#include <algorithm>
#include <cstring>

void AssignCut(std::string& text, std::string_view from, std::size_t capacity) {
  const std::size_t size = std::min(from.size(), capacity);
  // Nothing is written where nothing changes: an empty text stays as it is.
  if (size == 0) {
    if (!text.empty()) text.clear();
    return;
  }
  // A text at least as long is written over in place, without the general
  // copy's checks: tables are loaded again with texts of the lengths they held.
  if (size <= text.size()) {
    std::memmove(text.data(), from.data(), size);
    text.resize(size);
    return;
  }
  text.assign(from.data(), size);
}
