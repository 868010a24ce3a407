// The summary window: fills its labels from the game's counters at every showing.
#include "uEnd.h"

#include <string>

namespace zaf::ui {
namespace {

std::string number(std::int32_t n) { return std::to_string(n); }
const std::string kTimes = "\u00d7";

}  // namespace

TForm3::TForm3(FrontEnd& frontEnd)
    : Form(Form3Desc, frontEnd),
      lblCash(find("lblCash")),
      lblNumZsak(find("lblNumZsak")),
      lblMoney(find("lblMoney")),
      lblNumPenz(find("lblNumPenz")),
      lblBone(find("lblBone")),
      lblNumCsonti(find("lblNumCsonti")),
      lblStep(find("lblStep")),
      lblNumStep(find("lblNumStep")),
      lblClock(find("lblClock")),
      lblNumTime(find("lblNumTime")),
      Label1(find("Label1")),
      Image7(find("Image7")) {
  bind(Image7, &TForm3::Image7Click);
}

// Filled as the window is shown: the counters do not change while it is open.
void TForm3::ShowModal(const zaf::Totals& totals, std::function<void()> then) {
  totals_ = totals;
  FormActivate();
  showModal(std::move(then));
}

void TForm3::FormActivate() {
  const zaf::Totals& t = totals_;
  setText(lblCash, "+" + number(t.TreasureSum));
  setText(lblNumZsak, number(t.BagCount) + kTimes);
  setText(lblMoney, t.MoneySum <= 0 ? "0" : "+" + number(t.MoneySum));
  setText(lblNumPenz, number(t.moneyFound()) + kTimes);
  setText(lblBone, t.BoneSum <= 0 ? "0" : "-" + number(t.BoneSum));
  setText(lblNumCsonti, number(t.bonesFound()) + kTimes);
  setText(lblStep, "-" + number(t.StepSum));
  setText(lblNumStep, number(t.fieldsRevealed()) + kTimes);
  setText(lblClock, "-" + number(t.ClockSum));
  setText(lblNumTime, number(t.ClockTicks) + kTimes);
  setText(Label1, number(t.Score));
}

void TForm3::Image7Click() { close(); }

void TForm3::keyPress(Key key) {
  if (key == Key::Enter || key == Key::Escape || key == Key::Space) close();
}

}  // namespace zaf::ui
