// The small windows, the error box's text, and start-up and close against the machine's
// display and desktop icons.
#include <stdexcept>

#include "WindowTest.h"

namespace zaf::ui::test {
namespace {

struct Summary {
  zaf::Totals in;  // TreasureSum, MoneySum, BoneSum, StepSum, ClockSum, ClockTicks, Score, BagCount
  // lblCash, lblNumZsak, lblMoney, lblNumPenz, lblBone, lblNumCsonti, lblStep, lblNumStep,
  // lblClock, lblNumTime, Label1
  std::array<const char*, 11> out;
};

zaf::Totals Counters(std::int32_t treasureSum, std::int32_t moneySum, std::int32_t boneSum, std::int32_t stepSum,
                     std::int32_t clockSum, std::int32_t clockTicks, std::int32_t score, std::uint8_t bagCount) {
  zaf::Totals t;
  t.TreasureSum = treasureSum;
  t.MoneySum = moneySum;
  t.BoneSum = boneSum;
  t.StepSum = stepSum;
  t.ClockSum = clockSum;
  t.ClockTicks = clockTicks;
  t.Score = score;
  t.BagCount = bagCount;
  return t;
}

const Summary kSummaries[] = {
    // Nothing found: money and bones fall back to "0", the other amounts keep their sign.
    {Counters(0, 0, 0, 0, 0, 0, 0, 1), {"+0", "1×", "0", "0×", "0", "0×", "-0", "0×", "-0", "0×", "0"}},
    {Counters(0, 0, 150, 50, 3, 1, -150, 1),
     {"+0", "1×", "0", "0×", "-150", "1×", "-50", "1×", "-3", "1×", "-150"}},
    {Counters(18234, 600, 450, 9650, 1210, 220, 18384, 25),
     {"+18234", "25×", "+600", "3×", "-450", "3×", "-9650", "193×", "-1210", "220×", "18384"}},
};

TEST_F(WindowTest, TheSummaryIsFilledAtEveryShowing) {
  start();
  SummaryWindow& w = form3();
  for (const Summary& s : kSummaries) {
    bool closed = false;
    w.show(s.in, [&] { closed = true; });
    ASSERT_EQ(fe_.top(), &w);
    const char* labels[] = {"lblCash", "lblNumZsak", "lblMoney", "lblNumPenz", "lblBone", "lblNumCsonti",
                            "lblStep", "lblNumStep", "lblClock", "lblNumTime", "Label1"};
    for (std::size_t i = 0; i < 11; ++i) EXPECT_EQ(Named(w, labels[i]).text, s.out[i]) << labels[i];
    click(w, w.control(SummaryControl::Ok));
    EXPECT_TRUE(closed);
    EXPECT_EQ(fe_.top(), nullptr);
  }
}

struct Message {
  const char* raised;
  const char* shown;
};

// A "." is added when the last character sorts after ".".
const Message kMessages[] = {
    {"Read beyond end of file", "Read beyond end of file."},
    {"I/O error 32", "I/O error 32."},
    {"Already a sentence.", "Already a sentence."},
    {"Exclaimed!", "Exclaimed!"},  // '!' sorts before '.'
    {"System Error.  Code: 5.\nAccess is denied", "System Error.  Code: 5.\nAccess is denied."},
    {"Hozzáférés megtagadva: ő", "Hozzáférés megtagadva: ő."},
    {"", ""},
};

TEST_F(WindowTest, TheErrorBoxReportsWhatAHandlerRaised) {
  start();
  for (const Message& m : kMessages) {
    fe_.errors.clear();
    form().run([&] { throw std::runtime_error(m.raised); });
    EXPECT_EQ(fe_.errors, std::vector<std::string>{m.shown});
  }
  fe_.errors.clear();
  form().run([] { throw 42; });
  EXPECT_EQ(fe_.errors, std::vector<std::string>{"Unknown error."});
}

struct Session {
  const char* what;
  bool failSave, failRestore, windowed;
  std::vector<std::string> atStart;  // calls made by the time the window is shown
  Frame frame;                       // how the main window was placed
  std::vector<std::string> atClose;  // calls made by the exit button
  std::vector<std::string> errors;   // error boxes, in order
};

const Session kSessions[] = {
    {"a normal run", false, false, false,
     {"SaveDesktopIcons", "RecordMode", "SetDisplayMode 1024 768 70"}, Frame::None,
     {"SetDisplayMode 1920 1080 60", "RestoreDesktopIcons"},
     {}},
    // The failed icon save ends the set-up there: no mode recorded, none switched. The close
    // then puts back nothing: no mode was switched, and the registry holds an older run's
    // positions, not this run's.
    {"icons not saved", true, false, false,
     {"SaveDesktopIcons"}, Frame::Fixed,
     {},
     {"System Error.  Code: 5.\nAccess is denied."}},
    // A failed icon restore is reported and the program ends all the same.
    {"icons not restored", false, true, false,
     {"SaveDesktopIcons", "RecordMode", "SetDisplayMode 1024 768 70"}, Frame::None,
     {"SetDisplayMode 1920 1080 60", "RestoreDesktopIcons"},
     {"A call to an OS function failed."}},
    // In a window of its own the game touches neither the display nor the icons.
    {"in a window", false, false, true, {}, Frame::Resizable, {}, {}},
};

TEST_F(WindowTest, StartAndCloseCallTheDisplayInTheirOrder) {
  writeFile("HISCORE.DAT", TableBytes({{{"A", 5}, {"B", 4}, {"C", 3}, {"D", 2}, {"E", 1}}}));
  for (const Session& s : kSessions) {
    SCOPED_TRACE(s.what);
    std::vector<std::string> calls;
    Options options;
    options.windowed = s.windowed;
    start(std::make_unique<RecordingDisplay>(calls, s.failSave, s.failRestore), zaf::SystemFileSystem(), options);
    EXPECT_EQ(calls, s.atStart);
    EXPECT_EQ(fe_.placed.frame, s.frame);
    calls.clear();
    click(form(), form().control(MainControl::Exit));  // the red cross
    EXPECT_EQ(fe_.quits, 1);
    EXPECT_EQ(calls, s.atClose);
    EXPECT_EQ(fe_.errors, s.errors);
  }
}

}  // namespace
}  // namespace zaf::ui::test
