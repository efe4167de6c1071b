// JPEG (JFIF) decoding into plain RGB pixels, for the about box's banner.
#pragma once

#include "platform/errors.h"

#include <cstdint>
#include <string_view>
#include <vector>

// Decoded picture: three bytes (red, green, blue) a pixel, rows top to bottom,
// no padding between rows.
struct TRgbImage {
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Pixels;
};

// A buffer that is no JPEG the decoder can read completely; the message is
// the decoder's own reason.
class EJpegError : public Exception {
 public:
  using Exception::Exception;
};

// Decodes a whole JPEG held in memory. Damaged or truncated data throws
// EJpegError rather than giving a partly grey picture.
TRgbImage DecodeJpeg(std::string_view data);
