// A form on the screen: scaled painting through a back buffer, the mouse and keys in form
// pixels, tooltips, the hand cursor, the edit box laid over its place on the form, and the
// screen readers' requests and events.
#include "FormWindow.h"


#include <cmath>

#include "NameRule.h"
#include "Text.h"

namespace zaf::ui::win32 {
namespace {

constexpr UINT_PTR kEditSubclass = 1;
// The refusal tip's one tool, and the timer that hides it (apart from the main window's).
constexpr UINT_PTR kRefusalTool = 1;
constexpr UINT_PTR kRefusalTimer = 100;
constexpr UINT kRefusalMilliseconds = 3000;
// The window has the keyboard: once the system has told readers so, the reader is told where
// on the form the keyboard is. (The front end's own messages start at WM_APP + 1.)
constexpr UINT kTellFocus = WM_APP + 100;

RECT Win(const PixelRect& p) { return {p.left, p.top, p.right, p.bottom}; }

}  // namespace

void FormWindow::registerClass(HINSTANCE instance) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (::GetClassInfoExW(instance, kFormClass, &existing)) return;
  WNDCLASSEXW c{};
  c.cbSize = sizeof c;
  // A double click arrives as such, so that its second press makes no click of its own.
  c.style = CS_DBLCLKS;
  c.lpfnWndProc = &FormWindow::Proc;
  c.hInstance = instance;
  c.hIcon = static_cast<HICON>(::LoadImageW(instance, L"ZAFIRELLA", IMAGE_ICON, ::GetSystemMetrics(SM_CXICON),
                                            ::GetSystemMetrics(SM_CYICON), 0));
  c.hIconSm = static_cast<HICON>(::LoadImageW(instance, L"ZAFIRELLA", IMAGE_ICON, ::GetSystemMetrics(SM_CXSMICON),
                                              ::GetSystemMetrics(SM_CYSMICON), 0));
  c.lpszClassName = kFormClass;
  ::RegisterClassExW(&c);
}

FormWindow::FormWindow(Form& form, Pictures& pictures)
    : form_(form), pictures_(pictures), access_(std::make_unique<AccessibleWindow>(*this)) {
  form.attach(this);
}

FormWindow::~FormWindow() {
  if (formAlive()) form_.attach(nullptr);
  if (hwnd_ != nullptr) ::DestroyWindow(hwnd_);
  dropBuffer();
  if (editFont_ != nullptr) ::DeleteObject(editFont_);
}

void FormWindow::create(HINSTANCE instance, HWND owner, DWORD style, DWORD exStyle, const RECT& bounds) {
  const std::wstring caption = Wide(form_.caption());
  instance_ = instance;
  hwnd_ = ::CreateWindowExW(exStyle, kFormClass, caption.c_str(), style | WS_CLIPCHILDREN, bounds.left, bounds.top,
                            bounds.right - bounds.left, bounds.bottom - bounds.top, owner, nullptr, instance, this);
  if (hwnd_ == nullptr) return;

  if (form_.editPlace() != nullptr) {
    // Flat, inside the one-pixel frame that the form paints; the keyboard's rules below.
    edit_ = ::CreateWindowExW(0, L"EDIT", Wide(form_.editText()).c_str(),
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, 0, 0, 0, 0, hwnd_,
                              nullptr, instance, nullptr);
    ::SetWindowSubclass(edit_, &FormWindow::EditProc, kEditSubclass, reinterpret_cast<DWORD_PTR>(this));
  }

  bool tips = false;
  for (const Control& control : form_.controls()) tips = tips || control.desc->tooltip != nullptr;
  if (tips) {
    tooltip_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr, instance,
                                 nullptr);
    // One tool per control that has a tip, so that the tip changes as the mouse moves from
    // button to button; the text is asked for when shown (tooltipAt).
    const auto& controls = form_.controls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
      if (controls[i].desc->tooltip == nullptr) continue;
      TTTOOLINFOW tool{};
      tool.cbSize = sizeof tool;
      tool.uFlags = TTF_SUBCLASS;
      tool.hwnd = hwnd_;
      tool.uId = i;
      tool.lpszText = LPSTR_TEXTCALLBACKW;
      ::SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
  }
  resized();
}

