// The pictures: sizes at any scale, the tile identities, the arrows' directions in both looks,
// far told from near without colour, and the side panel's agreement with the places of the
// controls drawn over it.
#include <gtest/gtest.h>

#include <QPixmap>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "Art.h"
#include "DevicePixels.h"
#include "ColourVision.h"

using namespace zaf::art;

namespace {
bool isWhite(QRgb c, int atLeast = 255) {
  return qRed(c) >= atLeast && qGreen(c) >= atLeast && qBlue(c) >= atLeast;
}

// Pure white inside the button: the symbol's own white, which no face colour reaches even
// under the gloss.
std::vector<bool> whiteMask(int index, TileLook look = TileLook::Catalogue) {
  const QImage img = device(tile(index, 1, look));
  std::vector<bool> mask(32 * 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      mask[std::size_t(y * 32 + x)] = std::hypot(x + 0.5 - 16, y + 0.5 - 16) < 14 &&
                                      isWhite(img.pixel(x, y), 250);
  return mask;
}

std::size_t count(const std::vector<bool>& m) { return std::size_t(std::count(m.begin(), m.end(), true)); }

std::size_t differing(const std::vector<bool>& a, const std::vector<bool>& b) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

// Turned about the tile's centre by a multiple of 45 degrees clockwise on the screen;
// pixels are taken from their nearest source.
std::vector<bool> turned(const std::vector<bool>& m, int eighths) {
  const double t = eighths * std::numbers::pi / 4, c = std::cos(t), s = std::sin(t);
  std::vector<bool> out(m.size());
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const double px = x + 0.5 - 16, py = y + 0.5 - 16;
      const int sx = int(std::floor(16 + px * c + py * s)), sy = int(std::floor(16 - px * s + py * c));
      if (sx >= 0 && sx < 32 && sy >= 0 && sy < 32)
        out[std::size_t(y * 32 + x)] = m[std::size_t(sy * 32 + sx)];
    }
  return out;
}

int width(const std::vector<bool>& m, int row) {
  return int(std::count(m.begin() + row * 32, m.begin() + row * 32 + 32, true));
}
}  // namespace

TEST(Pictures, SizesAtEveryScale) {
  struct Case {
    const char* what;
    std::function<QPixmap(qreal)> draw;
    QSize logical;
  };
  const std::vector<Case> cases{
      {"tile", [](qreal s) { return tile(12, s); }, {32, 32}},
      {"sound button", [](qreal s) { return soundButton(0, s); }, {58, 59}},
      {"panel", [](qreal s) { return picture(Picture::PanelBackground, s); }, {275, 750}},
      {"name window", [](qreal s) { return picture(Picture::NameBackground, s); }, {400, 300}},
      {"summary window", [](qreal s) { return picture(Picture::SummaryBackground, s); }, {400, 300}},
      {"OK button", [](qreal s) { return picture(Picture::OkButton, s); }, {65, 65}},
      {"clock face", [](qreal s) { return picture(Picture::ClockFace, s); }, {32, 31}},
  };
  for (const Case& c : cases)
    for (qreal scale : {1.0, 1.25, 2.0, 3.0}) {
      SCOPED_TRACE(testing::Message() << c.what << " at " << scale);
      const QPixmap pm = c.draw(scale);
      ASSERT_FALSE(pm.isNull());
      EXPECT_EQ(pm.size(), (QSizeF(c.logical) * scale).toSize());
      EXPECT_DOUBLE_EQ(pm.devicePixelRatio(), scale);
      EXPECT_EQ(pm.deviceIndependentSize().toSize(), c.logical);
    }
  EXPECT_EQ(logicalSize(Picture::PanelBackground), QSize(275, 750));
  EXPECT_EQ(logicalSize(Picture::ClockFace), QSize(32, 31));
}

TEST(Pictures, OutOfRangeIndicesGiveNoPicture) {
  EXPECT_TRUE(tile(-1, 1).isNull());
  EXPECT_TRUE(tile(35, 1).isNull());
  EXPECT_TRUE(soundButton(2, 1).isNull());
  EXPECT_TRUE(tile(0, 0).isNull());
}

// Every tile is a button filling its square: white only in the corners outside the circle.
TEST(Tiles, FillTheSquareExceptTheCorners) {
  for (int i = 0; i < 35; ++i) {
    SCOPED_TRACE(i);
    const QImage img = device(tile(i, 1));
    for (QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)})
      EXPECT_TRUE(isWhite(img.pixel(corner)));
    for (int a = 0; a < 360; a += 5) {
      const double t = a * std::numbers::pi / 180;
      const QPoint rim(int(16 + 14.5 * std::cos(t)), int(16 + 14.5 * std::sin(t)));
      EXPECT_FALSE(isWhite(img.pixel(rim), 235)) << "rim at " << a << " degrees";
    }
  }
}

