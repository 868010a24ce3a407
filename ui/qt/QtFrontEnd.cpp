// The Qt front end's windows, timers, cues and error box.
#include "QtFrontEnd.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <malloc.h>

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

QtFrontEnd::QtFrontEnd(Sound::Factory sound) : sound_(std::move(sound)) {}

QtFrontEnd::~QtFrontEnd() {
  for (QTimer& t : timers_) t.stop();
}

void QtFrontEnd::start(Program& program, QRect geometry) {
  program_ = &program;
  forced_ = geometry;
  main_ = std::make_unique<FormWindow>(program.main(), nullptr, Qt::Window);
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
  look_ = program.main().options().colourSafe ? zaf::art::TileLook::ColourSafe : zaf::art::TileLook::Catalogue;
  main_->setTileLook(look_);
  // Keys held while the player went to another program are let go there.
  QObject::connect(qApp, &QGuiApplication::applicationStateChanged, main_.get(), [this](Qt::ApplicationState state) {
    if (state != Qt::ApplicationActive && program_) program_->keysLost();
  });
  program.start();
}

void QtFrontEnd::connectKeys(FormWindow& window) {
  Form& form = window.form();
  window.onKey = [this, &form](Key key, bool down, bool repeat) {
    if (down) program_->keyDown(form, key, repeat);
    else program_->keyUp(key);
  };
}

Desk QtFrontEnd::desk() const {
  const QScreen* screen = main_ && main_->screen() ? main_->screen() : QGuiApplication::primaryScreen();
  if (!screen) return {};
  return {FromQt(screen->geometry()), FromQt(screen->availableGeometry())};
}

PixelRect QtFrontEnd::mainClient() const { return main_ && main_->isVisible() ? FromQt(main_->geometry()) : PixelRect{}; }

void QtFrontEnd::placeMain(const Placement& placement) {
  if (!main_) return;
  if (forced_.isValid()) {
    main_->setGeometry(forced_);
    main_->show();
    return;
  }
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

FormWindow* QtFrontEnd::window(const Form& form) const {
  if (!program_) return nullptr;
  if (&form == &program_->main()) return main_.get();
  if (&form == &program_->name()) return name_;
  if (&form == &program_->summary()) return summary_;
  return nullptr;
}

// The small windows are made when first shown: most runs of the game never show the name
// window, and its edit box is the costliest widget of all to make.
FormWindow* QtFrontEnd::smallWindow(Form& form) {
  if (!program_ || !main_) return nullptr;
  FormWindow** slot = &form == &program_->name() ? &name_ : &form == &program_->summary() ? &summary_ : nullptr;
  if (!slot) return nullptr;
  if (!*slot) {
    auto* w = new FormWindow(form, main_.get(), Qt::Dialog | Qt::FramelessWindowHint);
    w->setWindowModality(Qt::ApplicationModal);
    w->setTileLook(look_);
    w->onClose = [&form] { form.close(); };
    connectKeys(*w);
    *slot = w;
  }
  return *slot;
}

void QtFrontEnd::invalidate(const Form& form, const Rect& area) {
  if (FormWindow* w = window(form); w && w->isVisible()) w->invalidate(area);
}

void QtFrontEnd::startTimer(TimerId timer, int milliseconds) { timers_[static_cast<std::size_t>(timer)].start(milliseconds); }

void QtFrontEnd::stopTimer(TimerId timer) { timers_[static_cast<std::size_t>(timer)].stop(); }

void QtFrontEnd::playCue(Cue cue) { sound_.play(cue); }

void QtFrontEnd::prepareCues() { sound_.prepare(); }

void QtFrontEnd::showModal(Form& form, const PixelRect& client) {
  FormWindow* w = smallWindow(form);
  if (!w) return;
  w->setGeometry(ToQt(client));
  w->show();
  w->raise();
  w->activateWindow();
  // A game has ended: what its clicks and repaints freed goes back to the system, or the
  // allocator keeps it scattered and the program grows a little with every game.
  ::malloc_trim(0);
}

void QtFrontEnd::hide(Form& form) {
  if (FormWindow* w = window(form)) w->hide();
}

// Posted, so that the box opens once the event in hand is done (a window being shown
// appears first); the close shows what waits before the program ends.
void QtFrontEnd::showError(const std::string& text) {
  errors_.append(QString::fromStdString(text));
  if (!quitting_) QTimer::singleShot(0, main_.get(), [this] { showErrors(); });
}

// One box after another; one reported while a box is open waits for it.
void QtFrontEnd::showErrors() {
  if (showingErrors_) return;
  showingErrors_ = true;
  while (!errors_.isEmpty()) ShowErrorBox(errors_.takeFirst());
  showingErrors_ = false;
}

std::string QtFrontEnd::editText(const Form& form, const Control&) const {
  const FormWindow* w = window(form);
  return w && w->edit() ? w->edit()->text().toStdString() : std::string();
}

void QtFrontEnd::focusEdit(Form& form, const Control&) {
  FormWindow* w = smallWindow(form);
  if (!w || !w->edit()) return;
  w->edit()->setFocus();
  w->edit()->selectAll();
}

void QtFrontEnd::quit() {
  quitting_ = true;
  for (QTimer& t : timers_) t.stop();
  showErrors();
  if (main_) main_->close();
  QCoreApplication::quit();
}

}  // namespace zaf::ui::qt
