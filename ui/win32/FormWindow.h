// A window of the game on Win32, the platform window of one form: paints the form scaled to
// fit and centred through a back buffer, and passes the mouse and the keys on in form pixels;
// the hand cursor, the tooltips and the edit box laid over its place on the form; the form's
// description for screen readers (Accessible.h).
#pragma once

#include "Win32.h"

#include <functional>
#include <memory>
#include <string>

#include "Accessible.h"
#include "ArtNames.h"
#include "Form.h"
#include "GdiPainter.h"
#include "Pictures.h"
#include "Fit.h"

namespace zaf::ui::win32 {

// The window class of every form.
inline constexpr wchar_t kFormClass[] = L"ZafirellaForm";

class FormWindow final : public Surface {
 public:
  // The window class, with the program icon of instance; once per process is enough.
  static void registerClass(HINSTANCE instance);

  // Attaches itself to form, for as long as it lives.
  FormWindow(Form& form, Pictures& pictures);
  ~FormWindow() override;
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;

  // Makes the window, hidden, with its outer edges at bounds.
  void create(HINSTANCE instance, HWND owner, DWORD style, DWORD exStyle, const RECT& bounds);
  HWND handle() const { return hwnd_; }
  Form& form() const { return form_; }
  const Fit& fit() const { return scaling_; }
  // The form's edit box, nullptr when it has none.
  HWND edit() const { return edit_; }
  // What the tip under the edit box says now, empty when it is not shown.
  std::wstring refusalShown() const;
  void hideRefusal();
  // The edit box's whole text replaced by text, as a paste over it all would: by the name
  // rule (a reader's put_accValue).
  void replaceEditText(std::string_view text);

  // Surface
  void invalidate(const Rect& area) override;
  void showModal(const PixelRect& client) override;
  void hideModal() override;
  void showEdit(const NameBox& box) override;
  void tellRefusal(const std::string& text) override;
  void accessChanged(const AccessChanges& changes) override;
  void announce(const std::string& text) override;

  // The system's close command (Alt+F4, the taskbar), or the program's.
  std::function<void()> onClose;
  // A key the game knows went down (repeat: held) or up.
  std::function<void(Key key, bool down, bool repeat)> onKey;
  // The window's scale changed.
  std::function<void()> onScaleChanged;
  // A small window was shown (true) or hidden.
  std::function<void(bool shown)> onModal;
  // A screen reader asked this window for its objects for the first time (the form follows
  // its description from then on).
  std::function<void()> onReaderAsked;
  // Messages the form's window has no use for (timers, the program's own): true when one
  // was handled, with its result.
  std::function<bool(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)> onMessage;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                   DWORD_PTR self);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT editMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  std::optional<LRESULT> readerAsks(WPARAM wParam, LPARAM lParam, bool edit);
  void paint();
  void resized();
  void pasteName();
  NameBox box() const;
  void setBox(const NameBox& box);
  void dropBuffer();
  Point formPoint(LPARAM lParam) const;
  static bool keyOf(WPARAM virtualKey, Key& key);
  bool key(WPARAM virtualKey, LPARAM lParam, bool down);

  Form& form_;
  Pictures& pictures_;
  Fonts fonts_;
  HWND hwnd_ = nullptr;
  Fit scaling_;
  int width_ = 0, height_ = 0;  // the client area

  // The back buffer: the whole client area, painted in the parts that changed.
  HDC buffer_ = nullptr;
  HBITMAP bufferBitmap_ = nullptr;
  HGDIOBJ bufferOld_ = nullptr;

  HWND edit_ = nullptr;
  HFONT editFont_ = nullptr;
  HWND tooltip_ = nullptr;
  HWND refusalTip_ = nullptr;  // under the edit box, made for the first refusal
  std::wstring refusal_;
  HINSTANCE instance_ = nullptr;
  std::wstring tip_;  // what the tooltip shows now

  std::unique_ptr<AccessibleWindow> access_;
  bool readerAsked_ = false;
};

}  // namespace zaf::ui::win32
