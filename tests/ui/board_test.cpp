// The board and the side panel: hit areas, one click per field, the gain pop-up, the
// rules picture with the clock, and the sound button.
#include <QTest>

#include "UiFixture.h"

namespace zaf::ui::test {
namespace {

class BoardTest : public UiTest {
 protected:
  // The one field that a click disarmed, or (0, 0).
  std::pair<int, int> disarmed() {
    std::pair<int, int> found{0, 0};
    int count = 0;
    for (int x = 1; x <= zaf::kColumns; ++x)
      for (int y = 1; y <= zaf::kRows; ++y)
        if (!form().field(x, y)->armed()) {
          found = {x, y};
          ++count;
        }
    EXPECT_LE(count, 1);
    return found;
  }
};

struct Hit {
  QPointF point;  // on the 1024 x 768 form
  int x, y;       // the field it reaches; 0 for none
};

// Every point of a square belongs to its field, never to a neighbour whose 64 x 64 view
// also covers it; the strips beside column 22 and row 23 belong to the fields next to them.
const Hit kHits[] = {
    {{620, 300}, 11, 9},    // first pixel of (11, 9); scaled, its window pixel also covers (10, 9)
    {{1010, 100}, 22, 3},   // right of the board
    {{320, 760}, 1, 23},    // below the board
    {{1020, 760}, 22, 23},  // right of and below the board
    {{296, 100}, 0, 0},     // left of the board
    {{600, 10}, 0, 0},      // above the board
};
// Square edges, where a window pixel is a form pixel.
const Hit kEdges[] = {
    {{300, 15}, 1, 1},          // top-left pixel of the board
    {{331, 46}, 1, 1},          // last pixel of field (1, 1)
    {{332, 47}, 2, 2},          // first of (2, 2), inside (1, 1)'s view
    {{1003, 750}, 22, 23},      // last pixel of the board
    {{299, 100}, 0, 0},
};

TEST_F(BoardTest, EveryPointReachesTheFieldOfItsSquare) {
  auto check = [&](const Hit& h) {
    SCOPED_TRACE(testing::Message() << "scale " << form().scale() << " at (" << h.point.x()
                                    << ", " << h.point.y() << ")");
    newGame(7);
    clickScene(h.point);
    EXPECT_EQ(disarmed(), std::make_pair(h.x, h.y));
  };
  start({1024, 768});
  for (const Hit& h : kHits) check(h);
  for (const Hit& h : kEdges) check(h);
  delete Form1;
  // Scaled down to a smaller screen.
  start({800, 600});
  for (const Hit& h : kHits) check(h);
}

// The strip of column 22 reaches past the form's right edge; on a wide screen that part
// lies in the margin and must not take clicks.
TEST_F(BoardTest, TheMarginsTakeNoClick) {
  start({1200, 768});
  ASSERT_EQ(form().scale(), 1.0);
  newGame(7);
  clickScene({1030, 100});
  EXPECT_EQ(disarmed(), std::make_pair(0, 0));
}

TEST_F(BoardTest, FieldsTakeNoClickBeforeTheFirstGame) {
  start();
  clickField(5, 5);
  EXPECT_EQ(game().StepSum, 0);
  EXPECT_EQ(form().field(5, 5)->picture(), zaf::Tile::Idle);
}

TEST_F(BoardTest, ASecondClickOnAFieldDoesNothing) {
  start();
  newGame(11);
  int x = 1, y = 1;  // a covered hint
  while (game().open(x, y) || game().code(x, y) >= 20) {
    if (++y > zaf::kRows) y = 1, ++x;
  }
  clickField(x, y);
  const std::int32_t steps = game().StepSum, free = game().FreeCount, value = game().TreasureValue;
  EXPECT_EQ(steps, 50);
  EXPECT_EQ(form().field(x, y)->picture(), game().code(x, y));
  clickField(x, y);
  EXPECT_EQ(game().StepSum, steps);
  EXPECT_EQ(game().FreeCount, free);
  EXPECT_EQ(game().TreasureValue, value);
}

TEST_F(BoardTest, TheGainPopUpSitsBesideTheFieldAndRestartsItsTime) {
  start();
  newGame(3);
  std::vector<std::pair<int, int>> money;
  for (int x = 1; x <= zaf::kColumns; ++x)
    for (int y = 1; y <= zaf::kRows; ++y)
      if (game().code(x, y) == zaf::Tile::Money) money.emplace_back(x, y);
  ASSERT_GE(money.size(), 2u);
  Label* panel = form().label("Panel1");

  clickField(money[0].first, money[0].second);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->text(), "+200");
  EXPECT_EQ(form().label("lblPlus")->text(), "+200");
  EXPECT_EQ(panel->pos(), QPointF(286 + 32 * money[0].first, 32 * money[0].second - 33));

