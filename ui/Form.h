// A window built from its form description: a fixed logical surface of controls that is
// shown scaled, so the whole form fits the window whatever the screen.
#pragma once

#include <QGraphicsItem>
#include <QGraphicsView>
#include <QLineEdit>
#include <QEventLoop>
#include <QPixmap>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zaf::ui {

// The fonts of the design, by the metric-compatible families we ship with.
inline constexpr const char* kSerif = "Liberation Serif";  // Times New Roman
inline constexpr const char* kSans = "Liberation Sans";    // Arial, MS Sans Serif

struct FontDesc {
  const char* family = nullptr;  // nullptr: the form's font
  int height = 0;                // character height in logical pixels
  bool bold = false;
  bool italic = false;
  QRgb color = 0xff000000;
};

enum class Kind { Picture, Label, Panel, Edit };

// Which stored picture a picture control shows; None leaves it see-through.
enum class Art {
  None, PanelBackground, NameBackground, SummaryBackground, OkButton, ClockFace, Rules,
  SoundOn, Tile12, Tile20, Tile33, Tile34,
};

// One control of a form description; what a row does not name keeps these defaults.
struct ControlDesc {
  const char* name = "";
  Kind kind = Kind::Picture;
  int left = 0, top = 0, width = 0, height = 0;
  Art picture = Art::None;
  bool whiteTransparent = false;  // white pixels of the picture let the form show through
  FontDesc font{};
  Qt::Alignment align = Qt::AlignLeft;
  bool opaque = false;            // a label or panel fills its rectangle with background
  QRgb background = 0xffffffff;
  bool autoSize = false;          // the label's width follows its text
  const char* text = "";          // UTF-8
  const char* tooltip = nullptr;  // UTF-8
  bool hand = false;              // the hand-pointing cursor
  bool visible = true;
  int maxLength = 0;              // edit boxes
  const char* onClick = nullptr;  // the handler's name, bound by the window class
  const char* onMouseMove = nullptr;
};

struct FormDesc {
  const char* name;
  const char* caption;
  int width, height;  // client area in logical pixels
  QRgb color;
  FontDesc font;
  std::span<const ControlDesc> controls;
};

class Form;

// A control on the form's surface. Its rectangle is its hit area; a control without a
// click handler lets presses through to what lies beneath it.
class Control : public QGraphicsItem {
 public:
  Control(const ControlDesc& desc, Form& form);
  QRectF boundingRect() const override { return {0, 0, width_, height_}; }
  const std::string& name() const { return name_; }
  void setSize(qreal w, qreal h);

  std::function<void()> onClick;
  std::function<void()> onMouseMove;

 protected:
  void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
  void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
  void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;

  Form& form_;

 private:
  std::string name_;
  qreal width_, height_;
};

// A picture drawn from the control's top-left corner and cut at its edges.
class Picture : public Control {
 public:
  Picture(const ControlDesc& desc, Form& form);
  // source renders the picture at a scale (device pixels per logical pixel); it is called
  // again whenever the scale changes.
  void setSource(std::function<QPixmap(qreal)> source);
  void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;
  void rescale();

 private:
  std::function<QPixmap(qreal)> source_;
  QPixmap pixmap_;
  bool whiteTransparent_;
  qreal deviceScale_ = 0;
};

// A one-line label. The text is always drawn as plain text: names come from the
// high-score file and the keyboard, and must never be read as markup.
class Label : public Control {
 public:
  Label(const ControlDesc& desc, Form& form);
  void setText(const QString& text);
  const QString& text() const { return text_; }
  const QFont& font() const { return font_; }
  void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

 protected:
  QString text_;
  QFont font_;
  QColor color_;
  Qt::Alignment align_;
  bool opaque_;
  QColor background_;
  bool autoSize_;
  qreal designHeight_;
};

// A raised panel with a centred caption.
class Panel : public Label {
 public:
  Panel(const ControlDesc& desc, Form& form);
  void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

 protected:
  void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
};

QFont MakeFont(const FontDesc& font, const FontDesc& formFont);

class Form : public QGraphicsView {
 public:
  using Handlers = std::map<std::string_view, std::function<void()>>;

  Form(const FormDesc& desc, QWidget* parent, Qt::WindowFlags flags);

  const FormDesc& desc() const { return desc_; }
  // Window pixels per logical pixel.
  qreal scale() const { return scale_; }
  // Device pixels per logical pixel: what pictures are rendered at.
  qreal deviceScale() const;

  Control* control(std::string_view name) const;
  Picture* picture(std::string_view name) const;
  Label* label(std::string_view name) const;
  QLineEdit* edit(std::string_view name) const;

  // The item that holds every control; nothing shows or takes a click outside it.
  QGraphicsItem* surface() const { return surface_; }

  // Adds a control made at run time above every control made so far.
  void adopt(QGraphicsItem* item);

  // Shows the window modally at the given scale, in the middle of the screen, and returns
  // when it has been closed, however that happened.
  void ShowModal(qreal scale);

  // Whether a release at pos (item coordinates) completes a click on item: the view picks
  // an item by the window pixel under the mouse, which at a fractional scale can reach up
  // to one pixel past the item's edge, so the release is judged the same way.
  bool releasedOn(const QGraphicsItem& item, QPointF pos) const;

  // Renders the stored pictures of the description.
  static QPixmap render(Art art, qreal deviceScale);

 protected:
  // Binds the onClick / onMouseMove names of the description to the window's handlers.
  void bind(const Handlers& handlers);
  void resizeEvent(QResizeEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void placeEdits();
  virtual void rescaled() {}

 private:
  void applyScale();

  const FormDesc& desc_;
  QGraphicsScene scene_;
  QGraphicsItem* surface_ = nullptr;
  std::map<std::string, Control*, std::less<>> controls_;
  struct EditBox {
    QLineEdit* edit;
    const ControlDesc* desc;
  };
  std::map<std::string, EditBox, std::less<>> edits_;
  std::vector<Picture*> pictures_;
  qreal scale_ = 1;
  qreal deviceScale_ = 0;
  QEventLoop* modalLoop_ = nullptr;
};

}  // namespace zaf::ui
