// The shared set-up of the widget tests.
#include "UiFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTest>

#include "Desktop.h"

namespace zaf::ui::test {

// Runs the Qt windows for a test inside a scratch folder and acts on them with mouse, keys and a
// timer. SetUp makes that folder current, so a table from TableBytes has to be written after it
// and before the windows start. The helpers from newGame to playToEnd work on the main window, so
// they need start() or startWith() first. Modal windows are answered from watcher_, which TearDown
// stops before it deletes the windows.
QByteArray TableBytes(const std::array<Entry, 5>& entries) {
  QByteArray bytes;
  for (int i = 0; i < 5; ++i) {
    zaf::THiscoreRec rec = zaf::DefaultEntry(i + 1, 45000.5);
    const std::string name = entries[std::size_t(i)].name;
    // The length goes in byte 0 and the text follows without a terminator: "7" gives 1, then '7'.
    rec.Name[0] = std::uint8_t(name.size());
    std::copy(name.begin(), name.end(), rec.Name + 1);
    rec.Points = entries[std::size_t(i)].points;
    bytes.append(reinterpret_cast<const char*>(&rec), sizeof rec);
  }
  return bytes;
}

void UiTest::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  oldDir_ = QDir::currentPath();
  // HISCORE.DAT lives in the current directory.
  QDir::setCurrent(dir_.path());
  watcher_.setInterval(5);
}

void UiTest::TearDown() {
  stopWatching();
  delete Form1;  // takes Form2 and Form3 with it
  // Leaves the scratch folder before dir_ removes it along with the fixture.
  QDir::setCurrent(oldDir_);
}

void UiTest::start(QSize size) {
  auto* form1 = new TForm1(zaf::desktop::RefusingDisplay());
  new TForm2(form1);
  new TForm3(form1);
  form1->setGeometry(QRect(QPoint(0, 0), size));
  form1->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form1));
}

void UiTest::startWith(std::unique_ptr<zaf::desktop::Display> display) {
  auto* form1 = new TForm1(std::move(display));
  new TForm2(form1);
  new TForm3(form1);
  form1->showAtStart();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form1));
}

void UiTest::writeFile(const QString& name, const QByteArray& bytes) {
  QFile f(dir_.filePath(name));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray UiTest::readFile(const QString& name) const {
  QFile f(dir_.filePath(name));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

void UiTest::newGame(std::uint64_t seed) {
  // Seeds first, since the click draws the board from this generator.
  form().random().Seed(seed);
  form().Button2Click();
}

// The mouse moves there first, as a player's does: moving over the gain pop-up hides it.
void UiTest::clickScene(QPointF p) {
  const QPoint at = form().mapFromScene(p);
  QTest::mouseMove(form().viewport(), at);
  QTest::mouseClick(form().viewport(), Qt::LeftButton, {}, at);
}

void UiTest::clickField(int x, int y) {
  clickScene(QPointF(zaf::FieldLeft(x) + 16, zaf::FieldTop(y) + 16));
}

void UiTest::playToEnd() {
  for (int x = 1; x <= zaf::kColumns; ++x)
    for (int y = 1; y <= zaf::kRows; ++y) {
      if (!form().field(x, y)->armed()) continue;
      clickField(x, y);
      if (!form().Timer1.isActive()) return;  // the end switches the clock off
    }
}

void UiTest::watch(std::function<void(QWidget*)> answer) {
  // Drops the earlier answer, so a second watch() replaces it instead of adding to it.
  watcher_.disconnect();
  QObject::connect(&watcher_, &QTimer::timeout, [answer] {
    QWidget* modal = QApplication::activeModalWidget();
    // Happens on every tick while the window stays up, so answer may get the same window more than
    // once.
    if (modal && modal->isVisible()) answer(modal);
  });
  watcher_.start();
}

void UiTest::stopWatching() {
  watcher_.stop();
  watcher_.disconnect();
}

void TypeText(QWidget* w, const QString& text) {
  // Goes by code points, not UTF-16 units: 😀 is two units in the QString but one key press here.
  for (char32_t c : text.toStdU32String()) {
    const QString one = QString::fromUcs4(&c, 1);
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, one);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, one);
    QCoreApplication::sendEvent(w, &press);
    QCoreApplication::sendEvent(w, &release);
  }
}

QString AnswerErrorBox(QWidget* w) {
  auto* box = qobject_cast<QMessageBox*>(w);
  if (!box) return {};
  const QString text = box->text();
  box->button(QMessageBox::Ok)->click();
  return text;
}

}  // namespace zaf::ui::test
