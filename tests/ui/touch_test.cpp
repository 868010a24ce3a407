// The main window on a small touch screen: the layout of its two parts, the board's zoom and
// pan, and what the fingers mean.
#include <gtest/gtest.h>

#include <cmath>

#include "MainWindow.h"
#include "Shell.h"
#include "Touch.h"

namespace zaf::ui {
namespace {

struct Screen {
  const char* what;
  int width, height;  // device pixels
  double ratio;
  std::size_t pieces;
};

const Screen kScreens[] = {
    {"desktop 1024 x 768", 1024, 768, 1, 1},
    {"large screen 1920 x 1080 at 2", 3840, 2160, 2, 1},
    {"phone in portrait, 412 x 915 at 2.625", 1082, 2402, 2.625, 2},
    {"phone in landscape, 844 x 390 at 3", 2532, 1170, 3, 2},
    {"small phone in portrait, 360 x 640 at 3", 1080, 1920, 3, 2},
};

bool Inside(const PixelRect& inner, const PixelRect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

// A large screen shows the whole form as ever; a phone shows the board and the panel apart,
// on the screen, apart from each other, each in its form shape.
TEST(Layout, TheBoardIsAsLargeAsTheScreenAllows) {
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.what);
    const std::vector<Piece> pieces = LayOutMain(s.width, s.height, s.ratio);
    ASSERT_EQ(pieces.size(), s.pieces);
    if (s.pieces == 1) {
      EXPECT_FALSE(pieces[0].board);
      EXPECT_DOUBLE_EQ(pieces[0].fit.scale, Fit::Of(s.width, s.height, 1024, 768).scale);
      continue;
    }
    const Piece& board = pieces[0].board ? pieces[0] : pieces[1];
    const Piece& panel = pieces[0].board ? pieces[1] : pieces[0];
    const PixelRect screen{0, 0, s.width, s.height};
    EXPECT_TRUE(Inside(board.screen, screen));
    EXPECT_TRUE(Inside(panel.screen, screen));
    EXPECT_TRUE(Intersect(board.screen, panel.screen).empty());
    EXPECT_GT(board.fit.scale * 32 / s.ratio, 14.0) << "a field, CSS pixels";
    // The board fills the screen's width in portrait, its height in landscape.
    if (s.height > s.width) EXPECT_NEAR(board.screen.width(), s.width, 2);
    else EXPECT_NEAR(board.screen.height(), s.height, 2);
    // Each part's fit puts its form rectangle on its place.
    EXPECT_EQ(board.fit.edges(board.form), board.screen);
    EXPECT_EQ(panel.fit.edges(panel.form), panel.screen);
  }
}

// A small window keeps the main window's scale where the whole form shows; on a phone it
// takes most of the screen, in its middle, its text at least as large as the split board's.
TEST(Layout, ASmallWindowIsReadableOnAPhone) {
  constexpr int kNameWidth = 400, kNameHeight = 300;  // the name window's form
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.what);
    const PixelRect screen{0, 0, s.width, s.height};
    const PixelRect r = SmallWindowOn(kNameWidth, kNameHeight, s.width, s.height, s.ratio);
    EXPECT_TRUE(Inside(r, screen));
    EXPECT_NEAR(r.left + r.right, s.width, 1);
    EXPECT_NEAR(r.top + r.bottom, s.height, 1);
    EXPECT_NEAR(r.width() * kNameHeight, r.height() * kNameWidth, kNameWidth) << "the form's shape";
    if (s.pieces == 1) {
      EXPECT_EQ(r, SmallWindow(kNameWidth, kNameHeight, screen, {screen, screen}));
      continue;
    }
    double boardScale = 0;
    for (const Piece& p : LayOutMain(s.width, s.height, s.ratio))
      if (p.board) boardScale = p.fit.scale;
    EXPECT_GE(r.width(), kNameWidth * boardScale - 1);
    EXPECT_GT(std::max(r.width() / double(s.width), r.height() / double(s.height)), 0.9);
  }
}

Piece PhoneBoard() {
  for (const Piece& p : LayOutMain(1082, 2402, 2.625))
    if (p.board) return p;
  return {};
}

// A pinch zooms around the fingers' middle: the form point under it stays there; the zoom
// reaches the fingertip's field and stops at twice that; the board never leaves its place.
TEST(BoardView, APinchZoomsAroundTheFingersAndAPanStaysOnTheBoard) {
  BoardView view;
  const Piece piece = PhoneBoard();
  view.place(piece, 2.625);
  EXPECT_EQ(view.zoom(), 1);
  const double x = 500, y = 400;
  const Fit before = view.fit();
  const double formX = (x - before.offsetX) / before.scale, formY = (y - before.offsetY) / before.scale;
  view.pinch(x, y, 1.5);
  const Fit after = view.fit();
  EXPECT_NEAR(after.offsetX + formX * after.scale, x, 1e-6);
  EXPECT_NEAR(after.offsetY + formY * after.scale, y, 1e-6);
  view.pinch(x, y, 100);
  EXPECT_NEAR(view.zoom(), 2 * view.readableZoom(), 1e-9);
  view.pinch(x, y, 0.001);
  EXPECT_EQ(view.zoom(), 1);
  EXPECT_EQ(view.fit().edges(piece.form), piece.screen) << "zoom 1 is the piece as laid out";

  view.pinch(x, y, 3);
  for (const auto& [dx, dy] : {std::pair{5000.0, 0.0}, {-5000.0, 0.0}, {0.0, 5000.0}, {0.0, -5000.0}}) {
    view.pan(dx, dy);
    const PixelRect shown = view.fit().edges(piece.form);
    EXPECT_LE(shown.left, piece.screen.left);
    EXPECT_LE(shown.top, piece.screen.top);
    EXPECT_GE(shown.right, piece.screen.right);
    EXPECT_GE(shown.bottom, piece.screen.bottom);
  }
}

