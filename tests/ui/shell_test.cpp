// The rules every front end shares: where a window pixel lands on the form, where the
// windows go and F11, which key acts where (a held key once), what the name box takes, and
// the one close sequence.
#include <algorithm>
#include <cstring>

#include "NameRule.h"
#include "NameEdits.h"
#include "WindowTest.h"

namespace zaf::ui::test {
namespace {

// ---- the fit ----

struct Hit {
  int width, height;  // the window
  int px, py;         // a pixel in it
  int x, y;           // the field it reaches; 0 for none
};

// At 800 x 600 a window pixel covers 1.28 form pixels: a press and its release on one pixel
// reach one field, the field whose square holds the pixel's middle. A wide window centres
// the form; its margins reach nothing.
const Hit kHits[] = {
    {800, 600, 484, 234, 11, 9},  // form (620.2, 300.2): the first pixel of (11, 9)
    {800, 600, 483, 234, 10, 9},  // form (618.9, 300.2)
    {800, 600, 789, 78, 22, 3},   // right of the board
    {800, 600, 250, 593, 1, 23},  // below the board
    {800, 600, 231, 78, 0, 0},    // left of the board
    {1200, 768, 88 + 1010, 100, 22, 3},
    {1200, 768, 1200 - 40, 100, 0, 0},  // the margin right of the form
    {1920, 1080, 960, 540, 7, 12},      // scale 1.40625, offset 240: form (512.4, 384.4)
    {1920, 1080, 1679, 1079, 22, 23},   // the last pixel of the form
};

TEST_F(WindowTest, AWindowPixelReachesTheFieldBeneathItsMiddle) {
  start();
  for (const Hit& h : kHits) {
    SCOPED_TRACE(testing::Message() << h.width << "x" << h.height << " pixel (" << h.px << ", " << h.py << ")");
    newGame(7);
    const Fit fit = Fit::Of(h.width, h.height, 1024, 768);
    fe_.click(form(), fit.toForm(h.px, h.py));
    int x = 0, y = 0;
    for (int i = 1; i <= zaf::kColumns; ++i)
      for (int j = 1; j <= zaf::kRows; ++j)
        if (!form().state().field(i, j).armed) x = i, y = j;
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(h.x, h.y));
  }
}

// Neighbouring squares meet without a gap or an overlap at any scale, and what a change
// repaints covers what was drawn.
TEST(Fit, EdgesMeetAndRepaintsCoverWhatIsDrawn) {
  for (const auto& [w, h] : {std::pair{800, 600}, {1000, 700}, {1366, 768}, {1920, 1080}, {2560, 1440}, {333, 250}}) {
    const Fit fit = Fit::Of(w, h, 1024, 768);
    for (int x = 1; x < zaf::kColumns; ++x) {
      const PixelRect a = fit.edges({FieldLeft(x), FieldTop(1), 32, 32});
      const PixelRect b = fit.edges({FieldLeft(x + 1), FieldTop(1), 32, 32});
      EXPECT_EQ(a.right, b.left) << w << "x" << h << " column " << x;
      const PixelRect c = fit.covering({FieldLeft(x), FieldTop(1), 32, 32});
      EXPECT_TRUE(c.left <= a.left && c.top <= a.top && c.right >= a.right && c.bottom >= a.bottom);
      const Rect back = fit.formArea(c);
      EXPECT_TRUE(back.left <= FieldLeft(x) && back.right() >= FieldLeft(x) + 32);
    }
  }
  EXPECT_EQ(Fit::Of(0, 0, 1024, 768).scale, 1);  // a minimised window
}

// ---- where the windows go ----

const Desk kDesk1024{{0, 0, 1024, 768}, {0, 0, 1024, 768}};
const Desk kDesk1080{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}};  // a task bar of 40 below

struct Start {
  const char* what;
  bool windowed, tookOver;
  Desk desk;
  Placement placed;
};

