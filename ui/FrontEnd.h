// What the windows ask of a platform's front end: repaint, run a timer, play a cue, show a
// window modally, report an error, close the program. A front end only draws, forwards
// input, runs timers and plays sounds; what a window does is the window layer's.
#pragma once

#include <cstdint>
#include <string>

#include "Cue.h"
#include "Form.h"

namespace zaf::ui {

// The main window's two timers: the game clock and the gain pop-up's.
enum class TimerId : std::uint8_t { Timer1, Timer2 };

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;

  // Part of a form changed: repaint it soon, never from inside this call.
  virtual void invalidate(const Form& form, const Rect& area) = 0;
  // Starts a timer with its interval, restarting it when it runs; stopping an idle one is
  // harmless. Its ticks reach the main window's timer handlers.
  virtual void startTimer(TimerId timer, int milliseconds) = 0;
  virtual void stopTimer(TimerId timer) = 0;
  // Starts a cue at once, cutting the one that plays; never waits.
  virtual void playCue(Cue cue) = 0;
  // A game is about to start: have the cues ready for it. Before the first game nothing
  // sounds, so a front end may leave its sounds unloaded until then.
  virtual void prepareCues() {}
  // A small window, modal over the main window and centred on the screen; returns at once.
  // Closing it in any way calls its Form::close().
  virtual void showModal(Form& form) = 0;
  virtual void hide(Form& form) = 0;
  // The error box: caption "Zafirella", the error icon and one OK button. It may open once
  // the event in hand has been handled; the program goes on after it.
  virtual void showError(const std::string& text) = 0;
  // A form's edit box: its text (UTF-8), and the focus with all of it selected.
  virtual std::string editText(const Form& form, const Control& edit) const = 0;
  virtual void focusEdit(Form& form, const Control& edit) = 0;
  // Closes the main window as the system's close command does; the main window's close
  // handler runs, then the program ends.
  virtual void closeMain() = 0;
};

}  // namespace zaf::ui
