// The Win32 front end's windows, timers, cues and error box.
#include "Win32FrontEnd.h"


#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Text.h"

namespace zaf::ui::win32 {
namespace {

// The error box's turn: posted, so that it opens once the event in hand is done.
constexpr UINT kShowErrors = WM_APP + 1;

// The main window's looks: borderless over the whole screen; an ordinary window; the
// design's fixed border, which the player may still maximise.
constexpr DWORD kFullScreenStyle = WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD kWindowedStyle = WS_OVERLAPPEDWINDOW;
constexpr DWORD kDesignStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

static_assert((SND_RESOURCE | SND_ASYNC) == 0x40005, "the cues are played as the design plays them");

UINT_PTR TimerOf(TimerId timer) { return timer == TimerId::Timer1 ? 1 : 2; }

MONITORINFO MonitorOf(HWND window) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  HMONITOR monitor = window != nullptr ? ::MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY)
                                       : ::MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY);
  ::GetMonitorInfoW(monitor, &info);
  return info;
}

// The outer edges of a window of style whose client area is width x height, in the middle of area.
RECT Centred(const RECT& area, int width, int height, DWORD style) {
  RECT r{0, 0, width, height};
  ::AdjustWindowRectEx(&r, style, FALSE, 0);
  const int w = r.right - r.left, h = r.bottom - r.top;
  const int left = area.left + (area.right - area.left - w) / 2, top = area.top + (area.bottom - area.top - h) / 2;
  return {left, top, left + w, top + h};
}

// An ordinary window as large as the desktop comfortably holds, in the form's shape.
RECT OrdinaryWindow(const RECT& work) {
  const double s = std::min(1.0, std::min((work.right - work.left) * 0.9 / 1024, (work.bottom - work.top) * 0.9 / 768));
  return Centred(work, int(std::lround(1024 * s)), int(std::lround(768 * s)), kWindowedStyle);
}

}  // namespace

Win32FrontEnd::Win32FrontEnd(HINSTANCE instance) : instance_(instance), pictures_(instance) {}

Win32FrontEnd::~Win32FrontEnd() {
  // Owned windows first, then their owner.
  summary_.reset();
  name_.reset();
  main_.reset();
}

void Win32FrontEnd::start(Program& program, std::optional<RECT> client) {
  program_ = &program;
  TForm1& form1 = program.Form1;
  FormWindow::registerClass(instance_);
  main_ = std::make_unique<FormWindow>(form1, pictures_);
  name_ = std::make_unique<FormWindow>(program.Form2, pictures_);
  summary_ = std::make_unique<FormWindow>(program.Form3, pictures_);
  const auto look = form1.options().colourSafe ? zaf::art::TileLook::ColourSafe : zaf::art::TileLook::Catalogue;
  for (FormWindow* w : {main_.get(), name_.get(), summary_.get()}) w->setTileLook(look);

  const MONITORINFO screen = MonitorOf(nullptr);
  DWORD style = kDesignStyle;
  RECT bounds{};
  if (client) {
    style = kFullScreenStyle;
    bounds = *client;
  } else if (form1.options().windowed) {
    style = kWindowedStyle;
    bounds = OrdinaryWindow(screen.rcWork);
  } else if (form1.fillsScreen()) {
    // The screen as it is now: FormCreate has switched the display already.
    style = kFullScreenStyle;
    bounds = screen.rcMonitor;
    fullScreen_ = true;
  } else {
    // The design's bordered window in the middle of the desktop.
    bounds = Centred(screen.rcWork, 1014, 674, style);
  }
  main_->create(instance_, nullptr, style, 0, bounds);
  if (main_->handle() == nullptr) throw std::runtime_error("A főablak nem hozható létre");
  for (FormWindow* w : {name_.get(), summary_.get()}) {
    const FormDesc& d = w->form().desc();
    w->create(instance_, main_->handle(), WS_POPUP, 0, {0, 0, d.width, d.height});
    Form& form = w->form();
    w->onClose = [&form] { form.close(); };
  }

  main_->onClose = [this] { program_->end(); };
  main_->onToggleFullScreen = [this] { toggleFullScreen(); };
  // Bitmaps of another scale would only take room.
  main_->onScaleChanged = [this] { pictures_.clear(); };
  main_->onMessage = [this](UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    return mainMessage(message, wParam, lParam, result);
  };
  for (TimerId id : {TimerId::Timer1, TimerId::Timer2}) {
    if (const int ms = timers_[static_cast<std::size_t>(id)]; ms > 0)
      ::SetTimer(main_->handle(), TimerOf(id), static_cast<UINT>(ms), nullptr);
  }

  form1.FormShow();
  ::ShowWindow(main_->handle(), SW_SHOW);
  ::UpdateWindow(main_->handle());
  ::SetForegroundWindow(main_->handle());
  if (!errors_.empty()) ::PostMessageW(main_->handle(), kShowErrors, 0, 0);
}

