// The whole game by keyboard on the main window: the cursor, revealing, and the buttons'
// keys; the cursor goes when the mouse moves.
#include <algorithm>

#include "WindowTest.h"

namespace zaf::ui::test {
namespace {

class KeyboardTest : public WindowTest {
 protected:
  void keys(std::initializer_list<Key> sequence) {
    for (Key k : sequence) fe_.press(form(), k);
  }
  void repeat(Key k, int times) {
    for (int i = 0; i < times; ++i) fe_.press(form(), k);
  }
  std::pair<int, int> cursor() { return {form().state().cursorX, form().state().cursorY}; }
  // Moves the cursor from where it is to (x, y).
  void moveTo(int x, int y) {
    const auto [cx, cy] = cursor();
    repeat(x > cx ? Key::Right : Key::Left, std::abs(x - cx));
    repeat(y > cy ? Key::Down : Key::Up, std::abs(y - cy));
  }
};

struct Move {
  std::vector<Key> keys;
  std::pair<int, int> cursor;
};

// It starts in the middle and stops at the edges.
TEST_F(KeyboardTest, TheArrowsMoveTheCursorAndStopAtTheEdges) {
  start();
  EXPECT_EQ(cursor(), std::make_pair(11, 12));
  EXPECT_FALSE(form().state().cursorShown);
  const Move moves[] = {
      {{Key::Right}, {12, 12}},
      {std::vector<Key>(30, Key::Left), {1, 12}},
      {std::vector<Key>(30, Key::Up), {1, 1}},
      {std::vector<Key>(30, Key::Down), {1, 23}},
      {std::vector<Key>(30, Key::Right), {22, 23}},
      {{Key::Up, Key::Left}, {21, 22}},
  };
  for (const Move& m : moves) {
    for (Key k : m.keys) fe_.press(form(), k);
    EXPECT_EQ(cursor(), m.cursor);
    EXPECT_TRUE(form().state().cursorShown);
  }
  // Held, an arrow goes on moving; its repeats stay on the board's window.
  fe_.hold(form(), Key::Left, 4);
  EXPECT_EQ(cursor(), std::make_pair(16, 22));
}

TEST_F(KeyboardTest, SpaceAndEnterRevealOnlyACoveredField) {
  start();
  fe_.press(form(), Key::Space);  // before the first game nothing takes a click
  EXPECT_EQ(form().state().field(11, 12).picture, zaf::Tile::Idle);
  newGame(5);
  std::vector<std::pair<int, int>> covered, open;
  for (int x = 1; x <= zaf::kColumns; ++x)
    for (int y = 1; y <= zaf::kRows; ++y) (game().board().covered(x, y) ? covered : open).emplace_back(x, y);
  ASSERT_GE(covered.size(), 2u);
  ASSERT_FALSE(open.empty());
  const Key reveal[] = {Key::Space, Key::Enter};
  for (std::size_t i = 0; i < 2; ++i) {
    const auto [x, y] = covered[i * 7];
    moveTo(x, y);
    fe_.press(form(), reveal[i]);
    EXPECT_FALSE(game().board().covered(x, y));
    EXPECT_FALSE(form().state().field(x, y).armed);
    // Again on the same field: it was revealed, nothing more happens.
    const std::int32_t free = totals().FreeCount, score = totals().Score;
    fe_.press(form(), reveal[i]);
    EXPECT_EQ(totals().FreeCount, free);
    EXPECT_EQ(totals().Score, score);
  }
  // An obstacle shows from the start and takes no reveal.
  const auto [ox, oy] = open.front();
  moveTo(ox, oy);
  const zaf::Totals before = totals();
  const std::size_t cues = fe_.cues.size();
  fe_.press(form(), Key::Space);
  EXPECT_EQ(totals().FreeCount, before.FreeCount);
  EXPECT_EQ(fe_.cues.size(), cues);
}

TEST_F(KeyboardTest, TheButtonsHaveTheirKeys) {
  start();  // the first start shows the rules
  ASSERT_TRUE(form().control(MainControl::Help).visible);
  fe_.press(form(), Key::Escape);
  EXPECT_FALSE(form().control(MainControl::Help).visible);
  fe_.press(form(), Key::Escape);  // hides, never shows
  EXPECT_FALSE(form().control(MainControl::Help).visible);
  fe_.press(form(), Key::F1);
  EXPECT_TRUE(form().control(MainControl::Help).visible);
  fe_.press(form(), Key::Space);  // the board is hidden: no reveal
  fe_.press(form(), Key::F1);
  EXPECT_FALSE(form().control(MainControl::Help).visible);

  for (Key k : {Key::F2, Key::CtrlN}) {
    const std::size_t games = fe_.calls("cue newgame").size();
    fe_.press(form(), k);
    EXPECT_EQ(fe_.calls("cue newgame").size(), games + 1);
    EXPECT_TRUE(fe_.timerOn(TimerId::GameClock));
  }
  fe_.press(form(), Key::M);
  EXPECT_FALSE(form().state().soundOn);
  fe_.press(form(), Key::M);
  EXPECT_TRUE(form().state().soundOn);
  EXPECT_EQ(fe_.quits, 0);
  fe_.press(form(), Key::CtrlQ);  // ends the game as the exit button does
  EXPECT_EQ(fe_.quits, 1);
}

// The cursor is drawn over the field once a key has moved it, and goes when the mouse moves.
TEST_F(KeyboardTest, TheCursorIsDrawnUntilTheMouseMoves) {
  start();
  fe_.press(form(), Key::F1);  // the board shows
  fe_.press(form(), Key::Down);
  const Rect square{FieldLeft(11), FieldTop(13), 32, 32};
  fe_.dirty.clear();
  RecordingPainter painter;
  form().paint(painter, square);
  const std::string ring = "fill " + std::to_string(square.left) + "," + std::to_string(square.top) + " 32x2 0,0,0";
  EXPECT_NE(std::find(painter.log.begin(), painter.log.end(), ring), painter.log.end());
  form().mouseMove({10, 10});
  EXPECT_FALSE(form().state().cursorShown);
  EXPECT_TRUE(std::any_of(fe_.dirty.begin(), fe_.dirty.end(), [&](const Rect& r) { return r == square; }));
  painter.log.clear();
  form().paint(painter, square);
  EXPECT_EQ(std::find(painter.log.begin(), painter.log.end(), ring), painter.log.end());
}

// A whole game by keys alone, column by column, to its end.
TEST_F(KeyboardTest, AWholeGameByKeys) {
  start();
  fe_.press(form(), Key::F2);
  repeat(Key::Left, 30);
  repeat(Key::Up, 30);
  for (int x = 1; x <= zaf::kColumns && fe_.timerOn(TimerId::GameClock); ++x) {
    for (int y = 1; y <= zaf::kRows && fe_.timerOn(TimerId::GameClock); ++y) {
      fe_.press(form(), Key::Space);
      if (fe_.top() == nullptr) fe_.press(form(), x % 2 ? Key::Down : Key::Up);
    }
    if (fe_.top() == nullptr) fe_.press(form(), Key::Right);
  }
  ASSERT_NE(fe_.top(), nullptr);  // the name window or the summary
  if (fe_.top() == &form2()) fe_.press(form2(), Key::Enter);
  ASSERT_EQ(fe_.top(), &form3());
  fe_.press(form3(), Key::Enter);
  EXPECT_EQ(fe_.top(), nullptr);
}

}  // namespace
}  // namespace zaf::ui::test
