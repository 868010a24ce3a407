// A form on the screen: scaled painting through a back buffer, the mouse and keys in form
// pixels, tooltips, the hand cursor, and the edit box laid over its place on the form.
#include "FormWindow.h"


#include <cmath>

#include "NameRule.h"
#include "Text.h"

namespace zaf::ui::win32 {
namespace {

constexpr UINT_PTR kEditSubclass = 1;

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

FormWindow::FormWindow(Form& form, Pictures& pictures) : form_(form), pictures_(pictures) {
  for (const Control& control : form.controls())
    if (control.desc->kind == Kind::Edit) editControl_ = &control;
}

FormWindow::~FormWindow() {
  if (hwnd_ != nullptr) ::DestroyWindow(hwnd_);
  dropBuffer();
  if (editFont_ != nullptr) ::DeleteObject(editFont_);
}

void FormWindow::create(HINSTANCE instance, HWND owner, DWORD style, DWORD exStyle, const RECT& bounds) {
  const std::wstring caption = Wide(form_.caption());
  hwnd_ = ::CreateWindowExW(exStyle, kFormClass, caption.c_str(), style | WS_CLIPCHILDREN, bounds.left, bounds.top,
                            bounds.right - bounds.left, bounds.bottom - bounds.top, owner, nullptr, instance, this);
  if (hwnd_ == nullptr) return;

  if (editControl_ != nullptr) {
    // Flat, inside the one-pixel frame that the form paints; the keyboard's rules below.
    edit_ = ::CreateWindowExW(0, L"EDIT", Wide(editControl_->text).c_str(),
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, 0, 0, 0, 0, hwnd_,
                              nullptr, instance, nullptr);
    if (editControl_->desc->maxLength > 0)
      ::SendMessageW(edit_, EM_SETLIMITTEXT, static_cast<WPARAM>(editControl_->desc->maxLength), 0);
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
  if (hwnd_ == nullptr || !::IsWindowVisible(hwnd_)) return;
  const RECT r = Win(scaling_.covering(area));
  ::InvalidateRect(hwnd_, &r, FALSE);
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
  if (edit_ != nullptr) {
    const Rect& r = editControl_->rect;
    const PixelRect p = scaling_.edges({r.left + 1, r.top + 1, r.width - 2, r.height - 2});
    ::MoveWindow(edit_, p.left, p.top, p.width(), p.height(), TRUE);
    // A font of the edit's own: the painter's fonts go whenever the scale changes.
    const FontDesc& font = editControl_->desc->font != nullptr ? *editControl_->desc->font : d.font;
    Fonts one;
    LOGFONTW lf{};
    ::GetObjectW(one.get(font, scaling_.scale), sizeof lf, &lf);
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
    GdiPainter painter(buffer_, scaling_, form_.desc(), pictures_, fonts_, look_);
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
    self->hwnd_ = nullptr;
    self->edit_ = nullptr;
    self->tooltip_ = nullptr;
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
    case WM_CTLCOLOREDIT:
      if (reinterpret_cast<HWND>(lParam) == edit_ && editControl_ != nullptr) {
        const FontDesc& font = editControl_->desc->font != nullptr ? *editControl_->desc->font : form_.desc().font;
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

// The edit box keeps every key but those that close its window, and takes only what the
// high-score file can hold: a character it cannot is refused at the keyboard, not lost or
// changed later.
LRESULT FormWindow::editMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
      if ((wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_F11) && key(wParam, lParam, message == WM_KEYDOWN))
        return 0;
      break;
    case WM_CHAR: {
      const auto c = static_cast<wchar_t>(wParam);
      // Enter, Escape and Tab were keys, not text; the other controls are the box's editing.
      if (c == L'\r' || c == L'\n' || c == 0x1B || c == L'\t') return 0;
      // Surrogates are halves of characters beyond what a name may hold.
      if (c >= 0x20 && (!NameCharacter(c) || (c >= 0xD800 && c < 0xE000))) return 0;
      break;
    }
    case WM_PASTE: pasteName(); return 0;
    case WM_NCDESTROY: ::RemoveWindowSubclass(hwnd, &FormWindow::EditProc, kEditSubclass); break;
    default: break;
  }
  return ::DefSubclassProc(hwnd, message, wParam, lParam);
}

// The clipboard's first line goes in if every character of it may; otherwise nothing does.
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
  const std::string pasted(FirstLine(Utf8(text)));
  if (!NameBoxText(pasted)) return;
  // The box's length limit holds for a replaced selection too.
  ::SendMessageW(edit_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(Wide(pasted).c_str()));
}

}  // namespace zaf::ui::win32
