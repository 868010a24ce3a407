// A window of the game without a toolkit: its form description as plain data, the state of
// its controls, and what a window does with them (painting through a Painter, hit areas,
// clicks, the edit box's text, the error box for whatever a handler raises). A front end
// shows it on a platform window that it attaches to the form.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Accessibility.h"
#include "Catalogue.h"
#include "Geometry.h"
#include "Keys.h"
#include "NameRule.h"

namespace zaf::ui {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend constexpr bool operator==(Rgb, Rgb) = default;
};

// The typefaces of the design, by the names it gives them; a front end maps each to a
// font the machine has.
enum class Face : std::uint8_t { TimesNewRoman, Arial, MsSansSerif };
constexpr const char* FaceName(Face face) {
  switch (face) {
    case Face::TimesNewRoman: return "Times New Roman";
    case Face::Arial: return "Arial";
    case Face::MsSansSerif: return "MS Sans Serif";
  }
  return "";
}

struct FontDesc {
  Face face = Face::MsSansSerif;
  int height = 11;  // character height in form pixels
  bool bold = false;
  bool italic = false;
  Rgb color{};
};

enum class Align : std::uint8_t { Left, Center, Right };

enum class Kind : std::uint8_t { Picture, Label, Panel, Edit };

// The stored pictures, by what they show. Tile and Sound take an index: the tile picture
// 0..34 of the board, the sound button's 0 (off) or 1 (on).
// SafeTile is a tile in the colour-safe look: the far hints carry a second arrow head.
enum class Art : std::uint8_t {
  None, Tile, Sound, PanelBackground, NameBackground, SummaryBackground, OkButton, ClockFace, Help, SafeTile,
};
struct Picture {
  Art art = Art::None;
  std::uint8_t index = 0;
  friend constexpr bool operator==(Picture, Picture) = default;
};

// One control of a form description; what a row does not name keeps these defaults. A
// window reaches its controls by the ids its form table defines: row i has id i.
struct ControlDesc {
  std::uint8_t id = 0;
  const char* name = "";
  Kind kind = Kind::Picture;
  int left = 0, top = 0, width = 0, height = 0;
  Picture picture{};
  bool whiteTransparent = false;    // white pixels of the picture let the form show through
  const FontDesc* font = nullptr;   // nullptr: the form's font
  Align align = Align::Left;
  bool opaque = false;              // a label or panel fills its rectangle with its background
  Rgb background{255, 255, 255};
  bool autoSize = false;            // the label's width follows its text
  const char* text = "";            // UTF-8 source text, shown translated
  const char* tooltip = nullptr;    // UTF-8 source text, shown translated
  bool hand = false;                // the hand-pointing cursor
  bool visible = true;
  int maxLength = 0;                // edit boxes: characters, 0 for no limit
};

// Whether every row of a form table has the id of its place, so that an id always reaches
// the row it names.
template <std::size_t N>
constexpr bool IdsInOrder(const ControlDesc (&rows)[N]) {
  for (std::size_t i = 0; i < N; ++i)
    if (rows[i].id != i) return false;
  return true;
}

struct FormDesc {
  const char* name;
  const char* caption;  // source text, shown translated (Form::caption)
  int width, height;  // client area in form pixels
  Rgb color;
  FontDesc font;
  std::span<const ControlDesc> controls;
};

// What a front end draws with. Coordinates are form pixels; the front end scales them.
class Painter {
 public:
  virtual ~Painter() = default;
  virtual void fillRect(const Rect& r, Rgb color) = 0;
  // The picture with its top-left corner at (clip.left, clip.top), cut at clip.
  virtual void drawPicture(Picture picture, const Rect& clip, bool whiteTransparent) = 0;
  // One line of plain text inside r, from its top, never read as markup; cut at r.
  virtual void drawText(const Rect& r, std::string_view utf8, const FontDesc& font, Align align) = 0;
  virtual int textWidth(std::string_view utf8, const FontDesc& font) = 0;
};

class FrontEnd;
class ErrorBoxes;

// The platform's window that shows a form, attached to it by the front end; the form reaches
// it directly. A small window gets one when it is first shown.
class Surface {
 public:
  virtual ~Surface() = default;
  // The form went before its window (the program ends before its front end): from now on
  // the window reaches for it no more, not even to let go of it.
  void formGone() { formGone_ = true; }
  bool formAlive() const { return !formGone_; }
  // Part of the form changed: repaint it soon, never from inside this call.
  virtual void invalidate(const Rect& area) = 0;
  // A small window: shown with its client area at client, modal over the main window (which
  // takes no input meanwhile); returns at once. Closing it in any way calls Form::close().
  virtual void showModal(const PixelRect& client) { (void)client; }
  virtual void hideModal() {}
  // The edit box shows box and takes the keyboard.
  virtual void showEdit(const NameBox& box) { (void)box; }
  // An edit of the box was refused, or cut short: say why, beside the box, for a moment.
  virtual void tellRefusal(const std::string& text) { (void)text; }
  // The form's description changed so (Form::followAccessibility); the new one is
  // Form::describe().
  virtual void accessChanged(const AccessChanges& changes) { (void)changes; }
  // Something happened that a reader should say now, politely, after what it is saying.
  virtual void announce(const std::string& text) { (void)text; }

 private:
  bool formGone_ = false;
};

// Where a form's edit box lies (inside the one-pixel frame the form paints) and its font.
struct EditPlace {
  Rect inside;
  FontDesc font;
};

