// The summary window: fills its labels from the main window's counters at every showing.
#include "uEnd.h"

#include "uMain.h"

namespace zaf::ui {

TForm3* Form3 = nullptr;

TForm3::TForm3(QWidget* parent)
    : Form(Form3Desc, parent, Qt::Dialog | Qt::FramelessWindowHint) {
  Form3 = this;
  bind({{"Image7Click", [this] { Image7Click(); }}});
}

TForm3::~TForm3() {
  if (Form3 == this) Form3 = nullptr;
}

void TForm3::ShowModal() { Form::ShowModal(Form1 ? Form1->scale() : 1); }

// Filled as the window is shown rather than when the system activates it: without a
// window manager activation may never come, and the counters do not change meanwhile.
void TForm3::showEvent(QShowEvent* event) {
  Form::showEvent(event);
  FormActivate();
}

void TForm3::FormActivate() {
  if (!Form1) return;
  const zaf::Game& g = Form1->game();
  const QString times = QStringLiteral("\u00d7");
  auto set = [this](const char* name, const QString& text) { label(name)->setText(text); };
  set("lblCash", u'+' + QString::number(g.TreasureSum));
  set("lblNumZsak", QString::number(g.BagCount) + times);
  set("lblMoney", g.MoneySum <= 0 ? QStringLiteral("0") : u'+' + QString::number(g.MoneySum));
  set("lblNumPenz", QString::number(g.MoneySum / 200) + times);
  set("lblBone", g.BoneSum <= 0 ? QStringLiteral("0") : u'-' + QString::number(g.BoneSum));
  set("lblNumCsonti", QString::number(g.BoneSum / 150) + times);
  set("lblStep", u'-' + QString::number(g.StepSum));
  set("lblNumStep", QString::number(g.StepSum / 50) + times);
  set("lblClock", u'-' + QString::number(g.ClockSum));
  set("lblNumTime", QString::number(g.ClockTicks) + times);
  set("Label1", QString::number(g.Score));
}

void TForm3::Image7Click() { close(); }

}  // namespace zaf::ui
