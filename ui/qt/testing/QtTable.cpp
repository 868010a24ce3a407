// Playing on the Qt windows with QTest's events.
#include "QtTable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include "WindowsTable.h"

namespace zaf::ui::qt {

void ClickForm(FormWindow& window, Point p) {
  const QRect r = window.toWindow({int(p.x), int(p.y), 1, 1});
  const QPoint at = r.topLeft();
  QTest::mouseMove(&window, at);
  QTest::mouseClick(&window, Qt::LeftButton, {}, at);
}

Point CentreOf(const Control& c) { return {c.rect.left + c.rect.width / 2.0, c.rect.top + c.rect.height / 2.0}; }

QtTable::QtTable(Program& program, QtFrontEnd& frontEnd) : program_(program), fe_(frontEnd) {
  // The clock ticks when the player says so; the timer itself still runs as the window
  // switches it.
  fe_.qtTimer(TimerId::Timer1).blockSignals(true);
  // An error box opens in a loop of its own once the event in hand is done: answer it there.
  watcher_.setInterval(1);
  QObject::connect(&watcher_, &QTimer::timeout, [this] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      errors_.push_back(box->text().toStdString());
      box->button(QMessageBox::Ok)->click();
    }
  });
  watcher_.start();
}

QtTable::~QtTable() { fe_.qtTimer(TimerId::Timer1).blockSignals(false); }

void QtTable::newGame() { ClickForm(fe_.mainWindow(), CentreOf(program_.Form1.Image3)); }

void QtTable::tick() {
  if (clockOn()) program_.Form1.timer(TimerId::Timer1);
}

bool QtTable::click(int x, int y) {
  const std::size_t errors = errors_.size();
  const int summaries = summaries_;
  ClickForm(fe_.mainWindow(), {FieldLeft(x) + 16.0, FieldTop(y) + 16.0});
  ++clicks_;
  answerModal();
  // What the event loop would have done by now: repaint, and run what was posted.
  QCoreApplication::processEvents();
  return summaries_ != summaries || errors_.size() != errors;
}

void QtTable::answerModal() {
  FormWindow* name = fe_.window(program_.Form2);
  if (name && name->isVisible()) {
    ++records_;
    // The previous name is offered selected: typing replaces it.
    QTest::keyClicks(name->edit(), QStringLiteral("Kincs %1").arg(records_));
    ClickForm(*name, CentreOf(program_.Form2.Image2));
  }
  FormWindow* summary = fe_.window(program_.Form3);
  if (summary && summary->isVisible()) {
    ++summaries_;
    ClickForm(*summary, CentreOf(program_.Form3.Image7));
  }
}

void QtTable::check(std::vector<std::string>& violations) const {
  CheckWhatTheBoardShows(program_.Form1, violations);
  for (const std::string& e : errors_) violations.push_back("error box: " + e);
}

}  // namespace zaf::ui::qt