void FormWindow::invalidate(const Rect& area) {
  access_->stale();
  if (hwnd_ == nullptr || !::IsWindowVisible(hwnd_)) return;
  const RECT r = Win(scaling_.covering(area));
  ::InvalidateRect(hwnd_, &r, FALSE);
}

void FormWindow::showModal(const PixelRect& client) {
  access_->stale();
  if (hwnd_ == nullptr) return;
  ::SetWindowPos(hwnd_, HWND_TOP, client.left, client.top, client.width(), client.height(), SWP_SHOWWINDOW);
  if (onModal) onModal(true);
  ::SetForegroundWindow(hwnd_);
  ::SetFocus(hwnd_);
}

void FormWindow::hideModal() {
  // The owner takes input again before this window goes, so that the activation returns to it.
  if (onModal) onModal(false);
  if (hwnd_ != nullptr) ::ShowWindow(hwnd_, SW_HIDE);
  access_->stale();
}

void FormWindow::accessChanged(const AccessChanges& changes) { access_->changed(changes); }

void FormWindow::announce(const std::string& text) { access_->announce(text); }

std::optional<LRESULT> FormWindow::readerAsks(WPARAM wParam, LPARAM lParam, bool edit) {
  std::optional<LRESULT> answer = access_->answer(wParam, lParam, edit);
  if (answer && !readerAsked_) {
    readerAsked_ = true;
    form_.followAccessibility();
    if (onReaderAsked) onReaderAsked();
  }
  return answer;
}

void FormWindow::replaceEditText(std::string_view text) {
  if (edit_ == nullptr) return;
  setBox(form_.editPasted(AllSelected(form_.editText()), text));
}

void FormWindow::showEdit(const NameBox& b) {
  if (edit_ == nullptr) return;
  setBox(b);
  ::SetFocus(edit_);
}

