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
  TForm3& w = form3();
  for (const Summary& s : kSummaries) {
    bool closed = false;
    w.ShowModal(s.in, [&] { closed = true; });
    ASSERT_EQ(fe_.top(), &w);
    const Control* labels[] = {&w.lblCash, &w.lblNumZsak, &w.lblMoney, &w.lblNumPenz, &w.lblBone, &w.lblNumCsonti,
                               &w.lblStep, &w.lblNumStep, &w.lblClock, &w.lblNumTime, &w.Label1};
    for (std::size_t i = 0; i < 11; ++i) EXPECT_EQ(labels[i]->text, s.out[i]) << labels[i]->desc->name;
    click(w, w.Image7);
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

// Records what the window asks of the machine, in order.
class RecordingDisplay final : public zaf::desktop::Display {
 public:
  RecordingDisplay(std::vector<std::string>& calls, bool failSave, bool failRestore)
      : calls_(calls), failSave_(failSave), failRestore_(failRestore) {}
  void SaveDesktopIcons() override {
    calls_.push_back("SaveDesktopIcons");
    if (failSave_) throw zaf::desktop::SystemError("System Error.  Code: 5.\nAccess is denied");
  }
  void RestoreDesktopIcons() override {
    calls_.push_back("RestoreDesktopIcons");
    if (failRestore_) throw zaf::desktop::SystemError("A call to an OS function failed");
  }
  zaf::desktop::Mode RecordMode() override {
    calls_.push_back("RecordMode");
    return {1920, 1080, 60};
  }
  zaf::desktop::ModeChange SetDisplayMode(std::uint32_t w, std::uint32_t h, std::uint32_t r) override {
    calls_.push_back("SetDisplayMode " + std::to_string(w) + " " + std::to_string(h) + " " + std::to_string(r));
    return zaf::desktop::ModeChange::Changed;
  }

 private:
  std::vector<std::string>& calls_;
  bool failSave_, failRestore_;
};

struct Session {
  const char* what;
  bool failSave, failRestore, windowed;
  std::vector<std::string> atStart;  // calls made by the time the window is shown
  bool fillsScreen;
  std::vector<std::string> atClose;  // calls made by the exit button
  std::vector<std::string> errors;   // error boxes, in order
};

const Session kSessions[] = {
    {"a normal run", false, false, false,
     {"SaveDesktopIcons", "RecordMode", "SetDisplayMode 1024 768 70"}, true,
     {"SetDisplayMode 1920 1080 60", "RestoreDesktopIcons"},
     {}},
    // The failed icon save ends the set-up there: no mode recorded, none switched. The close
    // then puts back nothing: no mode was switched, and the registry holds an older run's
    // positions, not this run's.
    {"icons not saved", true, false, false,
     {"SaveDesktopIcons"}, false,
     {},
     {"System Error.  Code: 5.\nAccess is denied."}},
    // A failed icon restore is reported and the program ends all the same.
    {"icons not restored", false, true, false,
     {"SaveDesktopIcons", "RecordMode", "SetDisplayMode 1024 768 70"}, true,
     {"SetDisplayMode 1920 1080 60", "RestoreDesktopIcons"},
     {"A call to an OS function failed."}},
    // In a window of its own the game touches neither the display nor the icons.
    {"in a window", false, false, true, {}, false, {}, {}},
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
    EXPECT_EQ(form().fillsScreen(), s.fillsScreen);
    calls.clear();
    click(form(), form().Image2);  // the red cross
    EXPECT_TRUE(fe_.mainClosed);
    EXPECT_EQ(calls, s.atClose);
    EXPECT_EQ(fe_.errors, s.errors);
  }
}

}  // namespace
}  // namespace zaf::ui::test