  QTest::qWait(400);
  clickField(money[1].first, money[1].second);
  QElapsedTimer second;
  second.start();
  EXPECT_EQ(panel->pos(), QPointF(286 + 32 * money[1].first, 32 * money[1].second - 33));
  // A full 1500 ms from the second gain, not what was left of the first.
  EXPECT_GT(form().Timer2.remainingTime(), 1400);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !panel->isVisible(); }, 3000));
  EXPECT_GE(second.elapsed(), 1400);
  EXPECT_FALSE(form().Timer2.isActive());
}

TEST_F(BoardTest, MovingTheMouseOverThePopUpHidesIt) {
  start();
  form().ShowPanel(zaf::FieldLeft(22), zaf::FieldTop(1), "+200");
  Label* panel = form().label("Panel1");
  ASSERT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->pos(), QPointF(990, -1));  // row 1: one pixel above the window
  QTest::mouseMove(form().viewport(), form().mapFromScene(QPointF(1000, 5)));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !panel->isVisible(); }, 1000));
}

// The rules picture pauses the clock and hides the board; closing it restores the clock
// as it was when it opened.
TEST_F(BoardTest, TheRulesPictureKeepsTheClockAsItWas) {
  writeFile("HISCORE.DAT", TableBytes({{{"A", 65535}, {"B", 65535}, {"C", 65535},
                                        {"D", 65535}, {"E", 65535}}}));
  start();
  Control* rules = form().control("Image4");
  auto toggle = [&] { clickScene({108, 710}); };  // the "i" button
  auto boardShown = [&] { return form().field(1, 1)->isVisible() && form().field(22, 23)->isVisible(); };
  ASSERT_FALSE(rules->isVisible());

  // Before any game: the clock stays off.
  toggle();
  EXPECT_TRUE(rules->isVisible());
  EXPECT_FALSE(boardShown());
  EXPECT_EQ(game().ClockWasOn, 0);
  toggle();
  EXPECT_FALSE(rules->isVisible());
  EXPECT_TRUE(boardShown());
  EXPECT_FALSE(form().Timer1.isActive());

  // During a game: stopped while open, running again after.
  newGame(5);
  toggle();
  EXPECT_FALSE(form().Timer1.isActive());
  EXPECT_EQ(game().ClockWasOn, 1);
  toggle();
  EXPECT_TRUE(form().Timer1.isActive());

  // New game while the rules are open: picture gone, board back, clock on.
  toggle();
  newGame(6);
  EXPECT_FALSE(rules->isVisible());
  EXPECT_TRUE(boardShown());
  EXPECT_TRUE(form().Timer1.isActive());

  // After a game has ended: the clock stays off.
  watch([](QWidget* w) {
    if (w == Form3) Form3->Image7Click();
  });
  playToEnd();
  stopWatching();
  ASSERT_FALSE(form().Timer1.isActive());
  toggle();
  toggle();
  EXPECT_FALSE(form().Timer1.isActive());
  EXPECT_TRUE(boardShown());
}

TEST_F(BoardTest, TheSoundButtonSwitchesTheCues) {
  start();
  EXPECT_EQ(game().SoundOn, 1);
  newGame(1);
  EXPECT_EQ(form().cues().last(), "newgame");
  clickScene({166, 710});  // the sound button
  EXPECT_EQ(game().SoundOn, 0);
  form().cues().play("kincs");
  newGame(2);
  EXPECT_EQ(form().cues().last(), "kincs");  // a silent new game
  clickScene({166, 710});
  EXPECT_EQ(game().SoundOn, 1);
}

}  // namespace
}  // namespace zaf::ui::test
