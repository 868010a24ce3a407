// The summary window: fills its labels from the game's counters at every showing.
#include "SummaryWindow.h"

#include <string>

namespace zaf::ui {
namespace {

std::string number(std::int32_t n) { return std::to_string(n); }
const std::string kTimes = "\u00d7";

}  // namespace

SummaryWindow::SummaryWindow(FrontEnd& frontEnd)
    : Form(SummaryWindowDesc, frontEnd),
      treasureSum_(find("lblCash")),
      treasureCount_(find("lblNumZsak")),
      moneySum_(find("lblMoney")),
      moneyCount_(find("lblNumPenz")),
      boneSum_(find("lblBone")),
      boneCount_(find("lblNumCsonti")),
      stepsSum_(find("lblStep")),
      stepsCount_(find("lblNumStep")),
      clockSum_(find("lblClock")),
      clockCount_(find("lblNumTime")),
      score_(find("Label1")),
      okButton_(find("Image7")) {
  bind(okButton_, &SummaryWindow::okClick);
}

// Filled as the window is shown: the counters do not change while it is open.
void SummaryWindow::show(const zaf::Totals& t, std::function<void()> then) {
  setText(treasureSum_, "+" + number(t.TreasureSum));
  setText(treasureCount_, number(t.BagCount) + kTimes);
  setText(moneySum_, t.MoneySum <= 0 ? "0" : "+" + number(t.MoneySum));
  setText(moneyCount_, number(t.moneyFound()) + kTimes);
  setText(boneSum_, t.BoneSum <= 0 ? "0" : "-" + number(t.BoneSum));
  setText(boneCount_, number(t.bonesFound()) + kTimes);
  setText(stepsSum_, "-" + number(t.StepSum));
  setText(stepsCount_, number(t.fieldsRevealed()) + kTimes);
  setText(clockSum_, "-" + number(t.ClockSum));
  setText(clockCount_, number(t.ClockTicks) + kTimes);
  setText(score_, number(t.Score));
  showModal(std::move(then));
}

void SummaryWindow::okClick() { close(); }

void SummaryWindow::keyPress(Key key) {
  if (key == Key::Enter || key == Key::Escape || key == Key::Space) close();
}

}  // namespace zaf::ui
