// The shared set-up of the Qt front end's tests.
#include "QtWindowTest.h"

#include "Cues.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTest>

namespace zaf::ui::qt::test {

void QtWindowTest::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  oldDir_ = QDir::currentPath();
  // HISCORE.DAT lives in the current directory.
  QDir::setCurrent(dir_.path());
  watcher_.setInterval(5);
}

void QtWindowTest::TearDown() {
  // The watcher stops first because its callback uses program_ and fe_, which stop() destroys.
  stopWatching();
  stop();
  QDir::setCurrent(oldDir_);
}

void QtWindowTest::start(QSize size, std::unique_ptr<zaf::desktop::Display> display) {
  stop();
  // The cues in this process, as the sound module would make them.
  cues_ = nullptr;
  // The returned pointer hands ownership to the caller; cues_ only observes, so it is valid no
  // longer than the front end keeps the object.
  fe_ = std::make_unique<QtFrontEnd>([this](const CueUrls& urls) {
    auto cues = std::make_unique<Cues>(urls);
    cues_ = cues.get();
    return cues;
  });
  program_ = std::make_unique<Program>(*fe_, std::move(display), zaf::SystemFileSystem(), random_);
  fe_->start(*program_);
  // As the player or the window manager would size the window.
  if (!size.isEmpty()) {
    // The window state is cleared before the geometry is set, so that a maximized or full-screen
    // state does not decide the size.
    window().hide();
    window().setWindowState(Qt::WindowNoState);
    window().setGeometry(QRect(QPoint(0, 0), size));
    window().show();
  }
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
  if (!size.isEmpty()) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return window().size() == size; }, 5000))
        << window().size().width() << "x" << window().size().height();
  }
}

void QtWindowTest::stop() {
  fe_.reset();  // the windows first: they refer to the forms
  program_.reset();
}

void QtWindowTest::writeFile(const QString& name, const QByteArray& bytes) {
  // Opening truncates an existing file, and f closes on return, so the caller finds the bytes on
  // disk.
  QFile f(dir_.filePath(name));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

void QtWindowTest::newGame(std::uint64_t seed) {
  // Seeded just before the click, so that draws made at start-up do not shift the deal.
  random_.Seed(seed);
  clickForm(CentreOf(form().control(MainControl::NewGame)));
}

void QtWindowTest::watch(std::function<void(QWidget*)> answer) {
  // Drops the previous answer; otherwise both would run on each tick.
  watcher_.disconnect();
  // The answer is copied, but what it captures by reference must live until stopWatching(). It is
  // called again every tick while a window stays visible.
  QObject::connect(&watcher_, &QTimer::timeout, [this, answer] {
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
      answer(modal);
      return;
    }
    for (const Form* f : {static_cast<const Form*>(&program_->name()), static_cast<const Form*>(&program_->summary())})
      if (FormWindow* w = program_ ? fe_->window(*f) : nullptr; w && w->isVisible()) answer(w);
  });
  watcher_.start();
}

void QtWindowTest::stopWatching() {
  watcher_.stop();
  watcher_.disconnect();
}

void TypeText(QWidget* w, const QString& text) {
  // Goes by code point, so a character outside the BMP, two UTF-16 units, travels in one key
  // event.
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
  // Read before the click, which closes the box and may let its owner destroy it.
  const QString text = box->text();
  box->button(QMessageBox::Ok)->click();
  return text;
}

}  // namespace zaf::ui::qt::test