// A double tap goes to the fingertip's field, where a field is 40 CSS pixels, and back out.
TEST(BoardView, ADoubleTapZoomsToAFingertipsFieldAndBack) {
  BoardView view;
  view.place(PhoneBoard(), 2.625);
  ASSERT_GT(view.readableZoom(), 1);
  view.doubleTap(600, 500);
  EXPECT_NEAR(32 * view.fit().scale / 2.625, 40, 1e-6);
  view.doubleTap(600, 500);
  EXPECT_EQ(view.zoom(), 1);
}

// The keyboard's cursor leaving the zoomed view pans it just enough to show the cursor's field
// whole; a field in sight, or any field at zoom 1, moves nothing.
TEST(BoardView, TheCursorsFieldIsKeptInSight) {
  BoardView view;
  const Piece piece = PhoneBoard();
  view.place(piece, 2.625);
  const auto field = FieldShown;
  EXPECT_FALSE(view.show(field(1, 1))) << "zoom 1 shows every field";
  view.doubleTap(piece.screen.left + 1, piece.screen.top + 1);  // the top left corner, zoomed in
  ASSERT_GT(view.zoom(), 1);
  EXPECT_FALSE(view.show(field(1, 1)));
  const auto inSight = [&](const Rect& r) {
    const PixelRect shown = view.fit().edges(r);
    return Inside(shown, piece.screen);
  };
  for (const auto& [x, y] : {std::pair{zaf::kColumns, 1}, {zaf::kColumns, zaf::kRows}, {1, zaf::kRows}, {12, 11}}) {
    const Fit before = view.fit();
    const bool moved = view.show(field(x, y));
    EXPECT_TRUE(inSight(field(x, y))) << x << ", " << y;
    EXPECT_EQ(moved, before.offsetX != view.fit().offsetX || before.offsetY != view.fit().offsetY);
    // Just enough: the field lies at the view's edge it came in by, or was in sight.
    const PixelRect shown = view.fit().edges(field(x, y));
    if (moved) {
      EXPECT_TRUE(std::abs(shown.right - piece.screen.right) <= 1 || std::abs(shown.left - piece.screen.left) <= 1 ||
                  std::abs(shown.bottom - piece.screen.bottom) <= 1 || std::abs(shown.top - piece.screen.top) <= 1)
          << x << ", " << y;
    }
  }
}

using Act = Gestures::Act;

std::vector<Act::Kind> Kinds(const std::vector<Act>& acts) {
  std::vector<Act::Kind> kinds;
  for (const Act& a : acts) kinds.push_back(a.kind);
  return kinds;
}

// One finger that stays put is a tap, one that strays within a tap's reach too; one that goes
// farther pans, and its lift reveals nothing; two fingers pinch, and nothing of them is a tap.
TEST(Gestures, ATapIsAClickAndADragOrPinchIsNot) {
  const double ratio = 3;
  Gestures g(ratio);
  g.down(1, 100, 100, 0);
  EXPECT_EQ(Kinds(g.up(1, 100, 100, 80)), (std::vector{Act::Tap}));

  g.down(1, 400, 100, 1000);
  EXPECT_TRUE(g.move(1, 400 + Gestures::kTapSlop * ratio, 100).empty()) << "a finger's tremble";
  EXPECT_EQ(Kinds(g.up(1, 400 + Gestures::kTapSlop * ratio, 100, 1100)), (std::vector{Act::Tap}));

  g.down(1, 100, 500, 2000);
  const auto pan = g.move(1, 100, 600);
  ASSERT_EQ(Kinds(pan), (std::vector{Act::Pan}));
  EXPECT_EQ(pan[0].dy, 100);
  EXPECT_EQ(Kinds(g.move(1, 100, 650)), (std::vector{Act::Pan}));
  EXPECT_TRUE(g.up(1, 100, 650, 2300).empty()) << "the end of a pan reveals nothing";

  g.down(1, 100, 100, 3000);
  g.down(2, 300, 100, 3010);
  const auto pinch = g.move(2, 500, 100);
  ASSERT_FALSE(pinch.empty());
  EXPECT_EQ(pinch[0].kind, Act::Pinch);
  EXPECT_DOUBLE_EQ(pinch[0].factor, 2);
  EXPECT_TRUE(g.up(2, 500, 100, 3200).empty());
  EXPECT_TRUE(g.up(1, 100, 100, 3210).empty()) << "the end of a pinch reveals nothing";
}

// The second tap near the first and soon after it is a double tap; a late or a far one is a
// tap of its own.
TEST(Gestures, TwoQuickTapsInOnePlaceAreADoubleTap) {
  Gestures g(2);
  g.down(1, 100, 100, 0);
  g.up(1, 100, 100, 50);
  g.down(1, 110, 105, 200);
  EXPECT_EQ(Kinds(g.up(1, 110, 105, 250)), (std::vector{Act::DoubleTap}));
  g.down(1, 110, 105, 300);
  EXPECT_EQ(Kinds(g.up(1, 110, 105, 350)), (std::vector{Act::Tap})) << "a third tap starts again";
  g.down(1, 110, 105, 1000);
  EXPECT_EQ(Kinds(g.up(1, 110, 105, 1050)), (std::vector{Act::Tap})) << "too late";
  g.down(1, 400, 105, 1100);
  EXPECT_EQ(Kinds(g.up(1, 400, 105, 1150)), (std::vector{Act::Tap})) << "too far";
}

}  // namespace
}  // namespace zaf::ui
