// Playing on the Qt windows with QTest's events.
#include "QtTable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include "WindowsTable.h"

namespace zaf::ui::qt {

void ClickForm(FormWindow& window, Point p) {
  const QPoint at(window.fit().x(p.x), window.fit().y(p.y));
  QTest::mouseMove(&window, at);
  QTest::mouseClick(&window, Qt::LeftButton, {}, at);
}

Point CentreOf(const Control& c) { return {c.rect.left + c.rect.width / 2.0, c.rect.top + c.rect.height / 2.0}; }

QtTable::QtTable(Program& program, QtFrontEnd& frontEnd, zaf::Random& random)
    : program_(program), fe_(frontEnd), random_(random) {
  // The clock ticks when the player says so; the timer itself still runs as the window
  // switches it.
  fe_.qtTimer(TimerId::GameClock).blockSignals(true);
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

QtTable::~QtTable() { fe_.qtTimer(TimerId::GameClock).blockSignals(false); }

void QtTable::newGame() { ClickForm(fe_.mainWindow(), CentreOf(program_.main().control(MainControl::NewGame))); }

void QtTable::tick() {
  if (clockOn()) program_.tick(TimerId::GameClock);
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
  FormWindow* name = fe_.window(program_.name());
  if (name && name->isVisible()) {
    ++records_;
    // The previous name is offered selected: typing replaces it.
    QTest::keyClicks(name->edit(), QStringLiteral("Kincs %1").arg(records_));
    ClickForm(*name, CentreOf(program_.name().control(NameControl::Ok)));
  }
  FormWindow* summary = fe_.window(program_.summary());
  if (summary && summary->isVisible()) {
    ++summaries_;
    ClickForm(*summary, CentreOf(program_.summary().control(SummaryControl::Ok)));
  }
}

void QtTable::check(std::vector<std::string>& violations) const {
  CheckWhatTheBoardShows(program_, violations);
  for (const std::string& e : errors_) violations.push_back("error box: " + e);
}

}  // namespace zaf::ui::qt