TEST(Tiles, UnusedCodesShowTheCoveredField) {
  for (qreal scale : {1.0, 2.0})
    for (int i : {5, 10, 15, 25}) EXPECT_EQ(device(tile(i, scale)), device(tile(0, scale))) << i;
}

// 20 (treasure) and 30 (idle board) share the bag; only the button's colour differs.
TEST(Tiles, TreasureAndIdleBoardDifferOnlyInTheButton) {
  const QImage treasure = device(tile(20, 2)), idle = device(tile(30, 2));
  int shared = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      if (std::hypot(x + 0.5 - 32, y + 0.5 - 32) > 30) continue;
      const QRgb a = treasure.pixel(x, y), b = idle.pixel(x, y);
      if (a == b) {
        ++shared;
        continue;
      }
      // Where the button shows through, even at the bag's soft edges, the treasure's is the
      // bluer one: grey-blue against taupe.
      EXPECT_GT(qBlue(a) - qRed(a), qBlue(b) - qRed(b)) << x << "," << y;
    }
  EXPECT_GT(shared, 600);  // the bag, about a fifth of the button
  EXPECT_NE(treasure, idle);
}

// The arrows of one set, by keypad digit: 8 points up (its head, the widest part, lies above
// the centre, its shaft below), every other digit is 8's arrow turned its way, and no two
// directions look alike.
void expectKeypadArrows(const std::function<std::vector<bool>(int)>& arrow) {
  const std::vector<bool> up = arrow(8);
  const std::size_t area = count(up);
  ASSERT_GT(area, 120u);
  int widest = 0;
  for (int row = 1; row < 32; ++row) widest = width(up, row) > width(up, widest) ? row : widest;
  EXPECT_LT(widest, 16);
  EXPECT_LT(2 * width(up, 22), width(up, widest));

  // Keypad digit and its turn from 8 in eighths, clockwise: 9 up-right, 6 right, ...
  const std::pair<int, int> directions[] = {{8, 0}, {9, 1}, {6, 2}, {3, 3},
                                            {2, 4}, {1, 5}, {4, 6}, {7, 7}};
  std::vector<std::vector<bool>> seen;
  for (const auto& [d, eighths] : directions) {
    SCOPED_TRACE(d);
    const std::vector<bool> mask = arrow(d);
    // Straight turns map pixels onto pixels; slanted ones resample, so allow more.
    EXPECT_LE(differing(turned(up, eighths), mask), area / (eighths % 2 ? 5 : 12));
    for (const auto& other : seen) EXPECT_GT(differing(other, mask), area / 3);
    seen.push_back(mask);
  }
}

// Near, far and old hints of a direction share one arrow. Edge pixels may differ with the
// colour beneath.
TEST(Tiles, EachDirectionHasOneArrowInThreeColours) {
  expectKeypadArrows([](int d) { return whiteMask(d); });
  const std::size_t area = count(whiteMask(8));
  for (int d : {1, 2, 3, 4, 6, 7, 8, 9}) {
    SCOPED_TRACE(d);
    EXPECT_LE(differing(whiteMask(d + 10), whiteMask(d)), area / 20);
    EXPECT_LE(differing(whiteMask(d + 20), whiteMask(d)), area / 20);
  }
}

TEST(Tiles, ButtonsHaveTheirColours) {
  // The face at (4, 16): below the gloss, above the glow, left of every symbol.
  struct Case {
    int index;
    QColor colour;
  };
  const Case cases[] = {{0, {169, 159, 130}}, {1, {67, 176, 24}}, {11, {231, 111, 99}},
                        {20, {138, 157, 188}}, {21, {165, 153, 141}}};
  for (const Case& c : cases) {
    const QColor got = device(tile(c.index, 1)).pixelColor(4, 16);
    EXPECT_NEAR(got.red(), c.colour.red(), 30) << c.index;
    EXPECT_NEAR(got.green(), c.colour.green(), 30) << c.index;
    EXPECT_NEAR(got.blue(), c.colour.blue(), 30) << c.index;
  }
}