const Start kStarts[] = {
    {"taken over", false, true, kDesk1024, {Frame::None, {0, 0, 1024, 768}}},
    {"taken over, large", false, true, kDesk1080, {Frame::None, {0, 0, 1920, 1080}}},
    // 90 % of the desk in the form's shape, never above the design size.
    {"a window", true, false, kDesk1080, {Frame::Resizable, {448, 136, 1472, 904}}},
    {"a window, small desk", true, false, kDesk1024, {Frame::Resizable, {51, 38, 973, 729}}},
    // The icon save failed: the design's window in the middle of the desk.
    {"design size", false, false, kDesk1080, {Frame::Fixed, {453, 183, 1467, 857}}},
};

TEST(Shell, TheMainWindowStartsWhereTheRunAsksForIt) {
  for (const Start& s : kStarts) {
    MainPlace place;
    Options options;
    options.windowed = s.windowed;
    EXPECT_EQ(place.start(options, s.tookOver, s.desk), s.placed) << s.what;
  }
}

// F11 from the full screen goes to a window and back; the window keeps where the player put
// it, also the design's window after a failed icon save.
TEST_F(WindowTest, F11SwitchesBetweenTheFullScreenAndTheWindowThePlayerHad) {
  std::vector<std::string> calls;
  fe_.screen = kDesk1080;
  start(std::make_unique<RecordingDisplay>(calls));
  EXPECT_EQ(fe_.placed, (Placement{Frame::None, {0, 0, 1920, 1080}}));
  fe_.press(form(), Key::F11);
  EXPECT_EQ(fe_.placed, (Placement{Frame::Resizable, {448, 136, 1472, 904}}));
  fe_.placed.client = {10, 20, 810, 620};  // the player moves and sizes it
  fe_.press(form(), Key::F11);
  EXPECT_TRUE(fe_.placed.fullScreen());
  fe_.press(form(), Key::F11);
  EXPECT_EQ(fe_.placed, (Placement{Frame::Resizable, {10, 20, 810, 620}}));
  // The display is left as the run found it either way.
  EXPECT_EQ(calls, (std::vector<std::string>{"SaveDesktopIcons", "RecordMode", "SetDisplayMode 1024 768 70"}));
}

// The window system leaves the full screen by itself (a browser's Escape): the next F11 goes
// back to it rather than to the window the game thought it was leaving for.
TEST_F(WindowTest, F11FollowsAFullScreenTheSystemLeftOrEntered) {
  fe_.screen = kDesk1080;
  Options options;
  options.windowed = true;
  start(zaf::desktop::RefusingDisplay(), zaf::SystemFileSystem(), options);
  fe_.press(form(), Key::F11);
  EXPECT_TRUE(fe_.placed.fullScreen());
  fe_.placed = {Frame::Resizable, {100, 100, 900, 700}};
  program_->fullScreenChanged(false);
  fe_.press(form(), Key::F11);
  EXPECT_TRUE(fe_.placed.fullScreen());
  // Entered by the system, left by F11 for the window it had.
  program_->fullScreenChanged(false);
  fe_.placed = {Frame::Resizable, {100, 100, 900, 700}};
  program_->fullScreenChanged(true);
  program_->fullScreenChanged(true);  // said twice: nothing more
  fe_.press(form(), Key::F11);
  EXPECT_EQ(fe_.placed, (Placement{Frame::Resizable, {100, 100, 900, 700}}));
}

// The small windows sit in the middle of the desk at the main window's scale.
TEST_F(WindowTest, TheSmallWindowsSitInTheMiddleOfTheDesk) {
  struct Case {
    Desk desk;
    bool windowed;
    PixelRect name;
  };
  const Case cases[] = {
      {kDesk1024, false, {312, 234, 712, 534}},
      {kDesk1080, false, {678, 309, 1241, 731}},   // at 1.40625: 563 x 422, in the desk above the task bar
      {kDesk1080, true, {760, 370, 1160, 670}},    // the 1024 x 768 window is at scale 1
  };
  std::vector<std::string> calls;
  for (const Case& c : cases) {
    fe_.screen = c.desk;
    Options options;
    options.windowed = c.windowed;
    start(std::make_unique<RecordingDisplay>(calls), zaf::SystemFileSystem(), options);
    form2().show(100, {});
    EXPECT_EQ(fe_.shownAt[&form2()], c.name);
    form2().close();
  }
}

