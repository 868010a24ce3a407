// One run: start, keys, ticks and the close.
#include "Program.h"

namespace zaf::ui {

Program::Program(FrontEnd& frontEnd, std::unique_ptr<zaf::desktop::Display> display, zaf::FileSystem& files,
                 zaf::Random& random, Options options)
    : frontEnd_(frontEnd),
      errors_(frontEnd),
      display_(std::move(display)),
      displaySession_(*display_, errors_),
      options_(std::move(options)),
      name_(frontEnd, errors_),
      summary_(frontEnd, errors_),
      main_(frontEnd, errors_, session_, options_, [this] { end(); }, [this] { return name_.shown() || summary_.shown(); }),
      session_(main_, main_, main_, name_, summary_, files, random) {
  // Before any window is on the screen: the icons are saved and the display switched while
  // the player still sees the desktop as it was.
  displaySession_.begin(options_.windowed);
}

void Program::start() {
  if (!main_.attached()) frontEnd_.makeWindow(main_, WindowRole::Main);
  frontEnd_.placeMain(place_.start(options_, displaySession_.tookOver(), frontEnd_.desk()));
  main_.open();
}

void Program::keyDown(Form& window, Key key, bool repeat) {
  if (!keys_.press(key, repeat, &window) || ending_) return;
  if (key == Key::F11 && &window == &main_) {
    frontEnd_.placeMain(place_.toggle(frontEnd_.desk(), frontEnd_.mainClient()));
    return;
  }
  // A small window takes the keys while it is open; the main window waits for it.
  if (&window == &main_ && (name_.shown() || summary_.shown())) return;
  window.keyPress(key);
}

void Program::keyUp(Key key) { keys_.release(key); }

void Program::keysLost() { keys_.releaseAll(); }

void Program::fullScreenChanged(bool fullScreen) {
  place_.follow(fullScreen, frontEnd_.desk(), frontEnd_.mainClient());
}

void Program::tick(TimerId timer) {
  if (!ending_) main_.tick(timer);
}


void Program::report(const std::string& message) { errors_.report(ErrorText(message)); }

void Program::end() {
  if (ending_) return;
  ending_ = true;
  name_.close();
  summary_.close();
  displaySession_.end();
  errors_.drain([this] { frontEnd_.quit(); });
}

}  // namespace zaf::ui
