// The summary window: fills its labels from the game's counters at every showing.
#include "SummaryWindow.h"

#include <string>

namespace zaf::ui {
namespace {

// Turns the finished game's counters into label texts, shows them modally, and reads those same
// labels back to describe the window for accessibility. The description therefore says just what
// is on the screen, and makes sense only after show() has filled the labels. The OK button, its
// accessible activation and the closing keys all end in close().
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
  // Zero stands without a sign: a MoneySum of 400 reads +400, one of 0 reads 0.
  setText(at(SummaryControl::MoneySum), t.MoneySum <= 0 ? "0" : "+" + number(t.MoneySum));
  setText(at(SummaryControl::MoneyCount), number(t.moneyFound()) + kTimes);
  // BoneSum is held as a positive amount and the minus is added for display, so 300 reads -300;
  // the step and clock sums get their minus the same way.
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

AccessNode SummaryWindow::describe() const {
  AccessNode window = Form::describe();
  const auto node = [&](SummaryControl c, Role role, std::string name) {
    // The control's number serves as the node's id, which activate() compares with the same enum
    // value.
    window.children.push_back(MakeNode(static_cast<int>(c), role, std::move(name), control(c).rect));
    return &window.children.back();
  };
  const auto row = [&](SummaryControl sum, SummaryControl count, const char* what) {
    // The count fills the first %s and the amount the second, the reverse of the parameters'
    // order: a count of 3× and a sum of +900 read "3×, +900".
    node(sum, Role::Text, i18n::Format(i18n::tr(what), {control(count).text, control(sum).text}));
  };
  row(SummaryControl::TreasureSum, SummaryControl::TreasureCount, i18n::N_("Megtalált pénzeszsákok: %s, %s"));
  row(SummaryControl::MoneySum, SummaryControl::MoneyCount, i18n::N_("Elhagyott pénz: %s, %s"));
  row(SummaryControl::BoneSum, SummaryControl::BoneCount, i18n::N_("Csontvázak: %s, %s"));
  row(SummaryControl::StepSum, SummaryControl::StepCount, i18n::N_("Felfordított mezők: %s, %s"));
  row(SummaryControl::ClockSum, SummaryControl::ClockCount, i18n::N_("Eltelt másodpercek: %s, %s"));
  node(SummaryControl::Score, Role::Text,
       i18n::Format(i18n::tr(i18n::N_("Összesen: %s")), {control(SummaryControl::Score).text}));
  // Added last, so the pointer is used before another node can be appended and perhaps move the
  // earlier ones.
  AccessNode* ok = node(SummaryControl::Ok, Role::Button, i18n::tr(i18n::N_("Rendben")));
  ok->activatable = true;
  ok->focused = true;
  return window;
}

bool SummaryWindow::activate(int id) {
  // The other nodes are plain text, so their ids are turned down.
  if (id != static_cast<int>(SummaryControl::Ok)) return false;
  run([this] { okClick(); });
  return true;
}

void SummaryWindow::keyPress(Key key) {
  if (key == Key::Enter || key == Key::Escape || key == Key::Space) close();
}

}  // namespace zaf::ui