// ---- keys ----

// Which key does what where: Enter and Escape close the name window (Space is part of a
// name), Enter, Escape and Space the summary; the main window takes none of them, and none
// while a small window is open.
TEST_F(WindowTest, EachWindowAnswersItsKeys) {
  writeFile("HISCORE.DAT", TableBytes({{{"A", 0}, {"B", 0}, {"C", 0}, {"D", 0}, {"E", 0}}}));
  start();
  for (Key k : {Key::Enter, Key::Escape, Key::Space}) fe_.press(form(), k);
  EXPECT_EQ(fe_.top(), nullptr);
  EXPECT_EQ(fe_.quits, 0);
  struct Case {
    Key key;
    bool closesName, closesSummary;
  };
  const Case cases[] = {{Key::Enter, true, true}, {Key::Escape, true, true}, {Key::Space, false, true}};
  for (const Case& c : cases) {
    form2().show(1, {});
    fe_.press(form(), Key::Enter);  // the main window waits for the small one
    fe_.press(form2(), c.key);
    EXPECT_EQ(fe_.top() == nullptr, c.closesName);
    form2().close();
    form3().show(zaf::Totals{});
    fe_.press(form3(), c.key);
    EXPECT_EQ(fe_.top() == nullptr, c.closesSummary);
    form3().close();
  }
}

// A key held on the name window closes it once: its repeats never reach the summary that
// the closing opened. Held on the summary, it closes the summary only.
TEST_F(WindowTest, AHeldKeyActsOnce) {
  writeFile("HISCORE.DAT", TableBytes({{{"A", 0}, {"B", 0}, {"C", 0}, {"D", 0}, {"E", 0}}}));
  start();
  std::uint64_t seed = 1;
  for (Key k : {Key::Enter, Key::Escape, Key::Space}) {
    SCOPED_TRACE(static_cast<int>(k));
    newGame(seed++);
    playToEnd();
    ASSERT_EQ(fe_.top(), &form2());
    fe_.hold(form2(), k, 5);
    if (k == Key::Space) {
      EXPECT_EQ(fe_.top(), &form2());  // a space is typed, not a close
      fe_.press(form2(), Key::Enter);
    }
    ASSERT_EQ(fe_.top(), &form3());
    fe_.hold(form3(), k, 5);
    EXPECT_EQ(fe_.top(), nullptr);
    EXPECT_FALSE(fe_.timerOn(TimerId::GameClock));
  }
  // A key whose release went to another program acts again once the program comes back.
  form3().show(zaf::Totals{});
  program_->keyDown(form3(), Key::Enter);
  program_->keysLost();
  form3().show(zaf::Totals{});
  program_->keyDown(form3(), Key::Enter);
  EXPECT_EQ(fe_.top(), nullptr);
}

// ---- the name rule ----

const char* ActionName(test::NameAction a) {
  switch (a) {
    case test::NameAction::Type: return "type";
    case test::NameAction::Paste: return "paste";
    case test::NameAction::Backspace: return "backspace";
    case test::NameAction::Delete: return "delete";
  }
  return "";
}

// The table that every platform's box is held to, played through the window layer as a
// player's keys and pastes reach it.
TEST_F(WindowTest, TheNameBoxKeepsToTheNameRule) {
  start();
  form2().show(1, {});
  for (const test::NameEditCase& c : test::kNameEdits) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(form2().editChanged(c.before));
    fe_.select(form2(), c.start, c.end);
    fe_.log.clear();
    switch (c.action) {
      case test::NameAction::Type: fe_.type(form2(), c.input); break;
      case test::NameAction::Paste: fe_.paste(form2(), c.input); break;
      case test::NameAction::Backspace: fe_.erase(form2()); break;
      case test::NameAction::Delete: fe_.erase(form2(), true); break;
    }
    EXPECT_EQ(form2().name(), c.after) << ActionName(c.action) << " " << c.input;
    EXPECT_EQ(fe_.editBox(form2()), (NameBox{c.after, c.cursor, c.cursor}));
    const std::vector<std::string> told = fe_.calls("refused ");
    if (c.refused == Refusal::None) EXPECT_TRUE(told.empty());
    else EXPECT_EQ(told, std::vector<std::string>{std::string("refused ") + i18n::tr(RefusalText(c.refused))});
  }
  form2().close();
}