int Win32FrontEnd::run() {
  MSG msg;
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  return 0;
}

bool Win32FrontEnd::mainMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
  switch (message) {
    case WM_TIMER:
      if (wParam == 1 || wParam == 2) {
        program_->Form1.timer(wParam == 1 ? TimerId::Timer1 : TimerId::Timer2);
        return true;
      }
      return false;
    case kShowErrors: showErrors(); return true;
    case WM_DISPLAYCHANGE:
      // The display mode changed under us: a full-screen window follows the screen.
      if (fullScreen_ && main_->handle() != nullptr) {
        const RECT r = MonitorOf(main_->handle()).rcMonitor;
        ::SetWindowPos(main_->handle(), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return false;
    case WM_QUERYENDSESSION: result = TRUE; return true;
    case WM_ENDSESSION:
      // The session ends: the game ends as its exit button ends it, while there is time.
      if (wParam != FALSE && !closing_) {
        endingSession_ = true;
        program_->end();
      }
      result = 0;
      return true;
    case WM_DESTROY: ::PostQuitMessage(0); return true;
    default: return false;
  }
}

FormWindow* Win32FrontEnd::window(const Form& form) const {
  if (program_ == nullptr) return nullptr;
  if (&form == &program_->Form1) return main_.get();
  if (&form == &program_->Form2) return name_.get();
  if (&form == &program_->Form3) return summary_.get();
  return nullptr;
}

void Win32FrontEnd::toggleFullScreen() {
  HWND h = main_ ? main_->handle() : nullptr;
  if (h == nullptr) return;
  const LONG_PTR style = ::GetWindowLongPtrW(h, GWL_STYLE);
  if (fullScreen_) {
    fullScreen_ = false;
    ::SetWindowLongPtrW(h, GWL_STYLE, (style & ~LONG_PTR(kFullScreenStyle)) | LONG_PTR(kWindowedStyle));
    if (hadWindow_) {
      ::SetWindowPlacement(h, &windowed_);
      ::SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    } else {
      const RECT r = OrdinaryWindow(MonitorOf(h).rcWork);
      ::SetWindowPos(h, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_FRAMECHANGED);
    }
  } else {
    windowed_.length = sizeof windowed_;
    hadWindow_ = ::GetWindowPlacement(h, &windowed_) != FALSE;
    fullScreen_ = true;
    ::SetWindowLongPtrW(h, GWL_STYLE, (style & ~LONG_PTR(kWindowedStyle | kDesignStyle)) | LONG_PTR(kFullScreenStyle));
    const RECT r = MonitorOf(h).rcMonitor;
    ::SetWindowPos(h, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_FRAMECHANGED);
  }
}

void Win32FrontEnd::invalidate(const Form& form, const Rect& area) {
  if (FormWindow* w = window(form)) w->invalidate(area);
}

void Win32FrontEnd::startTimer(TimerId timer, int milliseconds) {
  timers_[static_cast<std::size_t>(timer)] = milliseconds;
  // Set again, a timer starts its interval afresh.
  if (main_ && main_->handle() != nullptr)
    ::SetTimer(main_->handle(), TimerOf(timer), static_cast<UINT>(milliseconds), nullptr);
}

void Win32FrontEnd::stopTimer(TimerId timer) {
  timers_[static_cast<std::size_t>(timer)] = 0;
  if (main_ && main_->handle() != nullptr) ::KillTimer(main_->handle(), TimerOf(timer));
}

// The cue's name in lower case finds its WAVE resource in upper case; a new cue cuts the one
// that is playing.
void Win32FrontEnd::playCue(Cue cue) {
  const std::string name(CueName(cue));
  ::PlaySoundA(name.c_str(), instance_, SND_RESOURCE | SND_ASYNC);
}

// At the main window's scale, in the middle of the screen; the main window takes no input
// until it closes.
void Win32FrontEnd::showModal(Form& form) {
  FormWindow* w = window(form);
  if (w == nullptr || w->handle() == nullptr) return;
  const double s = main_->scaling().scale;
  const FormDesc& d = form.desc();
  const int width = int(std::lround(d.width * s)), height = int(std::lround(d.height * s));
  const RECT screen = MonitorOf(main_->handle()).rcMonitor;
  const int left = screen.left + (screen.right - screen.left - width) / 2;
  const int top = screen.top + (screen.bottom - screen.top - height) / 2;
  ::SetWindowPos(w->handle(), HWND_TOP, left, top, width, height, SWP_SHOWWINDOW);
  std::erase(modal_, w);
  modal_.push_back(w);
  // Disabled only once the small window is up, so that the system does not hand the focus to
  // another program in between.
  ::EnableWindow(main_->handle(), FALSE);
  ::SetForegroundWindow(w->handle());
  ::SetFocus(w->handle());
}

void Win32FrontEnd::hide(Form& form) {
  FormWindow* w = window(form);
  if (w == nullptr) return;
  std::erase(modal_, w);
  // Enabled before the small window goes, so that the activation returns to the game.
  if (modal_.empty() && main_->handle() != nullptr) ::EnableWindow(main_->handle(), TRUE);
  if (w->handle() != nullptr) ::ShowWindow(w->handle(), SW_HIDE);
  if (modal_.empty() && main_->handle() != nullptr) ::SetActiveWindow(main_->handle());
}

void Win32FrontEnd::showError(const std::string& text) {
  errors_.push_back(Wide(text));
  if (main_ && main_->handle() != nullptr) ::PostMessageW(main_->handle(), kShowErrors, 0, 0);
}

// The window the player is in: the box is modal over it alone.
HWND Win32FrontEnd::top() const {
  if (!modal_.empty()) return modal_.back()->handle();
  return main_ ? main_->handle() : nullptr;
}

// One box after another; one that is reported while a box is open waits for it.
void Win32FrontEnd::showErrors() {
  if (showingErrors_) return;
  showingErrors_ = true;
  while (!errors_.empty()) {
    const std::wstring text = std::move(errors_.front());
    errors_.pop_front();
    ::MessageBoxW(top(), text.c_str(), L"Zafirella", MB_ICONERROR | MB_OK);
  }
  showingErrors_ = false;
}

std::string Win32FrontEnd::editText(const Form& form, const Control&) const {
  const FormWindow* w = window(form);
  if (w == nullptr || w->edit() == nullptr) return {};
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(w->edit())) + 1, L'\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextW(w->edit(), text.data(), static_cast<int>(text.size()))));
  return Utf8(text);
}

void Win32FrontEnd::focusEdit(Form& form, const Control&) {
  FormWindow* w = window(form);
  if (w == nullptr || w->edit() == nullptr) return;
  ::SetFocus(w->edit());
  ::SendMessageW(w->edit(), EM_SETSEL, 0, -1);
}

// The close handler restores the display and the icons; what it reports is shown before the
// windows go, unless the session is ending and nobody would answer the box.
void Win32FrontEnd::closeMain() {
  if (closing_) return;
  closing_ = true;
  if (program_ != nullptr) program_->Form1.FormClose();
  if (!endingSession_) showErrors();
  if (main_ && main_->handle() != nullptr) ::DestroyWindow(main_->handle());
}

}  // namespace zaf::ui::win32
