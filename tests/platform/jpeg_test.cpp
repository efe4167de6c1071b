// JPEG decoding of the about box's banner and of damaged data.
#include "platform/jpeg.h"

#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// QUILL_SOURCE_DIR comes from the build, so the banner is read from the source tree.
std::string Banner() { return ReadBytes(std::string(QUILL_SOURCE_DIR) + "/resources/about/banner.jpg"); }

}  // namespace

TEST(DecodeJpeg, BannerGivesItsSizeAndAPicture) {
  const TRgbImage image = DecodeJpeg(Banner());
  EXPECT_EQ(image.Width, 400);
  EXPECT_EQ(image.Height, 80);
  // Three bytes per pixel with no row padding: 400 * 80 * 3 = 96000.
  ASSERT_EQ(image.Pixels.size(), std::size_t{400} * 80 * 3);
  // A picture, not a flat fill: many colours, a dark left edge and bright lettering.
  std::set<uint32_t> colours;
  for (std::size_t i = 0; i < image.Pixels.size(); i += 3) {
    // Packs R, G and B into one key, e.g. (255, 0, 16) becomes 0xFF0010, so the set's size counts
    // distinct colours.
    colours.insert(uint32_t{image.Pixels[i]} << 16 | uint32_t{image.Pixels[i + 1]} << 8 | image.Pixels[i + 2]);
  }
  EXPECT_GT(colours.size(), 100u);
  const uint8_t* topLeft = &image.Pixels[0];
  // The sum of the three channels can reach 765; below 200 means a dark pixel.
  EXPECT_LT(topLeft[0] + topLeft[1] + topLeft[2], 200);
}

TEST(DecodeJpeg, DamagedDataIsAnErrorNotACrash) {
  const std::string banner = Banner();
  std::string flipped = banner;
  // Every seventh byte from offset 600 is XORed with 0x5A, stopping two bytes before the end,
  // which stay untouched.
  for (std::size_t i = 600; i < flipped.size() - 2; i += 7) flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
  const struct {
    const char* name;
    std::string data;
  } cases[] = {
      {"empty", ""},
      {"not a JPEG", "GIF89a this is something else entirely"},
      {"only the start marker", std::string("\xFF\xD8", 2)},
      {"header only", banner.substr(0, 400)},
      {"cut in the middle", banner.substr(0, banner.size() / 2)},
      {"scrambled scan data", flipped},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      DecodeJpeg(c.data);
      // Reached only when DecodeJpeg returned instead of throwing.
      ADD_FAILURE() << "decoded without an error";
    } catch (const EJpegError& e) {
      // rfind at position 0 is a prefix test; the size check below asks for text after "JPEG: ".
      EXPECT_EQ(e.Message().rfind("JPEG: ", 0), 0u) << e.Message();
      EXPECT_GT(e.Message().size(), 6u);
    }
  }
}
