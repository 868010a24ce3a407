// The board and the side panel: hit areas, one click per field, the gain pop-up, the rules
// picture with the clock, the sound button, and double clicks.
#include <algorithm>

#include "WindowTest.h"

namespace zaf::ui::test {
namespace {

class BoardTest : public WindowTest {
 protected:
  // The one field that a click disarmed, or (0, 0).
  std::pair<int, int> disarmed() {
    std::pair<int, int> found{0, 0};
    int count = 0;
    for (int x = 1; x <= zaf::kColumns; ++x)
      for (int y = 1; y <= zaf::kRows; ++y)
        if (!form().state().field(x, y).armed) {
          found = {x, y};
          ++count;
        }
    EXPECT_LE(count, 1);
    return found;
  }
};

struct Hit {
  Point point;  // on the 1024 x 768 form
  int x, y;     // the field it reaches; 0 for none
};

// Every point of a square belongs to its field, never to a neighbour whose 64 x 64 view
// also covers it; the strips beside column 22 and row 23 belong to the fields next to them.
const Hit kHits[] = {
    {{300, 15}, 1, 1},         // top-left pixel of the board
    {{331.5, 46.5}, 1, 1},     // last pixel of field (1, 1)
    {{332.5, 47.5}, 2, 2},     // first of (2, 2), inside (1, 1)'s view
    {{620.5, 300.5}, 11, 9},
    {{1003.5, 750.5}, 22, 23}, // last pixel of the board
    {{1010, 100}, 22, 3},      // right of the board
    {{320, 760}, 1, 23},       // below the board
    {{1020, 760}, 22, 23},     // right of and below the board
    {{299.5, 100}, 0, 0},      // left of the board
    {{600, 10}, 0, 0},         // above the board
    {{1030, 100}, 0, 0},       // beyond the form: the margin of a wide screen
};

TEST_F(BoardTest, EveryPointReachesTheFieldOfItsSquare) {
  start();
  for (const Hit& h : kHits) {
    SCOPED_TRACE(testing::Message() << "at (" << h.point.x << ", " << h.point.y << ")");
    newGame(7);
    fe_.click(form(), h.point);
    EXPECT_EQ(disarmed(), std::make_pair(h.x, h.y));
  }
}

TEST_F(BoardTest, FieldsTakeNoClickBeforeTheFirstGame) {
  start();
  clickField(5, 5);
  EXPECT_EQ(totals().StepSum, 0);
  EXPECT_EQ(form().state().field(5, 5).picture, zaf::Tile::Idle);
}

TEST_F(BoardTest, ASecondClickOnAFieldDoesNothing) {
  start();
  newGame(11);
  const zaf::Board& board = game().board();
  int x = 1, y = 1;  // a covered hint
  while (!board.covered(x, y) || board.code(x, y) >= 20) {
    if (++y > zaf::kRows) y = 1, ++x;
  }
  clickField(x, y);
  EXPECT_EQ(totals().StepSum, 50);
  EXPECT_EQ(form().state().field(x, y).picture, board.code(x, y));
  const zaf::Totals before = totals();
  fe_.log.clear();
  clickField(x, y);
  EXPECT_EQ(totals().StepSum, before.StepSum);
  EXPECT_EQ(totals().FreeCount, before.FreeCount);
  EXPECT_EQ(totals().TreasureValue, before.TreasureValue);
  EXPECT_EQ(fe_.log, std::vector<std::string>{});  // not even a cue
}

// The toolkit of the design turns a double click into one click and a double-click event
// that nothing handles: the second press acts nowhere.
TEST_F(BoardTest, ADoubleClickIsOneClick) {
  start();
  newGame(3);
  fe_.log.clear();
  fe_.doubleClick(form(), Centre(form().control(MainControl::NewGame)));  // new game: one deal
  EXPECT_EQ(fe_.calls("cue"), std::vector<std::string>{"cue newgame"});

  fe_.doubleClick(form(), Centre(form().control(MainControl::Sound)));  // sound: off, and stays off
  EXPECT_FALSE(form().state().soundOn);

  fe_.doubleClick(form(), Centre(form().control(MainControl::HelpButton)));  // rules: shown, and stay shown
  EXPECT_TRUE(form().control(MainControl::Help).visible);
  fe_.click(form(), Centre(form().control(MainControl::HelpButton)));
  EXPECT_FALSE(form().control(MainControl::Help).visible);

  // Two fields in a row each take their click; a double click on one reveals it once.
  fe_.doubleClick(form(), FieldCentre(1, 1));
  fe_.doubleClick(form(), FieldCentre(2, 1));
  EXPECT_FALSE(form().state().field(1, 1).armed);
  EXPECT_FALSE(form().state().field(2, 1).armed);
  EXPECT_LE(totals().StepSum, 100);
}

TEST_F(BoardTest, TheGainPopUpSitsBesideTheFieldAndRestartsItsTime) {
  start();
  newGame(3);
  std::vector<std::pair<int, int>> money;
  for (int x = 1; x <= zaf::kColumns; ++x)
    for (int y = 1; y <= zaf::kRows; ++y)
      if (game().board().code(x, y) == zaf::Tile::Money) money.emplace_back(x, y);
  ASSERT_GE(money.size(), 2u);
  const Control& panel = form().control(MainControl::GainPopUp);

  clickField(money[0].first, money[0].second);
  EXPECT_TRUE(panel.visible);
  EXPECT_EQ(panel.text, "+200");
  EXPECT_EQ(form().control(MainControl::LastGain).text, "+200");
  EXPECT_EQ(panel.rect, (Rect{286 + 32 * money[0].first, 32 * money[0].second - 33, 41, 17}));
  EXPECT_EQ(fe_.interval(TimerId::GainPopUp), 1500);

  fe_.log.clear();
  clickField(money[1].first, money[1].second);
  EXPECT_EQ(panel.rect.left, 286 + 32 * money[1].first);
  EXPECT_EQ(panel.rect.top, 32 * money[1].second - 33);
  // A full 1500 ms from the second gain, not what was left of the first.
  EXPECT_EQ(fe_.calls("st"), (std::vector<std::string>{"stop GainPopUp", "start GainPopUp 1500"}));

  fe_.tick(TimerId::GainPopUp);
  EXPECT_FALSE(panel.visible);
  EXPECT_FALSE(fe_.timerOn(TimerId::GainPopUp));
}

TEST_F(BoardTest, MovingTheMouseOverThePopUpHidesIt) {
  start();
  screen().showGain(22, 1, "+200");
  const Control& panel = form().control(MainControl::GainPopUp);
  ASSERT_TRUE(panel.visible);
  EXPECT_EQ(panel.rect.left, 990);
  EXPECT_EQ(panel.rect.top, -1);  // row 1: one pixel above the window
  form().mouseMove({1000, 5});
  EXPECT_FALSE(panel.visible);
  // The timer is left running; its tick hides the hidden pop-up again and stops.
  EXPECT_TRUE(fe_.timerOn(TimerId::GainPopUp));
  fe_.tick(TimerId::GainPopUp);
  EXPECT_FALSE(fe_.timerOn(TimerId::GainPopUp));
}

// A visible pop-up lies above the fields and takes their press; a hidden one takes none.
TEST_F(BoardTest, ThePopUpTakesThePressesOfTheFieldsBeneathIt) {
  start();
  newGame(9);
  screen().showGain(5, 5, "+200");  // covers part of field (5, 4)
  const Point underPanel{FieldLeft(5) + 20.0, FieldTop(4) + 20.0};
  form().mouseDown(underPanel);
  form().mouseUp(underPanel);
  EXPECT_TRUE(form().state().field(5, 4).armed);
  fe_.click(form(), underPanel);  // the mouse moves there first: the pop-up goes
  EXPECT_FALSE(form().state().field(5, 4).armed);
}

// The rules picture pauses the clock and hides the board; closing it restores the clock
// as it was when it opened.
TEST_F(BoardTest, TheRulesPictureKeepsTheClockAsItWas) {
  writeFile("HISCORE.DAT", TableBytes({{{"A", 65535}, {"B", 65535}, {"C", 65535}, {"D", 65535}, {"E", 65535}}}));
  start();
  auto toggle = [&] { click(form(), form().control(MainControl::HelpButton)); };
  ASSERT_FALSE(form().control(MainControl::Help).visible);

  // Before any game: the clock stays off.
  toggle();
  EXPECT_TRUE(form().control(MainControl::Help).visible);
  EXPECT_FALSE(form().state().boardShown());
  EXPECT_FALSE(form().state().clockWasOn);
  toggle();
  EXPECT_FALSE(form().control(MainControl::Help).visible);
  EXPECT_TRUE(form().state().boardShown());
  EXPECT_FALSE(fe_.timerOn(TimerId::GameClock));

  // During a game: stopped while open, running again after.
  newGame(5);
  toggle();
  EXPECT_FALSE(fe_.timerOn(TimerId::GameClock));
  EXPECT_TRUE(form().state().clockWasOn);
  // The board is hidden: a click where it lies reaches no field.
  clickField(3, 3);
  EXPECT_TRUE(form().state().field(3, 3).armed);
  toggle();
  EXPECT_EQ(fe_.interval(TimerId::GameClock), 1000);

  // New game while the rules are open: picture gone, board back, clock on.
  toggle();
  newGame(6);
  EXPECT_FALSE(form().control(MainControl::Help).visible);
  EXPECT_TRUE(form().state().boardShown());
  EXPECT_TRUE(fe_.timerOn(TimerId::GameClock));

  // After a game has ended: the clock stays off.
  playToEnd();
  ASSERT_EQ(fe_.top(), &form3());
  click(form3(), form3().control(SummaryControl::Ok));
  ASSERT_FALSE(fe_.timerOn(TimerId::GameClock));
  toggle();
  toggle();
  EXPECT_FALSE(fe_.timerOn(TimerId::GameClock));
  EXPECT_TRUE(form().state().boardShown());
}

TEST_F(BoardTest, TheClockDrainsTheTreasureOncePerTick) {
  start();
  newGame(4);
  ASSERT_EQ(fe_.interval(TimerId::GameClock), 1000);
  fe_.tick(TimerId::GameClock);
  fe_.tick(TimerId::GameClock);
  EXPECT_EQ(totals().ClockTicks, 2);
  EXPECT_EQ(form().control(MainControl::TreasureValue).text, std::to_string(totals().TreasureValue));
  EXPECT_LT(totals().TreasureValue, 1000);
}

TEST_F(BoardTest, TheSoundButtonSwitchesTheCuesButNotTheRecordCue) {
  // Any game makes a record against this table.
  writeFile("HISCORE.DAT", TableBytes({{{"A", 0}, {"B", 0}, {"C", 0}, {"D", 0}, {"E", 0}}}));
  start();
  EXPECT_TRUE(form().state().soundOn);
  EXPECT_EQ(form().control(MainControl::Sound).picture, (Picture{Art::Sound, 1}));
  newGame(1);
  EXPECT_EQ(fe_.cues, std::vector<std::string>{"newgame"});
  click(form(), form().control(MainControl::Sound));
  EXPECT_FALSE(form().state().soundOn);
  EXPECT_EQ(form().control(MainControl::Sound).picture, (Picture{Art::Sound, 0}));
  newGame(2);                      // a silent new game
  clickField(1, 1), clickField(2, 2), clickField(3, 3);  // silent fields
  EXPECT_EQ(fe_.cues, std::vector<std::string>{"newgame"});
  playToEnd();  // the record cue plays all the same
  ASSERT_EQ(fe_.top(), &form2());
  EXPECT_EQ(fe_.cues, (std::vector<std::string>{"newgame", "rekord"}));
  click(form2(), form2().control(NameControl::Ok));
  click(form3(), form3().control(SummaryControl::Ok));
  click(form(), form().control(MainControl::Sound));
  EXPECT_TRUE(form().state().soundOn);
}

TEST_F(BoardTest, TheButtonsShowTheHandAndTheirTooltips) {
  start();
  struct Button {
    const Control& control;
    const char* tooltip;
  };
  const Button buttons[] = {{form().control(MainControl::Exit), "Kilépés"},
                            {form().control(MainControl::NewGame), "Új játék"},
                            {form().control(MainControl::Sound), "Hang be/kikapcsolása"},
                            {form().control(MainControl::HelpButton), "Játékszabály"}};
  for (const Button& b : buttons) {
    EXPECT_TRUE(form().handAt(Centre(b.control))) << b.tooltip;
    EXPECT_STREQ(form().tooltipAt(Centre(b.control)), b.tooltip);
  }
  EXPECT_FALSE(form().handAt(Centre(form().control(MainControl::Total))));
  EXPECT_EQ(form().tooltipAt(Centre(form().control(MainControl::Total))), nullptr);
  EXPECT_FALSE(form().handAt(FieldCentre(3, 3)));
}

// What is painted, lowest first: the panel, the board, the pop-up above the board; the
// rules picture in place of the board.
TEST_F(BoardTest, PaintsThePanelTheBoardAndThePopUpInTheirOrder) {
  start();
  newGame(8);
  screen().showGain(3, 3, "+200");
  RecordingPainter painter;
  form().paint(painter, {0, 0, 1024, 768});
  const auto& log = painter.log;
  const auto isTile = [](const std::string& l) { return l.rfind("picture Tile", 0) == 0; };
  const auto firstTile = std::find_if(log.begin(), log.end(), isTile) - log.begin();
  const auto at = [&](const std::string& line) { return std::find(log.begin(), log.end(), line) - log.begin(); };
  EXPECT_LT(at("picture PanelBackground 9,9"), firstTile);
  EXPECT_LT(at("text 39,358 0"), firstTile);
  EXPECT_EQ(std::count_if(log.begin(), log.end(), isTile), zaf::kFields);
  EXPECT_EQ(log.back().substr(0, 5), "text ");  // the pop-up's caption, last of all
  EXPECT_EQ(log.back().substr(log.back().size() - 4), "+200");

  click(form(), form().control(MainControl::HelpButton));
  painter.log.clear();
  form().paint(painter, {0, 0, 1024, 768});
  EXPECT_TRUE(std::find(painter.log.begin(), painter.log.end(), "picture Help 296,8") != painter.log.end());
  EXPECT_EQ(std::count_if(painter.log.begin(), painter.log.end(),
                          [](const std::string& l) { return l.rfind("picture Tile", 0) == 0; }),
            0);
}

}  // namespace
}  // namespace zaf::ui::test
