// The Qt front end's windows, timers, cues and error box.
#include "QtFrontEnd.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <malloc.h>

#include "Access.h"
#include "Art.h"

namespace zaf::ui::qt {
namespace {

QRect ToQt(const PixelRect& r) { return QRect(r.left, r.top, r.width(), r.height()); }
PixelRect FromQt(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

}  // namespace

void ShowErrorBox(const QString& text) noexcept {
  try {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Zafirella"), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    // Messages may quote file names or other outside text: never read them as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
  } catch (...) {
    // Nothing is left to report with; the program goes on.
  }
}

// Qt asks the factory installed last first: ours, made after QApplication, comes before the
// one that would take a FormWindow for a bare widget.
QtFrontEnd::QtFrontEnd(Sound::Factory sound) : sound_(std::move(sound)) { InstallAccessibility(); }

QtFrontEnd::~QtFrontEnd() {
  for (QTimer& t : timers_) t.stop();
}

void QtFrontEnd::start(Program& program) {
  program_ = &program;
  // Keys held while the player went to another program are let go there.
  QObject::connect(qApp, &QGuiApplication::applicationStateChanged, qApp, [this](Qt::ApplicationState state) {
    if (state != Qt::ApplicationActive && program_) program_->keysLost();
  });
  program.start();
}

void QtFrontEnd::makeWindow(Form& form, WindowRole role) {
  if (role == WindowRole::Main) {
    main_ = std::make_unique<FormWindow>(form, nullptr, Qt::Window);
    for (TimerId id : {TimerId::GameClock, TimerId::GainPopUp}) {
      QTimer& t = timers_[static_cast<std::size_t>(id)];
      QObject::connect(&t, &QTimer::timeout, main_.get(), [this, id] { program_->tick(id); });
    }
    // What the first frame does not need waits until it is on the screen: the program icon.
    // The sounds wait for the first game.
    main_->onFirstPaint = [] {
      QApplication::setWindowIcon(zaf::art::programIcon());
      // The start's passing allocations (the font configuration, the first layout) are over:
      // give their pages back rather than keep them for a peak that will not come again.
      ::malloc_trim(0);
    };
    main_->onClose = [this] { program_->end(); };
    connectKeys(*main_);
    return;
  }
  // The small windows are made when first shown: most runs of the game never show the name
  // window, and its edit box is the costliest widget of all to make.
  auto* w = new FormWindow(form, main_.get(), Qt::Dialog | Qt::FramelessWindowHint);
  w->setWindowModality(Qt::ApplicationModal);
  w->onClose = [&form] { form.close(); };
  connectKeys(*w);
  small_.push_back(w);
}

void QtFrontEnd::connectKeys(FormWindow& window) {
  Form& form = window.form();
  window.onKey = [this, &form](Key key, bool down, bool repeat) {
    if (down) program_->keyDown(form, key, repeat);
    else program_->keyUp(key);
  };
}

FormWindow* QtFrontEnd::window(const Form& form) const {
  if (main_ && &main_->form() == &form) return main_.get();
  for (FormWindow* w : small_)
    if (&w->form() == &form) return w;
  return nullptr;
}

Desk QtFrontEnd::desk() const {
  const QScreen* screen = main_ && main_->screen() ? main_->screen() : QGuiApplication::primaryScreen();
  if (!screen) return {};
  return {FromQt(screen->geometry()), FromQt(screen->availableGeometry())};
}

PixelRect QtFrontEnd::mainClient() const { return main_ && main_->isVisible() ? FromQt(main_->geometry()) : PixelRect{}; }

void QtFrontEnd::placeMain(const Placement& placement) {
  if (!main_) return;
  const QRect client = ToQt(placement.client);
  if (placement.fullScreen()) {
    main_->setWindowFlag(Qt::FramelessWindowHint, true);
    // Without a window manager (as under Xvfb) nothing would size a full-screen window.
    main_->setGeometry(client);
    main_->showFullScreen();
    main_->raise();
    main_->activateWindow();
  } else {
    // A window of its own needs the frame the window manager gives it, to be moved.
    if (main_->windowFlags() & Qt::FramelessWindowHint) main_->setWindowFlag(Qt::FramelessWindowHint, false);
    if (main_->windowState() & Qt::WindowFullScreen) main_->showNormal();
    main_->setGeometry(client);
    main_->show();
  }
  // A switch of the display mode changes the screen under a full-screen window; it follows.
  if (!followsScreen_ && main_->screen()) {
    followsScreen_ = true;
    QObject::connect(main_->screen(), &QScreen::geometryChanged, main_.get(), [this](const QRect& g) {
      if (main_->windowState() & Qt::WindowFullScreen) main_->setGeometry(g);
    });
  }
}

void QtFrontEnd::startTimer(TimerId timer, int milliseconds) { timers_[static_cast<std::size_t>(timer)].start(milliseconds); }

void QtFrontEnd::stopTimer(TimerId timer) { timers_[static_cast<std::size_t>(timer)].stop(); }

void QtFrontEnd::playCue(Cue cue) { sound_.play(cue); }

void QtFrontEnd::prepareCues() { sound_.prepare(); }

void QtFrontEnd::post(std::function<void()> job) { QTimer::singleShot(0, qApp, std::move(job)); }

void QtFrontEnd::showErrorBox(const std::string& text, std::function<void()> closed) {
  ShowErrorBox(QString::fromStdString(text));
  closed();
}

void QtFrontEnd::quit() {
  for (QTimer& t : timers_) t.stop();
  if (main_) main_->close();
  QCoreApplication::quit();
}

}  // namespace zaf::ui::qt
