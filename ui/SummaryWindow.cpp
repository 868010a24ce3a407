// The summary window: fills its labels from the game's counters at every showing.
#include "SummaryWindow.h"

#include <string>

namespace zaf::ui {
namespace {

std::string number(std::int32_t n) { return std::to_string(n); }
const std::string kTimes = "\u00d7";

}  // namespace

SummaryWindow::SummaryWindow(FrontEnd& frontEnd, ErrorBoxes& errors) : Form(SummaryWindowDesc, frontEnd, errors) {
  bind(at(SummaryControl::Ok), &SummaryWindow::okClick);
}

// Filled as the window is shown: the counters do not change while it is open.
void SummaryWindow::show(const zaf::Totals& t, std::function<void()> then) {
  setText(at(SummaryControl::TreasureSum), "+" + number(t.TreasureSum));
  setText(at(SummaryControl::TreasureCount), number(t.BagCount) + kTimes);
  setText(at(SummaryControl::MoneySum), t.MoneySum <= 0 ? "0" : "+" + number(t.MoneySum));
  setText(at(SummaryControl::MoneyCount), number(t.moneyFound()) + kTimes);
  setText(at(SummaryControl::BoneSum), t.BoneSum <= 0 ? "0" : "-" + number(t.BoneSum));
  setText(at(SummaryControl::BoneCount), number(t.bonesFound()) + kTimes);
  setText(at(SummaryControl::StepSum), "-" + number(t.StepSum));
  setText(at(SummaryControl::StepCount), number(t.fieldsRevealed()) + kTimes);
  setText(at(SummaryControl::ClockSum), "-" + number(t.ClockSum));
  setText(at(SummaryControl::ClockCount), number(t.ClockTicks) + kTimes);
  setText(at(SummaryControl::Score), number(t.Score));
  showModal(std::move(then));
}

void SummaryWindow::okClick() { close(); }

void SummaryWindow::keyPress(Key key) {
  if (key == Key::Enter || key == Key::Escape || key == Key::Space) close();
}

}  // namespace zaf::ui