TEST(SoundButton, OffIsCrossedOutInRed) {
  auto reds = [](int index) {
    const QImage img = device(soundButton(index, 1));
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        const QRgb c = img.pixel(x, y);
        n += qRed(c) > 180 && qGreen(c) < 90 && qBlue(c) < 90;
      }
    return n;
  };
  EXPECT_GT(reds(0), 150);
  EXPECT_EQ(reds(1), 0);
  const QImage on = device(soundButton(1, 1));
  EXPECT_TRUE(isWhite(on.pixel(0, 0)));  // drawn with white as transparent on the panel
}

// The window draws its buttons and read-outs at fixed places over this picture, which sits
// at (9, 9) of the window; so each place below is a control's place less (9, 9).
TEST(Panel, PaintedElementsLieUnderTheirControls) {
  const QImage panel = device(picture(Picture::PanelBackground, 1));
  auto centre = [](QRect r) { return r.center(); };
  const QRect image2(198, 674, 57, 56), image3(14, 673, 55, 56), image6(71, 673, 57, 57),
      image5(129, 673, 57, 57), zsak(215, 291, 25, 23);
  // The lower part of each painted button, below its white symbol.
  auto lower = [&](QRect r) { return panel.pixelColor(centre(r) + QPoint(0, 23)); };
  for (QRect brown : {image3, image6}) {
    const QColor c = lower(brown);
    EXPECT_TRUE(c.red() > c.green() && c.green() > c.blue() && c.red() < 200) << c.name().toStdString();
  }
  const QColor exit = lower(image2);
  EXPECT_GT(exit.red(), exit.green() + 80) << exit.name().toStdString();
  // The sound button brings its own picture: its place is left white.
  for (int y = image5.top() + 2; y < image5.bottom() - 2; ++y)
    for (int x = image5.left() + 2; x < image5.right() - 2; ++x)
      ASSERT_TRUE(isWhite(panel.pixel(x, y))) << x << "," << y;
  // lblZsak is written on a white bag on the orange badge.
  EXPECT_TRUE(isWhite(panel.pixel(centre(zsak)), 200));
  const QColor badge = panel.pixelColor(centre(zsak) + QPoint(20, 0));
  EXPECT_TRUE(badge.red() > 200 && badge.green() > 100 && badge.blue() < 100)
      << badge.name().toStdString();
  // The high-score rows (white labels) lie inside the box, whose bottom edge is dark blue.
  for (int i = 0; i < 5; ++i)
    for (int x = 31; x < 181; x += 10) ASSERT_TRUE(isWhite(panel.pixel(x, 519 + 24 * i + 6)));
  const QColor boxBottom = panel.pixelColor(130, 640);
  EXPECT_GT(boxBottom.blue(), boxBottom.red() + 40) << boxBottom.name().toStdString();
}

TEST(ProgramIcon, IsTheTreasureButtonWithTransparentCorners) {
  const QIcon icon = programIcon();
  ASSERT_FALSE(icon.isNull());
  const QImage img = icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(img.size(), QSize(32, 32));
  EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(img.pixel(31, 31)), 0);
  EXPECT_EQ(qAlpha(img.pixel(4, 16)), 255);
  const QRgb face = img.pixel(4, 16);
  EXPECT_GT(qBlue(face), qRed(face));  // grey-blue, as tile 20
}

// The colour-safe look changes the far hints and nothing else, at every scale.
TEST(ColourSafeTiles, DifferFromTheCatalogueExactlyInTheFarHints) {
  for (qreal scale : {1.0, 2.0})
    for (int i = 0; i < kTileCount; ++i) {
      SCOPED_TRACE(testing::Message() << "tile " << i << " at " << scale);
      const QImage catalogue = device(tile(i, scale)), safe = device(tile(i, scale, TileLook::ColourSafe));
      const bool far = (i >= 11 && i <= 14) || (i >= 16 && i <= 19);
      EXPECT_EQ(differsInColourSafeLook(i), far);
      EXPECT_EQ(catalogue != safe, far);
    }
  EXPECT_TRUE(tile(35, 1, TileLook::ColourSafe).isNull());
}

TEST(ColourSafeTiles, FarArrowsPointTheirWays) {
  expectKeypadArrows([](int d) { return whiteMask(d + 10, TileLook::ColourSafe); });
}

