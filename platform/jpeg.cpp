// JPEG decoding with libjpeg; libjpeg's fatal errors come back here by longjmp.
#include "platform/jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <string>

namespace {

struct TErrorManager {
  jpeg_error_mgr Base;  // first, so libjpeg's pointer to it is a pointer to us
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX];
};

[[noreturn]] void ErrorExit(j_common_ptr info) {
  auto* manager = reinterpret_cast<TErrorManager*>(info->err);
  (*info->err->format_message)(info, manager->Message);
  std::longjmp(manager->Jump, 1);
}

// libjpeg reports damaged data as a warning and carries on with grey blocks;
// a banner with holes is no banner, so warnings end the decode as well.
// Trace messages (level 1 and up) stay silent rather than going to stderr.
void EmitMessage(j_common_ptr info, int level) {
  if (level < 0) ErrorExit(info);
}

// Nothing here may own a resource: a longjmp back to the setjmp skips every
// destructor between the two. Returns false with the reason in manager.Message.
bool DecodeInto(std::string_view data, TRgbImage& image, TErrorManager& manager) {
  jpeg_decompress_struct info{};
  info.err = jpeg_std_error(&manager.Base);
  manager.Base.error_exit = ErrorExit;
  manager.Base.emit_message = EmitMessage;
  manager.Message[0] = '\0';
  if (setjmp(manager.Jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  try {
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.data()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    image.Width = static_cast<int>(info.output_width);
    image.Height = static_cast<int>(info.output_height);
    const std::size_t rowBytes = std::size_t{info.output_width} * 3;
    image.Pixels.resize(rowBytes * info.output_height);
    while (info.output_scanline < info.output_height) {
      JSAMPROW row = image.Pixels.data() + rowBytes * info.output_scanline;
      jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
  } catch (...) {  // out of memory for the pixels: release libjpeg's state first
    jpeg_destroy_decompress(&info);
    throw;
  }
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

TRgbImage DecodeJpeg(std::string_view data) {
  TRgbImage image;
  TErrorManager manager;
  if (!DecodeInto(data, image, manager)) throw EJpegError(std::string("JPEG: ") + manager.Message);
  return image;
}
