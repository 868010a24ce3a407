// What an assistive technology finds in the game's windows through Qt (AT-SPI on Linux): each
// drawn window's description from the window layer, as Qt accessibility interfaces, and the
// events that tell a reader what changed. Nothing is made until a reader asks for a window.
#pragma once

#include <QAccessible>
#include <QRect>
#include <map>
#include <string>
#include <unordered_map>

#include "Form.h"

namespace zaf::ui::qt {

class FormWindow;

// Lets Qt ask the game's windows for their interfaces. Installing costs nothing; a window is
// described from the moment a reader first asks for it.
void InstallAccessibility();

// A window as its reader knows it: the form's description as last told, the interfaces made
// for its nodes, and the events raised when it changes. Made when a reader first asks for
// the window (which from then on follows the form), it lives as long as the window.
class FormAccess {
 public:
  explicit FormAccess(FormWindow& window);
  ~FormAccess();
  FormAccess(const FormAccess&) = delete;
  FormAccess& operator=(const FormAccess&) = delete;

  // The announcements' node: a notification the reader speaks as it is shown. Not part of
  // the description: it comes with the first announcement.
  static constexpr int kNewsNode = -2;

  FormWindow& window() const { return window_; }
  // The node of that id as the reader knows it, or nullptr (gone, or never there).
  const AccessNode* node(int id) const;
  // Its parent's id (-1 for the window), its place among the parent's children.
  int parentOf(int id) const;
  int childCount(int id) const;
  // The interface of a node, made the first time it is asked for: the window's own for
  // kWindowNode, the real edit control's for an edit box.
  QAccessibleInterface* interfaceOf(int id);
  QAccessibleInterface* childOf(int id, int index);
  int indexOfChild(int id, const QAccessibleInterface* child) const;
  // The child of node id under the screen point, or nullptr.
  QAccessibleInterface* childAt(int id, QPoint screen);
  // Where a form rectangle lies on the screen.
  QRect onScreen(const Rect& r) const;
  // Whether the window takes input now (shown, no other window modal over it), so that its
  // focused node has the reader's focus. Not the platform's active window: without a
  // window manager no window is ever that, and keys reach the game all the same.
  bool active() const;
  // The node that has the window's focus, -1 for none.
  int focused() const { return focused_; }

  // A reader acts on a node: its default action, or the focus put on it. Refused while
  // another window is modal over this one, as the mouse and the keys are.
  void activate(int id);
  void focus(int id);

  // The surface's news: the description changed, something is said, the window became the
  // active one.
  void changed(const AccessChanges& changes);
  void announce(const std::string& text);
  void activated();

 private:
  struct Place {
    const AccessNode* node;
    int parent;
    int index;
  };
  struct Made {
    QAccessibleInterface* iface;
    QAccessible::Id id;
  };
  void index();
  bool blocked() const;
  QAccessibleInterface* made(int id) const;  // the interface, if one was made
  void raise(int id, QAccessible::Event type);
  void tellFocus(int id);

  FormWindow& window_;
  AccessNode description_;
  AccessNode news_;
  bool hasNews_ = false;
  std::unordered_map<int, Place> places_;
  int focused_ = -1;
  std::map<int, Made> made_;  // interfaces made for nodes, which the accessibility cache holds
};

}  // namespace zaf::ui::qt