// A control of a shown form: where it is and what it shows now.
struct Control {
  explicit Control(const ControlDesc& d)
      : desc(&d), rect{d.left, d.top, d.width, d.height}, visible(d.visible), text(i18n::tr(d.text)), picture(d.picture) {}

  const ControlDesc* desc;
  Rect rect;
  bool visible;
  std::string text;  // UTF-8
  Picture picture;
  std::function<void()> onClick;      // a control without one lets presses through
  std::function<void()> onMouseMove;
};

class Form {
 public:
  Form(const FormDesc& desc, FrontEnd& frontEnd, ErrorBoxes& errors);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const FormDesc& desc() const { return desc_; }
  const std::vector<Control>& controls() const { return controls_; }
  // Whether the window is shown now.
  bool shown() const { return shown_; }

  // The platform window that shows this form, from now on (nullptr: none any more).
  void attach(Surface* surface) { surface_ = surface; }
  bool attached() const { return surface_ != nullptr; }

  // Paints the part of the form inside area, lowest control first.
  void paint(Painter& painter, const Rect& area) const;

  // The mouse, in form coordinates. A click is a press and a release on the same control;
  // the press of a double click is taken but makes no second click.
  void mouseDown(Point p, bool doubleClick = false);
  void mouseUp(Point p);
  void mouseMove(Point p);
  // A key acts on this window (held keys are sorted out before: Program::keyDown).
  virtual void keyPress(Key key) { (void)key; }
  // What the mouse shows over p: the hand cursor, and a tooltip (nullptr for none).
  bool handAt(Point p) const;
  const char* tooltipAt(Point p) const;
  // The window's title in the language in use.
  const char* caption() const { return i18n::tr(desc_.caption); }

  // What the window means to an assistive technology now: the window and what it holds.
  virtual AccessNode describe() const;
  // The default action of a node (a button's click, a field's reveal); false when it has none.
  virtual bool activate(int id) { (void)id; return false; }
  // From now on the surface is told how the description changed, once the event in hand is
  // done. Off until an assistive technology asks, so that nobody pays for it otherwise.
  void followAccessibility();
  bool followed() const { return followed_; }
  // Says text to whoever listens (a screen reader).
  void announce(const std::string& text);

  // The window is closed, however that happened (its OK button, a key, the system): it is
  // hidden, and whoever showed it modally goes on.
  void close();

  // Runs a handler; whatever it throws is reported in the error box and the program goes on.
  void run(const std::function<void()>& handler);

  // The edit box, for a form that has one: where it lies and its font, and what it holds.
  // The player's edits come through the name rule: typed or pasted text over the box as the
  // front end's box stands now, and the box's own editing (deleting, cutting, undoing).
  // Each returns the box as it must stand now; a refusal is told through the surface.
  const EditPlace* editPlace() const { return edit_ ? &editPlace_ : nullptr; }
  const std::string& editText() const;
  NameBox editTyped(const NameBox& now, std::string_view typed);
  NameBox editPasted(const NameBox& now, std::string_view pasted);
  NameBox editDeleted(const NameBox& now, bool forward);
  // The box's own editing left text in it; false when that is no name (it is then put back).
  bool editChanged(std::string_view text);

 protected:
  Control& control(std::size_t id) { return controls_[id]; }
  const Control& control(std::size_t id) const { return controls_[id]; }
  template <class Window>
  void bind(Control& control, void (Window::*handler)()) {
    control.onClick = [this, handler] { (static_cast<Window*>(this)->*handler)(); };
  }

  void setText(Control& control, std::string text);
  void setVisible(Control& control, bool visible);
  void setPicture(Control& control, Picture picture);
  void moveTo(Control& control, int left, int top);
  void invalidate(const Rect& area);
  // Shows the window modally; then is called when it closes.
  void showModal(std::function<void()> then);
  // Gives the edit box the keyboard, all of its text selected.
  void focusEdit();

  // Controls made at run time, above the description's controls but below its panels.
  // item: an index of the window's own, -1 for none.
  virtual void paintItems(Painter& painter, const Rect& area) const { (void)painter, (void)area; }
  virtual int itemAt(Point p) const { (void)p; return -1; }
  virtual void itemClick(int item) { (void)item; }
  // The mouse moved over the window, wherever it is.
  virtual void pointerMoved() {}

  FrontEnd& frontEnd_;
  ErrorBoxes& errors_;

 private:
  // What takes a press at p: a control, a run-time item, or nothing.
  struct Target {
    const Control* control = nullptr;
    int item = -1;
    bool operator==(const Target&) const = default;
    explicit operator bool() const { return control != nullptr || item >= 0; }
  };
  Target targetAt(Point p) const;
  Rect area(const Control& c) const;
  void paintControl(Painter& painter, const Control& c) const;

  NameBox edited(const NameEdit& edit);
  // The description may have changed: compare it soon.
  void changed();
  void tellChanges();

  const FormDesc& desc_;
  std::vector<Control> controls_;
  Surface* surface_ = nullptr;
  Control* edit_ = nullptr;
  EditPlace editPlace_;
  Target pressed_;
  bool shown_ = false;
  std::function<void()> onClosed_;
  bool followed_ = false;
  bool comparing_ = false;  // a comparison is posted
  AccessNode told_;         // the description the surface knows
};

// The id of a window's own node in its description, apart from every control's.
inline constexpr int kWindowNode = 10000;

// The text the error box shows: the message, with "." added when its last character sorts
// after ".".
std::string ErrorText(std::string_view message);

// Runs a handler; whatever it throws is reported in an error box and the program goes on:
// no exception crosses an event loop.
void Run(ErrorBoxes& errors, const std::function<void()>& handler);

}  // namespace zaf::ui
