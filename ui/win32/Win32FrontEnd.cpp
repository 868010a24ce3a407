// The Win32 front end's windows, timers, cues and error box.
#include "Win32FrontEnd.h"


#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Catalogue.h"
#include "Text.h"

namespace zaf::ui::win32 {
namespace {

// The jobs posted to run once the event in hand is done.
constexpr UINT kRunPosted = WM_APP + 1;

// The main window's looks: borderless over the whole screen; an ordinary window; the
// design's fixed border, which the player may still maximise.
constexpr DWORD kFullScreenStyle = WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD kWindowedStyle = WS_OVERLAPPEDWINDOW;
constexpr DWORD kDesignStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

static_assert((SND_RESOURCE | SND_ASYNC) == 0x40005, "the cues are played as the design plays them");

// The main window's timers by the ids Win32 knows them by.
constexpr UINT_PTR kTimerIds[] = {1, 2};
UINT_PTR TimerOf(TimerId timer) { return kTimerIds[static_cast<std::size_t>(timer)]; }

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
  small_.clear();
  main_.reset();
}

void Win32FrontEnd::start(Program& program) {
  program_ = &program;
  FormWindow::registerClass(instance_);
  program.start();
  ::UpdateWindow(main_->handle());
  ::SetForegroundWindow(main_->handle());
}

void Win32FrontEnd::connectKeys(FormWindow& window) {
  Form& form = window.form();
  window.onKey = [this, &form](Key key, bool down, bool repeat) {
    if (down) program_->keyDown(form, key, repeat);
    else program_->keyUp(key);
  };
  window.onReaderAsked = [this] { readerAsked(); };
  if (readerAsked_) form.followAccessibility();
}

// A small window shown later is followed from its start, so that the reader hears its focus
// and changes as soon as it is up.
void Win32FrontEnd::readerAsked() {
  readerAsked_ = true;
  if (main_) main_->form().followAccessibility();
  for (const auto& w : small_) w->form().followAccessibility();
}

void Win32FrontEnd::makeWindow(Form& form, WindowRole role) {
  const FormDesc& d = form.desc();
  if (role == WindowRole::Main) {
    main_ = std::make_unique<FormWindow>(form, pictures_);
    // Made hidden; the program places and shows it.
    main_->create(instance_, nullptr, kDesignStyle, 0, {0, 0, d.width, d.height});
    if (main_->handle() == nullptr) throw std::runtime_error(i18n::tr("A főablak nem hozható létre"));
    main_->onClose = [this] { program_->end(); };
    // Bitmaps of another scale would only take room.
    main_->onScaleChanged = [this] { pictures_.clear(); };
    main_->onMessage = [this](UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
      return mainMessage(message, wParam, lParam, result);
    };
    connectKeys(*main_);
    // Jobs posted before there was a window to post them to.
    if (!posted_.empty()) ::PostMessageW(main_->handle(), kRunPosted, 0, 0);
    return;
  }
  auto w = std::make_unique<FormWindow>(form, pictures_);
  w->create(instance_, main_ ? main_->handle() : nullptr, WS_POPUP, 0, {0, 0, d.width, d.height});
  w->onClose = [&form] { form.close(); };
  FormWindow* self = w.get();
  // The main window takes no input while a small one is open. It is disabled only once the
  // small window is up, so that the system does not hand the focus to another program in
  // between, and enabled before the small one goes, so that the activation returns to it.
  w->onModal = [this, self](bool shown) {
    std::erase(modal_, self);
    if (shown) modal_.push_back(self);
    if (main_ && main_->handle() != nullptr) ::EnableWindow(main_->handle(), modal_.empty() ? TRUE : FALSE);
    if (!shown && modal_.empty() && main_ && main_->handle() != nullptr) ::SetActiveWindow(main_->handle());
  };
  connectKeys(*w);
  small_.push_back(std::move(w));
}

FormWindow* Win32FrontEnd::window(const Form& form) const {
  if (main_ && &main_->form() == &form) return main_.get();
  for (const auto& w : small_)
    if (&w->form() == &form) return w.get();
  return nullptr;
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
      for (TimerId id : {TimerId::GameClock, TimerId::GainPopUp}) {
        if (wParam != TimerOf(id)) continue;
        program_->tick(id);
        return true;
      }
      return false;
    case kRunPosted: runPosted(); return true;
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
  const DWORD style = placement.frame == Frame::None ? kFullScreenStyle
                : placement.frame == Frame::Resizable ? kWindowedStyle : kDesignStyle;
  const RECT outer = Outer(placement.client, style);
  fullScreen_ = placement.fullScreen();
  const LONG_PTR old = ::GetWindowLongPtrW(h, GWL_STYLE);
  ::SetWindowLongPtrW(h, GWL_STYLE, (old & ~LONG_PTR(kFullScreenStyle | kWindowedStyle | kDesignStyle)) | LONG_PTR(style));
  ::SetWindowPos(h, HWND_TOP, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_FRAMECHANGED | SWP_SHOWWINDOW);
}

void Win32FrontEnd::startTimer(TimerId timer, int milliseconds) {
  // Set again, a timer starts its interval afresh.
  if (main_ && main_->handle() != nullptr)
    ::SetTimer(main_->handle(), TimerOf(timer), static_cast<UINT>(milliseconds), nullptr);
}

void Win32FrontEnd::stopTimer(TimerId timer) {
  if (main_ && main_->handle() != nullptr) ::KillTimer(main_->handle(), TimerOf(timer));
}

// The cue's name in lower case finds its WAVE resource in upper case; a new cue cuts the one
// that is playing.
void Win32FrontEnd::playCue(Cue cue) {
  const std::string name(CueName(cue));
  ::PlaySoundA(name.c_str(), instance_, SND_RESOURCE | SND_ASYNC);
}

void Win32FrontEnd::post(std::function<void()> job) {
  posted_.push_back(std::move(job));
  if (posted_.size() == 1 && main_ && main_->handle() != nullptr) ::PostMessageW(main_->handle(), kRunPosted, 0, 0);
}

void Win32FrontEnd::runPosted() {
  while (!posted_.empty()) {
    auto job = std::move(posted_.front());
    posted_.pop_front();
    job();
  }
}

// The window the player is in: the box is modal over it alone.
HWND Win32FrontEnd::top() const {
  if (!modal_.empty()) return modal_.back()->handle();
  return main_ ? main_->handle() : nullptr;
}

// While the session ends nobody would answer a box: the report goes unshown.
void Win32FrontEnd::showErrorBox(const std::string& text, std::function<void()> closed) {
  if (!endingSession_) ::MessageBoxW(top(), Wide(text).c_str(), L"Zafirella", MB_ICONERROR | MB_OK);
  closed();
}

void Win32FrontEnd::quit() {
  if (main_ && main_->handle() != nullptr) ::DestroyWindow(main_->handle());
}

}  // namespace zaf::ui::win32