// A player who cannot tell red from green must still tell far from near: seen in grey, or
// through the simulations of deuteranopia and protanopia and then in grey, the far tile
// differs from the near one of its direction in a clear patch (the second head and the notch
// before it), where the catalogue's differ only in a faint change of brightness of the face.
TEST(ColourSafeTiles, FarIsToldFromNearWithoutColour) {
  struct View {
    const char* name;
    std::function<QRgb(QRgb)> see;
  };
  const View views[] = {
      {"grey", [](QRgb c) { return c; }},
      {"deuteranopia", [](QRgb c) { return review::simulate(c, review::Deficiency::Deuteranopia); }},
      {"protanopia", [](QRgb c) { return review::simulate(c, review::Deficiency::Protanopia); }},
  };
  // Pixels of the button where the two tiles, so seen, differ by more than a quarter of the
  // grey scale.
  auto clearlyDifferent = [](const View& v, const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        if (std::hypot(x + 0.5 - 16, y + 0.5 - 16) < 14.5)
          n += std::abs(qGray(v.see(a.pixel(x, y))) - qGray(v.see(b.pixel(x, y)))) > 64;
    return n;
  };
  for (const View& v : views)
    for (int d : {1, 2, 3, 4, 6, 7, 8, 9}) {
      SCOPED_TRACE(testing::Message() << v.name << ", direction " << d);
      const QImage near = device(tile(d, 1));
      // About 50 pixels for the colour-safe far arrow, none at all for the catalogue's.
      EXPECT_GE(clearlyDifferent(v, near, device(tile(d + 10, 1, TileLook::ColourSafe))), 25);
      EXPECT_LE(clearlyDifferent(v, near, device(tile(d + 10, 1))), 5);  // why the look exists
    }
}

// The ring round the read-outs ran through lblPont and struck through its right-aligned
// value at every size; nothing may be painted under the label.
TEST(Panel, TheRingLeavesTheTreasureValueClear) {
  for (qreal scale : {1.0, 1.5, 1.875, 3.0}) {
    SCOPED_TRACE(scale);
    const QImage panel = device(picture(Picture::PanelBackground, scale));
    // lblPont at (152, 234) of the window, 76 x 42; the panel lies at (9, 9).
    const QRect pont = QRectF(143 * scale, 225 * scale, 76 * scale, 42 * scale).toAlignedRect();
    int painted = 0;
    for (int y = pont.top(); y <= pont.bottom(); ++y)
      for (int x = pont.left(); x <= pont.right(); ++x) painted += !isWhite(panel.pixel(x, y), 250);
    EXPECT_EQ(painted, 0);
  }
}

// The sound-off picture stood beside the exit button as a second X: a red one on brown next
// to a white one on red. Players mistook one for the other, and a player who sees red and
// brown alike has only the shapes to go by. The red mark of sound off must be one stroke
// through the notes, not a cross: of the exit cross's two arms it lies along one only (the
// red X lay along both, over a fifth of each).
TEST(SoundButton, OffIsNotASecondExitButton) {
  constexpr qreal kScale = 3;
  const QImage panel = device(picture(Picture::PanelBackground, kScale));
  const QImage off = device(soundButton(0, kScale));
  // Each button's face as a 32 x 32 grid about its centre: the exit button is centred in
  // Image2 (198, 674, 57 x 56 on the panel) with a radius of 26.5, the sound button's
  // circle at (29, 29.5) of its picture with 28.5.
  auto at = [](const QImage& img, QPointF centre, qreal radius, int u, int v) {
    const QPointF p = (centre + QPointF(u + 0.5 - 16, v + 0.5 - 16) * radius / 16) * kScale;
    return img.pixel(p.toPoint());
  };
  // The symbols' own white; the gloss over the upper face stays below 230.
  auto white = [](QRgb c) { return qMin(qRed(c), qMin(qGreen(c), qBlue(c))) > 240; };
  auto red = [](QRgb c) { return qRed(c) > 180 && qGreen(c) < 90 && qBlue(c) < 90; };
  int arm[2] = {0, 0}, struck[2] = {0, 0};
  for (int v = 0; v < 32; ++v)
    for (int u = 0; u < 32; ++u) {
      const bool cross = white(at(panel, {226.5, 702}, 26.5, u, v));
      if (!cross || (std::abs(u - 16) < 3 && std::abs(v - 16) < 3)) continue;  // arms meet
      const int which = (u < 16) == (v < 16) ? 0 : 1;  // falling or rising arm
      ++arm[which];
      struck[which] += red(at(off, {29, 29.5}, 28.5, u, v));
    }
  ASSERT_GT(arm[0], 20);
  ASSERT_GT(arm[1], 20);
  const double share[2] = {double(struck[0]) / arm[0], double(struck[1]) / arm[1]};
  EXPECT_LT(std::min(share[0], share[1]), 0.05) << share[0] << ", " << share[1];
  EXPECT_GT(std::max(share[0], share[1]), 0.2) << share[0] << ", " << share[1];
}
