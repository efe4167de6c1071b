// Texts held inside their record.
#include "data/inlinetext.h"

#include <cstring>

void CopyInlineText(char* to, const char* from, std::size_t n) {
  if (n != 0) std::memcpy(to, from, n);  // an empty view may have no address
}
