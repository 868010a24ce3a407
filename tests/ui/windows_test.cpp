// The small windows and the error box: the summary's labels, the name box's rules, and
// what the error box says.
#include <QMessageBox>
#include <QTest>
#include <stdexcept>

#include "ErrorBox.h"
#include "UiFixture.h"

namespace zaf::ui::test {
namespace {

struct Counters {
  std::int32_t TreasureSum, MoneySum, BoneSum, StepSum, ClockSum, ClockTicks, Score;
  std::uint8_t BagCount;
};
struct Summary {
  Counters in;
  // lblCash, lblNumZsak, lblMoney, lblNumPenz, lblBone, lblNumCsonti, lblStep, lblNumStep,
  // lblClock, lblNumTime, Label1
  std::array<const char*, 11> out;
};

const Summary kSummaries[] = {
    // Nothing found: money and bones fall back to "0", the other amounts keep their sign.
    {{0, 0, 0, 0, 0, 0, 0, 1},
     {"+0", "1×", "0", "0×", "0", "0×", "-0", "0×", "-0", "0×", "0"}},
    {{0, 0, 150, 50, 3, 1, -150, 1},
     {"+0", "1×", "0", "0×", "-150", "1×", "-50", "1×", "-3", "1×", "-150"}},
    {{18234, 600, 450, 9650, 1210, 220, 18384, 25},
     {"+18234", "25×", "+600", "3×", "-450", "3×", "-9650", "193×", "-1210", "220×", "18384"}},
};

TEST_F(UiTest, TheSummaryIsFilledAtEveryShowing) {
  start();
  for (const Summary& s : kSummaries) {
    zaf::Game& g = game();
    g.TreasureSum = s.in.TreasureSum;
    g.MoneySum = s.in.MoneySum;
    g.BoneSum = s.in.BoneSum;
    g.StepSum = s.in.StepSum;
    g.ClockSum = s.in.ClockSum;
    g.ClockTicks = s.in.ClockTicks;
    g.Score = s.in.Score;
    g.BagCount = s.in.BagCount;
    std::vector<QString> shown;
    watch([&](QWidget* w) {
      if (w != Form3) return;
      for (const char* name : {"lblCash", "lblNumZsak", "lblMoney", "lblNumPenz", "lblBone",
                               "lblNumCsonti", "lblStep", "lblNumStep", "lblClock", "lblNumTime",
                               "Label1"})
        shown.push_back(Form3->label(name)->text());
      Form3->Image7Click();
    });
    Form3->ShowModal();
    stopWatching();
    ASSERT_EQ(shown.size(), 11u);
    for (std::size_t i = 0; i < 11; ++i) EXPECT_EQ(shown[i], QString::fromUtf8(s.out[i])) << i;
  }
}

struct Typed {
  const char* keys;      // typed one character after another
  const char* expected;  // what the box then holds
};

// Only characters that the high-score file can hold get in, and no more than 20.
const Typed kTyped[] = {
    {"Kincskereső Ödön", "Kincskereső Ödön"},
    {"Łukasz Żółć €", "Łukasz Żółć €"},
    {"Ab名c", "Abc"},
    {"ÿñ x", " x"},
    {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst"},
};

TEST_F(UiTest, TheNameBoxTakesWhatTheFileCanHold) {
  start();
  for (const Typed& t : kTyped) {
    QString held;
    watch([&](QWidget* w) {
      if (w != Form2) return;
      TypeText(Form2->edit("Edit1"), QString::fromUtf8(t.keys));
      held = Form2->edit("Edit1")->text();
      Form2->Image2Click();
    });
    Form2->ShowModal();
    stopWatching();
    EXPECT_EQ(held, QString::fromUtf8(t.expected)) << t.keys;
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
    {"", ""},
};

TEST_F(UiTest, TheErrorBoxReportsWhatAHandlerRaised) {
  start();
  for (const Message& m : kMessages) {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    watch([&](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      if (!box) return;
      title = box->windowTitle();
      icon = box->icon();
      buttons = box->standardButtons();
      text = AnswerErrorBox(w);
    });
    Guarded([&] { throw std::runtime_error(m.raised); });
    stopWatching();
    EXPECT_EQ(text, QString::fromUtf8(m.shown));
    EXPECT_EQ(title, "Zafirella");
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(buttons, QMessageBox::Ok);
  }
}

}  // namespace
}  // namespace zaf::ui::test
