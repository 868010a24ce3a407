// The colour-vision simulation that the far-hint tests and the review pictures rely on: the
// published matrices, applied to linear light, leave grey alone.
#include <gtest/gtest.h>

#include "ColourVision.h"

using namespace zaf::art::review;

TEST(ColourVision, GreyStaysAndRedAndGreenMeet) {
  for (Deficiency d : {Deficiency::Deuteranopia, Deficiency::Protanopia})
    for (int v : {0, 60, 128, 255}) EXPECT_EQ(simulate(qRgb(v, v, v), d), qRgb(v, v, v)) << v;
  // Pure red through the deuteranopia matrix in linear light: (0.367, 0.280, -0.012), which
  // is (163, 144, 0) in sRGB. Applied to the sRGB values themselves it would be (94, 71, 0).
  EXPECT_EQ(simulate(qRgb(255, 0, 0), Deficiency::Deuteranopia), qRgb(163, 144, 0));
  // The protanope's red is much darker: the first row's red weight is 0.152.
  EXPECT_EQ(qRed(simulate(qRgb(255, 0, 0), Deficiency::Protanopia)), 109);
  EXPECT_EQ(qAlpha(simulate(qRgba(255, 0, 0, 7), Deficiency::Protanopia)), 7);
  Deficiency d{};
  EXPECT_TRUE(parseDeficiency("protanopia", d));
  EXPECT_EQ(d, Deficiency::Protanopia);
  EXPECT_FALSE(parseDeficiency("tritanopia", d));
}