// A tip under the box for a moment, as Windows tells of a key an edit box refused.
void FormWindow::tellRefusal(const std::string& text) {
  if (edit_ == nullptr) return;
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
  tool.hwnd = hwnd_;
  tool.uId = kRefusalTool;
  if (refusalTip_ == nullptr) {
    refusalTip_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr,
                                    instance_, nullptr);
    if (refusalTip_ == nullptr) return;
    tool.lpszText = const_cast<wchar_t*>(L"");
    ::SendMessageW(refusalTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  refusal_ = Wide(text);
  tool.lpszText = refusal_.data();
  ::SendMessageW(refusalTip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  RECT box{};
  ::GetWindowRect(edit_, &box);
  ::SendMessageW(refusalTip_, TTM_TRACKPOSITION, 0, MAKELPARAM(box.left, box.bottom + 2));
  ::SendMessageW(refusalTip_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
  ::SetTimer(hwnd_, kRefusalTimer, kRefusalMilliseconds, nullptr);
}

void FormWindow::hideRefusal() {
  if (refusalTip_ == nullptr) return;
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = hwnd_;
  tool.uId = kRefusalTool;
  ::SendMessageW(refusalTip_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
  ::KillTimer(hwnd_, kRefusalTimer);
}

std::wstring FormWindow::refusalShown() const {
  return refusalTip_ != nullptr && ::IsWindowVisible(refusalTip_) ? refusal_ : std::wstring();
}

NameBox FormWindow::box() const {
  DWORD start = 0, end = 0;
  ::SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {form_.editText(), static_cast<int>(start), static_cast<int>(end)};
}

void FormWindow::setBox(const NameBox& b) {
  access_->stale();
  const std::wstring text = Wide(b.text);
  std::wstring now(static_cast<std::size_t>(::GetWindowTextLengthW(edit_)) + 1, L'\0');
  now.resize(static_cast<std::size_t>(::GetWindowTextW(edit_, now.data(), static_cast<int>(now.size()))));
  if (now != text) ::SetWindowTextW(edit_, text.c_str());
  ::SendMessageW(edit_, EM_SETSEL, static_cast<WPARAM>(b.start), static_cast<LPARAM>(b.end));
}

Point FormWindow::formPoint(LPARAM lParam) const { return scaling_.toForm(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); }

void FormWindow::dropBuffer() {
  if (buffer_ == nullptr) return;
  ::SelectObject(buffer_, bufferOld_);
  ::DeleteObject(bufferBitmap_);
  ::DeleteDC(buffer_);
  buffer_ = nullptr;
  bufferBitmap_ = nullptr;
}

void FormWindow::resized() {
  RECT client{};
  ::GetClientRect(hwnd_, &client);
  const int width = client.right, height = client.bottom;
  if (width <= 0 || height <= 0) return;  // minimised
  const FormDesc& d = form_.desc();
  const Fit before = scaling_;
  scaling_ = Fit::Of(width, height, d.width, d.height);
  if (width != width_ || height != height_) {
    width_ = width;
    height_ = height;
    dropBuffer();
  }
  if (scaling_.scale != before.scale) {
    fonts_.clear();
    if (onScaleChanged) onScaleChanged();
  }
  if (const EditPlace* place = form_.editPlace(); place != nullptr && edit_ != nullptr) {
    const PixelRect p = scaling_.edges(place->inside);
    ::MoveWindow(edit_, p.left, p.top, p.width(), p.height(), TRUE);
    // A font of the edit's own: the painter's fonts go whenever the scale changes.
    Fonts one;
    LOGFONTW lf{};
    ::GetObjectW(one.get(place->font, scaling_.scale), sizeof lf, &lf);
    HFONT previous = editFont_;
    editFont_ = ::CreateFontIndirectW(&lf);
    ::SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(editFont_), TRUE);
    if (previous != nullptr) ::DeleteObject(previous);
  }
  if (tooltip_ != nullptr) {
    const auto& controls = form_.controls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
      if (controls[i].desc->tooltip == nullptr) continue;
      TTTOOLINFOW tool{};
      tool.cbSize = sizeof tool;
      tool.hwnd = hwnd_;
      tool.uId = i;
      tool.rect = Win(scaling_.edges(controls[i].rect));
      ::SendMessageW(tooltip_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
    }
  }
  ::InvalidateRect(hwnd_, nullptr, FALSE);
}

// Only the part that changed is drawn, into the back buffer, which then goes to the screen
// in one copy: a revealed field never flickers.
void FormWindow::paint() {
  PAINTSTRUCT ps;
  HDC screen = ::BeginPaint(hwnd_, &ps);
  if (buffer_ == nullptr && width_ > 0 && height_ > 0) {
    buffer_ = ::CreateCompatibleDC(screen);
    bufferBitmap_ = ::CreateCompatibleBitmap(screen, width_, height_);
    bufferOld_ = ::SelectObject(buffer_, bufferBitmap_);
  }
  const PixelRect dirty{ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom};
  if (buffer_ != nullptr && !dirty.empty()) {
    const int saved = ::SaveDC(buffer_);
    ::IntersectClipRect(buffer_, dirty.left, dirty.top, dirty.right, dirty.bottom);
    // The margins a screen of another shape leaves beside the form.
    const Rgb c = form_.desc().color;
    ::SetDCBrushColor(buffer_, RGB(c.r, c.g, c.b));
    ::FillRect(buffer_, &ps.rcPaint, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
    GdiPainter painter(buffer_, scaling_, form_.desc(), pictures_, fonts_);
    form_.paint(painter, scaling_.formArea(dirty));
    ::RestoreDC(buffer_, saved);
    ::BitBlt(screen, dirty.left, dirty.top, dirty.width(), dirty.height(), buffer_, dirty.left, dirty.top, SRCCOPY);
  }
  ::EndPaint(hwnd_, &ps);
}

bool FormWindow::keyOf(WPARAM virtualKey, Key& key) {
  switch (virtualKey) {
    case VK_RETURN: key = Key::Enter; return true;
    case VK_ESCAPE: key = Key::Escape; return true;
    case VK_SPACE: key = Key::Space; return true;
    case VK_LEFT: key = Key::Left; return true;
    case VK_RIGHT: key = Key::Right; return true;
    case VK_UP: key = Key::Up; return true;
    case VK_DOWN: key = Key::Down; return true;
    case VK_F1: key = Key::F1; return true;
    case VK_F2: key = Key::F2; return true;
    case VK_F11: key = Key::F11; return true;
    default: break;
  }
  const bool ctrl = ::GetKeyState(VK_CONTROL) < 0, alt = ::GetKeyState(VK_MENU) < 0;
  switch (virtualKey) {
    case 'M': key = Key::M; return !ctrl && !alt;
    case 'N': key = Key::CtrlN; return ctrl && !alt;
    case 'Q': key = Key::CtrlQ; return ctrl && !alt;
    default: return false;
  }
}

// A held key repeats, with bit 30 set: the window layer lets only its first press act.
bool FormWindow::key(WPARAM virtualKey, LPARAM lParam, bool down) {
  Key k;
  if (!keyOf(virtualKey, k)) return false;
  if (onKey) onKey(k, down, down && (lParam & (LPARAM(1) << 30)) != 0);
  return true;
}

LRESULT CALLBACK FormWindow::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<FormWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->hwnd_ = hwnd;
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<FormWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self == nullptr) return ::DefWindowProcW(hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    self->access_->gone();
    self->hwnd_ = nullptr;
    self->edit_ = nullptr;
    self->tooltip_ = nullptr;
    self->refusalTip_ = nullptr;
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
  }
  // Nothing a handler throws may cross the system's frames; the form's own handlers report
  // theirs already (Form::run), so what comes here is beyond reporting.
  try {
    return self->handle(message, wParam, lParam);
  } catch (...) {
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

LRESULT FormWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: paint(); return 0;
    case WM_SIZE: resized(); return 0;
    case WM_GETOBJECT:
      if (const auto answer = readerAsks(wParam, lParam, false)) return *answer;
      break;
    case WM_SETFOCUS:
      if (form_.followed()) ::PostMessageW(hwnd_, kTellFocus, 0, 0);
      break;
    case kTellFocus: access_->focused(); return 0;
    case WM_CLOSE:
      // Never destroyed by the system: whoever owns the window decides what a close does.
      if (onClose) onClose();
      return 0;
    case WM_LBUTTONDOWN:
      ::SetCapture(hwnd_);
      form_.mouseDown(formPoint(lParam));
      return 0;
    case WM_LBUTTONDBLCLK:
      // The second press of a double click: taken, but it makes no second click.
      ::SetCapture(hwnd_);
      form_.mouseDown(formPoint(lParam), true);
      return 0;
    case WM_LBUTTONUP:
      // Released first: the click may open a window or end the program.
      ::ReleaseCapture();
      form_.mouseUp(formPoint(lParam));
      return 0;
    case WM_MOUSEMOVE: form_.mouseMove(formPoint(lParam)); return 0;
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT) {
        POINT at{};
        ::GetCursorPos(&at);
        ::ScreenToClient(hwnd_, &at);
        const bool hand = form_.handAt(scaling_.toForm(at.x, at.y));
        ::SetCursor(::LoadCursorW(nullptr, hand ? IDC_HAND : IDC_ARROW));
        return TRUE;
      }
      break;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->hwndFrom == tooltip_ && header->code == TTN_GETDISPINFOW) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        POINT at{};
        ::GetCursorPos(&at);
        ::ScreenToClient(hwnd_, &at);
        const char* tip = form_.tooltipAt(scaling_.toForm(at.x, at.y));
        tip_ = tip != nullptr ? Wide(tip) : std::wstring();
        info->lpszText = tip_.data();
        return 0;
      }
      break;
    }
    case WM_KEYDOWN:
      if (key(wParam, lParam, true)) return 0;
      break;
    case WM_KEYUP:
      if (key(wParam, lParam, false)) return 0;
      break;
    case WM_TIMER:
      if (wParam != kRefusalTimer) break;
      hideRefusal();
      return 0;
    case WM_COMMAND:
      // The box's own editing (Backspace, cut, undo) may only leave a name in it.
      if (reinterpret_cast<HWND>(lParam) == edit_ && edit_ != nullptr && HIWORD(wParam) == EN_CHANGE) {
        access_->stale();
        std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(edit_)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(::GetWindowTextW(edit_, text.data(), static_cast<int>(text.size()))));
        if (!form_.editChanged(Utf8(text))) {
          const NameBox b = box();
          setBox({form_.editText(), b.start, b.start});
        }
        return 0;
      }
      break;
    case WM_CTLCOLOREDIT:
      if (const EditPlace* place = form_.editPlace(); place != nullptr && reinterpret_cast<HWND>(lParam) == edit_) {
        const FontDesc& font = place->font;
        HDC dc = reinterpret_cast<HDC>(wParam);
        ::SetTextColor(dc, RGB(font.color.r, font.color.g, font.color.b));
        ::SetBkColor(dc, RGB(255, 255, 255));
        return reinterpret_cast<LRESULT>(::GetStockObject(WHITE_BRUSH));
      }
      break;
    default: break;
  }
  LRESULT result = 0;
  if (onMessage && onMessage(message, wParam, lParam, result)) return result;
  return ::DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK FormWindow::EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                      DWORD_PTR self) {
  try {
    return reinterpret_cast<FormWindow*>(self)->editMessage(hwnd, message, wParam, lParam);
  } catch (...) {
    return ::DefSubclassProc(hwnd, message, wParam, lParam);
  }
}

