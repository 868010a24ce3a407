// The Win32 front end's windows, timers, cues and error box.
#include "Win32FrontEnd.h"


#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Catalogue.h"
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

UINT_PTR TimerOf(TimerId timer) { return timer == TimerId::GameClock ? 1 : 2; }

MONITORINFO MonitorOf(HWND window) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  HMONITOR monitor = window != nullptr ? ::MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY)
                                       : ::MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY);
  ::GetMonitorInfoW(monitor, &info);
  return info;
}

// The outer edges of a window of style whose client area is client.
RECT Outer(const PixelRect& client, DWORD style) {
  RECT r{client.left, client.top, client.right, client.bottom};
  ::AdjustWindowRectEx(&r, style, FALSE, 0);
  return r;
}

PixelRect FromWin(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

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
  forced_ = client;
  MainWindow& main = program.main();
  FormWindow::registerClass(instance_);
  main_ = std::make_unique<FormWindow>(main, pictures_);
  name_ = std::make_unique<FormWindow>(program.name(), pictures_);
  summary_ = std::make_unique<FormWindow>(program.summary(), pictures_);
  const auto look = main.options().colourSafe ? zaf::art::TileLook::ColourSafe : zaf::art::TileLook::Catalogue;
  for (FormWindow* w : {main_.get(), name_.get(), summary_.get()}) w->setTileLook(look);

  // Made hidden; the program places and shows it.
  main_->create(instance_, nullptr, kDesignStyle, 0, {0, 0, main.desc().width, main.desc().height});
  if (main_->handle() == nullptr) throw std::runtime_error(i18n::tr("A főablak nem hozható létre"));
  for (FormWindow* w : {name_.get(), summary_.get()}) {
    const FormDesc& d = w->form().desc();
    w->create(instance_, main_->handle(), WS_POPUP, 0, {0, 0, d.width, d.height});
    Form& form = w->form();
    w->onClose = [&form] { form.close(); };
  }
  for (FormWindow* w : {main_.get(), name_.get(), summary_.get()}) {
    Form& form = w->form();
    w->onKey = [this, &form](Key key, bool down, bool repeat) {
      if (down) program_->keyDown(form, key, repeat);
      else program_->keyUp(key);
    };
  }

  main_->onClose = [this] { program_->end(); };
  // Bitmaps of another scale would only take room.
  main_->onScaleChanged = [this] { pictures_.clear(); };
  main_->onMessage = [this](UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    return mainMessage(message, wParam, lParam, result);
  };
  for (TimerId id : {TimerId::GameClock, TimerId::GainPopUp}) {
    if (const int ms = timers_[static_cast<std::size_t>(id)]; ms > 0)
      ::SetTimer(main_->handle(), TimerOf(id), static_cast<UINT>(ms), nullptr);
  }

  program.start();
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
        program_->tick(wParam == 1 ? TimerId::GameClock : TimerId::GainPopUp);
        return true;
      }
      return false;
    case kShowErrors: showErrors(); return true;
    case WM_ACTIVATEAPP:
      // Keys held while the player went to another program are let go there.
      if (wParam == FALSE) program_->keysLost();
      return false;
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
      if (wParam != FALSE) {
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
  if (&form == &program_->main()) return main_.get();
  if (&form == &program_->name()) return name_.get();
  if (&form == &program_->summary()) return summary_.get();
  return nullptr;
}

Desk Win32FrontEnd::desk() const {
  const MONITORINFO screen = MonitorOf(main_ ? main_->handle() : nullptr);
  return {FromWin(screen.rcMonitor), FromWin(screen.rcWork)};
}

PixelRect Win32FrontEnd::mainClient() const {
  HWND h = main_ ? main_->handle() : nullptr;
  if (h == nullptr || !::IsWindowVisible(h)) return {};
  RECT r{};
  ::GetClientRect(h, &r);
  POINT corner{0, 0};
  ::ClientToScreen(h, &corner);
  return {corner.x, corner.y, corner.x + r.right, corner.y + r.bottom};
}

void Win32FrontEnd::placeMain(const Placement& placement) {
  HWND h = main_ ? main_->handle() : nullptr;
  if (h == nullptr) return;
  DWORD style = placement.frame == Frame::None ? kFullScreenStyle
                : placement.frame == Frame::Resizable ? kWindowedStyle : kDesignStyle;
  RECT outer = Outer(placement.client, style);
  if (forced_) {
    style = kFullScreenStyle;
    outer = *forced_;
  }
  fullScreen_ = placement.fullScreen();
  const LONG_PTR old = ::GetWindowLongPtrW(h, GWL_STYLE);
  ::SetWindowLongPtrW(h, GWL_STYLE, (old & ~LONG_PTR(kFullScreenStyle | kWindowedStyle | kDesignStyle)) | LONG_PTR(style));
  ::SetWindowPos(h, HWND_TOP, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_FRAMECHANGED | SWP_SHOWWINDOW);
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

// The main window takes no input until it closes.
void Win32FrontEnd::showModal(Form& form, const PixelRect& client) {
  FormWindow* w = window(form);
  if (w == nullptr || w->handle() == nullptr) return;
  ::SetWindowPos(w->handle(), HWND_TOP, client.left, client.top, client.width(), client.height(), SWP_SHOWWINDOW);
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

// What the close reported is shown before the windows go, unless the session is ending and
// nobody would answer the box.
void Win32FrontEnd::quit() {
  if (!endingSession_) showErrors();
  if (main_ && main_->handle() != nullptr) ::DestroyWindow(main_->handle());
}

}  // namespace zaf::ui::win32
