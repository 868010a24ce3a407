// The Qt front end's windows, timers, cues and error box.
#include "QtFrontEnd.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <malloc.h>

#include <algorithm>
#include <cmath>

#include "Art.h"

namespace zaf::ui::qt {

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
  TForm1& form1 = program.Form1;
  main_ = std::make_unique<FormWindow>(form1, nullptr, Qt::Window);

  for (TimerId id : {TimerId::Timer1, TimerId::Timer2}) {
    QTimer& t = timers_[static_cast<std::size_t>(id)];
    QObject::connect(&t, &QTimer::timeout, main_.get(), [&form1, id] { form1.timer(id); });
  }
  main_->onFirstShow = [&form1] { form1.FormShow(); };
  // What the first frame does not need waits until it is on the screen: the program icon.
  // The sounds wait for the first game.
  main_->onFirstPaint = [] {
    QApplication::setWindowIcon(zaf::art::programIcon());
    // The start's passing allocations (the font configuration, the first layout) are over:
    // give their pages back rather than keep them for a peak that will not come again.
    ::malloc_trim(0);
  };
  main_->onClose = [this, &form1] {
    // The program ends with this close: an error box posted now would never open.
    closing_ = true;
    form1.FormClose();
  };
  main_->onToggleFullScreen = [this] { toggleFullScreen(); };
  look_ = form1.options().colourSafe ? zaf::art::TileLook::ColourSafe : zaf::art::TileLook::Catalogue;
  main_->setTileLook(look_);

  QScreen* screen = QGuiApplication::primaryScreen();
  if (geometry.isValid()) {
    main_->setGeometry(geometry);
    main_->show();
  } else if (form1.options().windowed) {
    // An ordinary window as large as the desktop comfortably holds, in the form's shape.
    const QRect desk = screen->availableGeometry();
    const qreal s = std::min(1.0, std::min(desk.width() * 0.9 / 1024, desk.height() * 0.9 / 768));
    main_->resize(int(std::lround(1024 * s)), int(std::lround(768 * s)));
    main_->move(desk.center() - main_->rect().center());
    main_->show();
  } else if (form1.fillsScreen()) {
    main_->setWindowFlag(Qt::FramelessWindowHint);
    // Without a window manager (as under Xvfb) nothing would size a full-screen window.
    main_->setGeometry(screen->geometry());
    // A switch of the display mode changes the screen under us; the window follows it.
    QObject::connect(screen, &QScreen::geometryChanged, main_.get(), [this](const QRect& g) { main_->setGeometry(g); });
    main_->showFullScreen();
    main_->raise();
    main_->activateWindow();
  } else {
    // The design's bordered window in the middle of the desktop.
    main_->resize(1014, 674);
    main_->move(screen->availableGeometry().center() - main_->rect().center());
    main_->show();
  }
}

FormWindow* QtFrontEnd::window(const Form& form) const {
  if (!program_) return nullptr;
  if (&form == &program_->Form1) return main_.get();
  if (&form == &program_->Form2) return name_;
  if (&form == &program_->Form3) return summary_;
  return nullptr;
}

// The small windows are made when first shown: most runs of the game never show the name
// window, and its edit box is the costliest widget of all to make.
FormWindow* QtFrontEnd::smallWindow(Form& form) {
  if (!program_ || !main_) return nullptr;
  FormWindow** slot = &form == &program_->Form2 ? &name_ : &form == &program_->Form3 ? &summary_ : nullptr;
  if (!slot) return nullptr;
  if (!*slot) {
    auto* w = new FormWindow(form, main_.get(), Qt::Dialog | Qt::FramelessWindowHint);
    w->setWindowModality(Qt::ApplicationModal);
    w->setTileLook(look_);
    w->onClose = [&form] { form.close(); };
    *slot = w;
  }
  return *slot;
}

void QtFrontEnd::invalidate(const Form& form, const Rect& area) {
  if (FormWindow* w = window(form); w && w->isVisible()) w->update(w->toWindow(area).adjusted(-1, -1, 1, 1));
}

void QtFrontEnd::startTimer(TimerId timer, int milliseconds) { timers_[static_cast<std::size_t>(timer)].start(milliseconds); }

void QtFrontEnd::stopTimer(TimerId timer) { timers_[static_cast<std::size_t>(timer)].stop(); }

void QtFrontEnd::playCue(Cue cue) { sound_.play(cue); }

void QtFrontEnd::prepareCues() { sound_.prepare(); }

// At the main window's scale, in the middle of the screen.
void QtFrontEnd::showModal(Form& form) {
  FormWindow* w = smallWindow(form);
  if (!w) return;
  const qreal s = main_ ? main_->scale() : 1;
  const FormDesc& d = form.desc();
  const QSize size(int(std::lround(d.width * s)), int(std::lround(d.height * s)));
  QScreen* screen = QGuiApplication::primaryScreen();
  const QRect desk = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), size);
  // The middle of the desktop: (1024 - 400) / 2 = 312 on a 1024-pixel screen. QRect's
  // center() rounds its last pixel down and would put it one to the left.
  const QPoint at(desk.x() + (desk.width() - size.width()) / 2, desk.y() + (desk.height() - size.height()) / 2);
  w->setGeometry(QRect(at, size));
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
// appears first).
void QtFrontEnd::showError(const std::string& text) {
  const QString message = QString::fromStdString(text);
  if (closing_) ShowErrorBox(message);
  else QTimer::singleShot(0, [message] { ShowErrorBox(message); });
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

void QtFrontEnd::toggleFullScreen() {
  if (!main_) return;
  if (main_->windowState() & Qt::WindowFullScreen) {
    // A window of its own needs the frame the window manager gives it, to be moved.
    if (main_->windowFlags() & Qt::FramelessWindowHint) main_->setWindowFlag(Qt::FramelessWindowHint, false);
    main_->showNormal();
    main_->setGeometry(windowed_.isValid() ? windowed_ : QRect(main_->screen()->availableGeometry().topLeft(), QSize(1024, 768)));
  } else {
    windowed_ = main_->geometry();
    // Without a window manager nothing would size a full-screen window.
    main_->setGeometry(main_->screen()->geometry());
    main_->showFullScreen();
  }
}

void QtFrontEnd::closeMain() {
  if (main_) main_->close();
}

}  // namespace zaf::ui::qt