// The edit box hands the keys that close its window to the window, and takes what is typed
// or pasted by the name rule; its own editing keys (Backspace, the arrows, cut, undo) stay
// its own.
LRESULT FormWindow::editMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP: {
      Key k;
      if (keyOf(wParam, k) && NameBoxHandsOn(k) && key(wParam, lParam, message == WM_KEYDOWN)) return 0;
      break;
    }
    case WM_CHAR: {
      const auto c = static_cast<wchar_t>(wParam);
      // Enter, Escape and Tab were keys, not text; the other controls are the box's editing.
      if (c == L'\r' || c == L'\n' || c == 0x1B || c == L'\t') return 0;
      if (c < 0x20 || c == 0x7F) break;
      // The first half of a character beyond what a name may hold is refused as that
      // character; its second half then has nothing left to do.
      if (c >= 0xDC00 && c < 0xE000) return 0;
      const std::string typed = c >= 0xD800 && c < 0xDC00 ? std::string("\xEF\xBF\xBD") : Utf8(std::wstring(1, c));
      setBox(form_.editTyped(box(), typed));
      return 0;
    }
    case WM_PASTE: pasteName(); return 0;
    case WM_GETOBJECT:
      // Its own object, named by the prompt, in the window's tree.
      if (const auto answer = readerAsks(wParam, lParam, true)) return *answer;
      break;
    case WM_NCDESTROY: ::RemoveWindowSubclass(hwnd, &FormWindow::EditProc, kEditSubclass); break;
    default: break;
  }
  return ::DefSubclassProc(hwnd, message, wParam, lParam);
}

// What was copied goes in by the name rule (its first line, only what fits).
void FormWindow::pasteName() {
  if (!::OpenClipboard(hwnd_)) return;
  std::wstring text;
  if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(::GlobalLock(data))) {
      text = chars;
      ::GlobalUnlock(data);
    }
  }
  ::CloseClipboard();
  setBox(form_.editPasted(box(), Utf8(text)));
}

}  // namespace zaf::ui::win32
