// One run of the game without a toolkit: the display taken over, the three windows, the
// game and its table, and the shell's rules that every front end shares: where the main
// window goes and F11, which key acts (a held key acts once), the timers' ticks, the error
// boxes, and the one close sequence.
#pragma once

#include <memory>

#include "Desktop.h"
#include "DisplaySession.h"
#include "ErrorBoxes.h"
#include "FileSystem.h"
#include "FrontEnd.h"
#include "Keys.h"
#include "MainWindow.h"
#include "NameWindow.h"
#include "Options.h"
#include "Random.h"
#include "Session.h"
#include "Shell.h"
#include "SummaryWindow.h"

namespace zaf::ui {

class Program {
 public:
  // display: the machine's display mode and icons, taken over here unless options ask for a
  // window; files: where HISCORE.DAT lives; random: what boards are dealt from. The front
  // end, the files and the generator outlive the program.
  Program(FrontEnd& frontEnd, std::unique_ptr<zaf::desktop::Display> display, zaf::FileSystem& files,
          zaf::Random& random, Options options = {});
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Makes, places and shows the main window, then opens it (the board, the table).
  void start();

  // A key went down on window (repeat: the system repeats a held key) or up. Only a key's
  // first press acts, on the window it went down on.
  void keyDown(Form& window, Key key, bool repeat = false);
  void keyUp(Key key);
  // The keyboard went to another program.
  void keysLost();
  // The window system put the main window into the full screen or took it out by itself.
  void fullScreenChanged(bool fullScreen);
  // A tick of one of the main window's timers.
  void tick(TimerId timer);

  // Something failed outside a window's handlers: it is shown in an error box.
  void report(const std::string& message);

  // The one way the program ends, whoever asks: the exit button, the window's close, a
  // signal, the end of the session. A name being typed goes in as when its window is closed
  // and its summary is closed too; the display and the icons come back; the error boxes
  // still waiting are shown; then the front end quits. A request while one is running, or
  // after, does nothing.
  void end();

  const Options& options() const { return options_; }
  MainWindow& main() { return main_; }
  NameWindow& name() { return name_; }
  SummaryWindow& summary() { return summary_; }
  Session& session() { return session_; }
  const MainWindow& main() const { return main_; }
  const Session& session() const { return session_; }
  const DisplaySession& display() const { return displaySession_; }

 private:
  FrontEnd& frontEnd_;
  ErrorBoxes errors_;
  std::unique_ptr<zaf::desktop::Display> display_;
  DisplaySession displaySession_;
  Options options_;
  NameWindow name_;
  SummaryWindow summary_;
  MainWindow main_;  // keeps a reference to session_, made next
  Session session_;
  HeldKeys keys_;
  MainPlace place_;
  bool ending_ = false;
};

}  // namespace zaf::ui
