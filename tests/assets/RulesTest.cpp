// The rules picture at any scale: the JPEG itself at 1, drawn from its vector source above,
// saying the same as the JPEG and as sharp as everything else drawn at that scale.
#include <gtest/gtest.h>

#include "Art.h"
#include "DevicePixels.h"

using namespace zaf::art;

namespace {
// Horizontal neighbours whose greys differ by more than 96: the hard edges of sharp text.
// An enlarged picture spreads each edge over several pixels and has few.
int hardEdges(const QImage& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 1; x < img.width(); ++x)
      n += std::abs(qGray(img.pixel(x, y)) - qGray(img.pixel(x - 1, y))) > 96;
  return n;
}
}  // namespace

TEST(RulesPicture, IsTheJpegAtScaleOne) {
  const QPixmap one = rules(1);
  ASSERT_FALSE(one.isNull());
  EXPECT_DOUBLE_EQ(one.devicePixelRatio(), 1);
  EXPECT_EQ(device(one), rulesPicture().convertToFormat(QImage::Format_RGB32));
}

TEST(RulesPicture, SizesAtEveryScale) {
  for (qreal scale : {1.25, 1.5, 1.875, 2.0, 3.0}) {
    SCOPED_TRACE(scale);
    const QPixmap pm = rules(scale);
    ASSERT_FALSE(pm.isNull());
    EXPECT_EQ(pm.size(), (QSizeF(718, 750) * scale).toSize());
    EXPECT_DOUBLE_EQ(pm.devicePixelRatio(), scale);
    EXPECT_EQ(pm.deviceIndependentSize().toSize(), QSize(718, 750));
  }
  EXPECT_TRUE(rules(0).isNull());
  EXPECT_TRUE(rules(-1).isNull());
}

// Drawn at 2 and brought back to 718 x 750, the picture lays out like the JPEG: the same ink
// in the same places, text and pictures alike. A lost run of text or a misplaced picture
// leaves a patch where one is dark and the other is white.
TEST(RulesPicture, AboveOneSaysWhatTheJpegSays) {
  const QImage jpeg = rulesPicture().convertToFormat(QImage::Format_RGB32);
  const QImage back = device(rules(2)).scaled(718, 750, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  ASSERT_EQ(jpeg.size(), back.size());
  int ink = 0, disagree = 0;
  for (int y = 0; y < 750; ++y)
    for (int x = 0; x < 718; ++x) {
      const int a = qGray(jpeg.pixel(x, y)), b = qGray(back.pixel(x, y));
      ink += a < 110;
      disagree += (a < 110 && b > 200) || (b < 110 && a > 200);
    }
  EXPECT_GT(ink, 10000);
  EXPECT_LT(disagree, ink / 100);
}

// At 3 the picture is drawn, not enlarged: it has the hard edges of text set at that size,
// which the JPEG enlarged to the same size lacks, as the side panel drawn at 3 has them.
TEST(RulesPicture, AboveOneIsSharperThanTheJpegEnlarged) {
  const QRect text(90 * 3, 100 * 3, 500 * 3, 150 * 3);  // body text under the first heading
  const QImage drawn = device(rules(3)).copy(text);
  const QImage enlarged = rulesPicture()
                              .convertToFormat(QImage::Format_RGB32)
                              .scaled(718 * 3, 750 * 3, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .copy(text);
  EXPECT_GT(hardEdges(drawn), 2 * hardEdges(enlarged));
}