// The box's own editing (cut, undo) may only leave a name in it.
TEST_F(WindowTest, TheBoxsOwnEditingLeavesOnlyANameInIt) {
  start();
  form2().show(1, {});
  struct Case {
    const char* text;
    bool kept;
  };
  for (const Case c : {Case{"Kincskereső Ödön", true}, Case{"Łukasz Żółć €", true}, Case{"", true},
                       Case{test::kFullName, true}, Case{"Kincskereső Kalandorr", false}, Case{"Ab名c", false},
                       Case{"tab\there", false}, Case{"a\xc2\x85z", false}, Case{"two\nlines", false},
                       Case{"\xff\xfe", false}}) {
    ASSERT_TRUE(form2().editChanged("before"));
    EXPECT_EQ(form2().editChanged(c.text), c.kept) << c.text;
    EXPECT_EQ(form2().name(), c.kept ? c.text : "before");
  }
  EXPECT_EQ(FirstLine("Zsófi\r\nsecond"), "Zsófi");
  form2().close();
}

// The window offers the last name all selected, so that typing replaces it.
TEST_F(WindowTest, TheNameWindowOffersTheLastNameSelected) {
  start();
  form2().show(1, {});
  fe_.type(form2(), "Ödön");
  form2().close();
  form2().show(2, {});
  EXPECT_EQ(fe_.editBox(form2()), (NameBox{"Ödön", 0, 4}));
  fe_.type(form2(), "É");
  EXPECT_EQ(form2().name(), "É");
  form2().close();
}

// ---- the close ----

// However many ask, the close runs once: the display comes back once, a typed name is saved
// once, and the front end quits once.
TEST_F(WindowTest, TheCloseRunsOnceWhoeverAsks) {
  writeFile("HISCORE.DAT", TableBytes({{{"A", 0}, {"B", 0}, {"C", 0}, {"D", 0}, {"E", 0}}}));
  struct Case {
    const char* what;
    bool exitButtonFirst;
    const char* name;
  };
  for (const Case c : {Case{"two signals", false, "Jelek"}, Case{"the exit button, then a signal", true, "Gomb"}}) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> calls;
    start(std::make_unique<RecordingDisplay>(calls));
    newGame(1);
    playToEnd();
    ASSERT_EQ(fe_.top(), &form2());
    fe_.type(form2(), c.name);
    calls.clear();
    if (c.exitButtonFirst) form().run([this] { click(form(), form().control(MainControl::Exit)); });
    else program_->end();
    program_->end();
    EXPECT_EQ(calls, (std::vector<std::string>{"SetDisplayMode 1920 1080 60", "RestoreDesktopIcons"}));
    EXPECT_EQ(fe_.quits, 1);
    EXPECT_EQ(fe_.calls("show Form3").size(), 1u);  // the summary of the record, closed by the end
    EXPECT_EQ(fe_.top(), nullptr);
    const std::string file = readFile("HISCORE.DAT");
    ASSERT_EQ(file.size(), 160u);
    int saved = 0;
    for (std::size_t i = 0; i < 5; ++i) {
      zaf::THiscoreRec rec;
      std::memcpy(&rec, file.data() + 32 * i, sizeof rec);
      saved += zaf::DisplayName(rec) == c.name;
    }
    EXPECT_EQ(saved, 1);
    // Nothing acts after the close: no tick, no key.
    fe_.log.clear();
    program_->tick(TimerId::GameClock);
    fe_.press(form(), Key::F11);
    EXPECT_TRUE(fe_.log.empty());
    program_.reset();
  }
}

}  // namespace
}  // namespace zaf::ui::test
