// The rules picture: a baseline JFIF JPEG of 718 x 750 in three unsubsampled components,
// decoded by our own libjpeg path, which must survive bad data rather than end the process.
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

#include "Art.h"
#include "Jpeg.h"

namespace {
// The frame markers up to the first scan, in file order.
std::vector<int> markers(const QByteArray& data) {
  std::vector<int> found;
  const auto byte = [&](qsizetype i) { return int(static_cast<unsigned char>(data[i])); };
  qsizetype i = 2;  // after SOI
  while (i + 4 <= data.size() && byte(i) == 0xFF) {
    const int marker = byte(i + 1);
    found.push_back(marker);
    if (marker == 0xDA) break;  // start of scan: the headers end here
    i += 2 + (byte(i + 2) << 8 | byte(i + 3));
  }
  return found;
}

struct Header {
  bool ok = false;
  int width = 0, height = 0, components = 0;
  bool progressive = true, jfif = false, unsubsampled = false;
  J_COLOR_SPACE space = JCS_UNKNOWN;
};

struct Jump {
  jpeg_error_mgr pub;
  std::jmp_buf at;
};

[[noreturn]] void fail(j_common_ptr c) { std::longjmp(reinterpret_cast<Jump*>(c->err)->at, 1); }

bool readHeader(jpeg_decompress_struct& d, Jump& err, const QByteArray& data, Header& h) {
  if (setjmp(err.at)) return false;
  jpeg_CreateDecompress(&d, JPEG_LIB_VERSION, sizeof(d));
  jpeg_mem_src(&d, reinterpret_cast<const unsigned char*>(data.constData()),
               static_cast<unsigned long>(data.size()));
  jpeg_read_header(&d, TRUE);
  h.width = int(d.image_width);
  h.height = int(d.image_height);
  h.components = d.num_components;
  h.progressive = d.progressive_mode;
  h.jfif = d.saw_JFIF_marker;
  h.space = d.jpeg_color_space;
  h.unsubsampled = true;
  for (int c = 0; c < d.num_components; ++c)
    h.unsubsampled = h.unsubsampled && d.comp_info[c].h_samp_factor == 1 &&
                     d.comp_info[c].v_samp_factor == 1;
  return true;
}

Header header(const QByteArray& data) {
  jpeg_decompress_struct d{};
  Jump err{};
  d.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = fail;
  Header h;
  h.ok = readHeader(d, err, data, h);
  jpeg_destroy_decompress(&d);
  return h;
}
}  // namespace

TEST(RulesJpeg, IsBaselineJfifWithoutSubsampling) {
  const QByteArray data = zaf::art::rulesJpeg();
  ASSERT_FALSE(data.isEmpty());
  const Header h = header(data);
  ASSERT_TRUE(h.ok);
  EXPECT_EQ(h.width, 718);
  EXPECT_EQ(h.height, 750);
  EXPECT_EQ(h.components, 3);
  EXPECT_EQ(h.space, JCS_YCbCr);
  EXPECT_TRUE(h.jfif);
  EXPECT_FALSE(h.progressive);
  EXPECT_TRUE(h.unsubsampled);
  // Baseline is the frame type SOF0, and nothing but it.
  const std::vector<int> m = markers(data);
  EXPECT_EQ(std::count(m.begin(), m.end(), 0xC0), 1);
  for (int sof : {0xC1, 0xC2, 0xC3, 0xC5, 0xC6, 0xC7, 0xC9, 0xCA, 0xCB, 0xCD, 0xCE, 0xCF})
    EXPECT_EQ(std::count(m.begin(), m.end(), sof), 0) << std::hex << sof;
  EXPECT_EQ(m.front(), 0xE0);  // APP0, the JFIF marker, right after SOI
}

TEST(RulesJpeg, DecodesThroughOurLibjpegPath) {
  const QImage img = zaf::art::rulesPicture();
  ASSERT_EQ(img.size(), QSize(718, 750));
  // Text on white: mostly white, with enough dark ink to be text.
  int white = 0, ink = 0;
  for (int y = 0; y < img.height(); y += 2)
    for (int x = 0; x < img.width(); x += 2) {
      const int v = qGray(img.pixel(x, y));
      white += v > 245;
      ink += v < 110;
    }
  const int samples = (718 / 2) * (750 / 2);
  EXPECT_GT(white, samples * 7 / 10);
  EXPECT_GT(ink, 2000);
}

TEST(RulesJpeg, BadDataGivesANullImage) {
  const QByteArray good = zaf::art::rulesJpeg();
  const QByteArray cases[] = {{}, "not a jpeg at all", good.left(300)};
  for (const QByteArray& bad : cases) EXPECT_TRUE(zaf::art::decodeJpeg(bad).isNull()) << bad.size();
}
