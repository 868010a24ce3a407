// What a form window shows MSAA readers (NVDA, JAWS, Narrator): IAccessible objects over the
// form's description, the name box's real EDIT named by its prompt, the events of what
// changed, and what the window says as alerts. No COM or oleacc is loaded until a reader
// first asks, so that a player without one pays nothing for it.
#pragma once

#include "Win32.h"

#include <memory>
#include <optional>
#include <string>

#include "Accessibility.h"

namespace zaf::ui::win32 {

class FormWindow;
struct AccessTree;

// The child id a window's events give a node: negative, so that it never reads as the place
// of a direct child (1, 2, ...), and the same for as long as the window lives.
constexpr LONG EventChild(int nodeId) { return -static_cast<LONG>(nodeId) - 1; }

class AccessibleWindow {
 public:
  explicit AccessibleWindow(FormWindow& window);
  // Every object a reader still holds answers CO_E_OBJNOTCONNECTED from now on.
  ~AccessibleWindow();
  AccessibleWindow(const AccessibleWindow&) = delete;
  AccessibleWindow& operator=(const AccessibleWindow&) = delete;

  // WM_GETOBJECT sent to the form's window, or to its edit box (edit): the answer, or
  // nothing for a request the system answers (the frame, the caret, UI Automation's probe).
  std::optional<LRESULT> answer(WPARAM wParam, LPARAM lParam, bool edit);
  // The window is destroyed: its objects are cut off as above.
  void gone();
  // Something on the form may have changed: describe it again when a reader next asks.
  void stale();
  // The form's description changed so (Form::followAccessibility): the events for it.
  void changed(const AccessChanges& changes);
  // The window has the keyboard: the reader goes where the form's focus is.
  void focused();
  // Something happened that a reader should say: an alert of its own, kept for a while.
  void announce(const std::string& text);

 private:
  std::shared_ptr<AccessTree> tree_;
};

}  // namespace zaf::ui::win32
