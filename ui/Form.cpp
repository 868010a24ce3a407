// Builds a window's controls from its description and keeps them scaled to the window.
#include "Form.h"

#include <QBitmap>
#include <QCursor>
#include <QFontMetricsF>
#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "Art.h"
#include "ErrorBox.h"

namespace zaf::ui {

QFont MakeFont(const FontDesc& font, const FontDesc& formFont) {
  const FontDesc& f = font.family ? font : formFont;
  QFont q(QString::fromLatin1(f.family));
  q.setPixelSize(f.height);
  q.setBold(f.bold);
  q.setItalic(f.italic);
  return q;
}

// ---- Control ----

Control::Control(const ControlDesc& desc, Form& form)
    : form_(form), name_(desc.name), width_(desc.width), height_(desc.height) {
  setPos(desc.left, desc.top);
  setVisible(desc.visible);
  if (desc.tooltip) setToolTip(QString::fromUtf8(desc.tooltip));
  if (desc.hand) setCursor(Qt::PointingHandCursor);
  setAcceptedMouseButtons(Qt::LeftButton);
}

void Control::setSize(qreal w, qreal h) {
  if (w == width_ && h == height_) return;
  prepareGeometryChange();
  width_ = w;
  height_ = h;
}

void Control::mousePressEvent(QGraphicsSceneMouseEvent* event) {
  if (onClick) event->accept();
  else event->ignore();
}

// A click is a press and a release of the left button inside the control.
void Control::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
  if (onClick && event->button() == Qt::LeftButton && form_.releasedOn(*this, event->pos()))
    Guarded(onClick);
}

void Control::hoverEnterEvent(QGraphicsSceneHoverEvent*) {
  if (onMouseMove) Guarded(onMouseMove);
}

void Control::hoverMoveEvent(QGraphicsSceneHoverEvent*) {
  if (onMouseMove) Guarded(onMouseMove);
}

// ---- Picture ----

Picture::Picture(const ControlDesc& desc, Form& form)
    : Control(desc, form), whiteTransparent_(desc.whiteTransparent) {
  setFlag(ItemHasNoContents, desc.picture == Art::None);
  if (desc.picture != Art::None) {
    const Art art = desc.picture;
    source_ = [art](qreal s) { return Form::render(art, s); };
  }
}

void Picture::setSource(std::function<QPixmap(qreal)> source) {
  source_ = std::move(source);
  setFlag(ItemHasNoContents, !source_);
  deviceScale_ = 0;
  update();
}

void Picture::rescale() { update(); }

// Rendered when first painted at a scale, so a picture that stays hidden (the rules
// picture on most starts) costs nothing.
void Picture::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  if (!source_) return;
  if (const qreal s = form_.deviceScale(); s != deviceScale_) {
    deviceScale_ = s;
    pixmap_ = source_(s);
    if (whiteTransparent_ && !pixmap_.isNull())
      pixmap_.setMask(pixmap_.createMaskFromColor(Qt::white));
  }
  if (pixmap_.isNull()) return;
  painter->setClipRect(boundingRect(), Qt::IntersectClip);
  painter->drawPixmap(QPointF(0, 0), pixmap_);
}

// ---- Label ----

Label::Label(const ControlDesc& desc, Form& form)
    : Control(desc, form),
      text_(QString::fromUtf8(desc.text)),
      font_(MakeFont(desc.font, form.desc().font)),
      color_(QColor::fromRgb(desc.font.family ? desc.font.color : form.desc().font.color)),
      align_(desc.align),
      opaque_(desc.opaque),
      background_(QColor::fromRgb(desc.background)),
      autoSize_(desc.autoSize),
      designHeight_(desc.height) {
  if (autoSize_) setSize(QFontMetricsF(font_).horizontalAdvance(text_), designHeight_);
}

void Label::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  if (autoSize_) setSize(QFontMetricsF(font_).horizontalAdvance(text_), designHeight_);
  update();
}

void Label::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  const QRectF r = boundingRect();
  if (opaque_) painter->fillRect(r, background_);
  if (text_.isEmpty()) return;
  painter->setClipRect(r, Qt::IntersectClip);
  painter->setFont(font_);
  painter->setPen(color_);
  // drawText with a rectangle never interprets markup or '&'.
  painter->drawText(r, int(align_ | Qt::AlignTop | Qt::TextSingleLine), text_);
}

// ---- Panel ----

Panel::Panel(const ControlDesc& desc, Form& form) : Label(desc, form) {}

void Panel::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  const QRectF r = boundingRect();
  painter->fillRect(r, background_);
  // A raised bevel one pixel wide: light above and left, shadow below and right.
  const qreal w = r.width(), h = r.height();
  painter->fillRect(QRectF(0, 0, w, 1), Qt::white);
  painter->fillRect(QRectF(0, 0, 1, h), Qt::white);
  painter->fillRect(QRectF(0, h - 1, w, 1), QColor(128, 128, 128));
  painter->fillRect(QRectF(w - 1, 0, 1, h), QColor(128, 128, 128));
  painter->setFont(font_);
  painter->setPen(color_);
  painter->drawText(r, int(Qt::AlignCenter | Qt::TextSingleLine), text_);
}

// The pop-up is a window of its own: what lies beneath it takes no click through it.
void Panel::mousePressEvent(QGraphicsSceneMouseEvent* event) { event->accept(); }

// ---- Form ----

Form::Form(const FormDesc& desc, QWidget* parent, Qt::WindowFlags flags)
    : QGraphicsView(parent), desc_(desc) {
  setWindowFlags(flags);
  setWindowTitle(QString::fromUtf8(desc.caption));
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setAlignment(Qt::AlignCenter);
  setRenderHints(QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
  setOptimizationFlags(QGraphicsView::DontAdjustForAntialiasing);
  setBackgroundBrush(QColor::fromRgb(desc.color));
  scene_.setSceneRect(0, 0, desc.width, desc.height);
  setScene(&scene_);

  auto* surface = new QGraphicsRectItem(0, 0, desc.width, desc.height);
  surface->setPen(Qt::NoPen);
  surface->setBrush(QColor::fromRgb(desc.color));
  surface->setFlag(QGraphicsItem::ItemClipsChildrenToShape);
  scene_.addItem(surface);
  surface_ = surface;

  for (const ControlDesc& c : desc.controls) {
    Control* item = nullptr;
    switch (c.kind) {
      case Kind::Picture: {
        auto* p = new Picture(c, *this);
        pictures_.push_back(p);
        item = p;
        break;
      }
      case Kind::Label: item = new Label(c, *this); break;
      case Kind::Panel: item = new zaf::ui::Panel(c, *this); break;
      case Kind::Edit: {
        auto* e = new QLineEdit(viewport());
        e->setObjectName(QString::fromLatin1(c.name));
        e->setMaxLength(c.maxLength > 0 ? c.maxLength : 32767);
        e->setText(QString::fromUtf8(c.text));
        // A flat box: the one-pixel frame is drawn on the form, the edit sits inside it.
        e->setFrame(false);
        QPalette palette = e->palette();
        palette.setColor(QPalette::Base, Qt::white);
        palette.setColor(QPalette::Text, QColor::fromRgb(c.font.color));
        e->setPalette(palette);
        auto* frame = new QGraphicsRectItem(QRectF(c.left + 0.5, c.top + 0.5, c.width - 1, c.height - 1), surface_);
        frame->setPen(QPen(Qt::black, 1));
        frame->setBrush(Qt::white);
        edits_.emplace(c.name, EditBox{e, &c});
        break;
      }
    }
    if (item) {
      item->setParentItem(surface_);
      controls_.emplace(c.name, item);
    }
  }
  applyScale();
}

qreal Form::deviceScale() const { return scale_ * devicePixelRatioF(); }

Control* Form::control(std::string_view name) const {
  auto it = controls_.find(name);
  return it == controls_.end() ? nullptr : it->second;
}
Picture* Form::picture(std::string_view name) const { return dynamic_cast<Picture*>(control(name)); }
Label* Form::label(std::string_view name) const { return dynamic_cast<Label*>(control(name)); }
QLineEdit* Form::edit(std::string_view name) const {
  auto it = edits_.find(name);
  return it == edits_.end() ? nullptr : it->second.edit;
}

void Form::adopt(QGraphicsItem* item) { item->setParentItem(surface_); }

void Form::bind(const Handlers& handlers) {
  for (const ControlDesc& c : desc_.controls) {
    Control* item = control(c.name);
    if (!item) continue;
    if (c.onClick) item->onClick = handlers.at(c.onClick);
    if (c.onMouseMove) {
      item->onMouseMove = handlers.at(c.onMouseMove);
      item->setAcceptHoverEvents(true);
    }
  }
}

void Form::resizeEvent(QResizeEvent* event) {
  QGraphicsView::resizeEvent(event);
  applyScale();
}

void Form::applyScale() {
  const QSize size = viewport()->size();
  const qreal s = std::min(qreal(size.width()) / desc_.width, qreal(size.height()) / desc_.height);
  if (s <= 0) return;
  if (s != scale_) {
    scale_ = s;
    setTransform(QTransform::fromScale(s, s));
  }
  if (deviceScale() != deviceScale_) {
    deviceScale_ = deviceScale();
    for (Picture* p : pictures_) p->rescale();
    rescaled();
  }
  placeEdits();
}

void Form::placeEdits() {
  for (auto& [name, box] : edits_) {
    const ControlDesc& c = *box.desc;
    const QRect r = mapFromScene(QRectF(c.left + 1, c.top + 1, c.width - 2, c.height - 2)).boundingRect();
    box.edit->setGeometry(r.adjusted(0, 0, -1, -1));
    QFont f = MakeFont(c.font, desc_.font);
    f.setPixelSize(std::max(1, int(std::lround(c.font.height * scale_))));
    box.edit->setFont(f);
  }
}

bool Form::releasedOn(const QGraphicsItem& item, QPointF pos) const {
  const qreal pixel = 1 / scale_;
  return item.boundingRect().adjusted(-pixel, -pixel, pixel, pixel).contains(pos);
}

void Form::ShowModal(qreal scale) {
  const QSize size(int(std::lround(desc_.width * scale)), int(std::lround(desc_.height * scale)));
  QScreen* screen = QGuiApplication::primaryScreen();
  const QRect desk = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), size);
  setGeometry(QRect(desk.center() - QPoint(size.width() / 2, size.height() / 2), size));
  setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  modalLoop_ = &loop;
  show();
  raise();
  activateWindow();
  if (isVisible()) loop.exec(QEventLoop::DialogExec);
  modalLoop_ = nullptr;
}

void Form::hideEvent(QHideEvent* event) {
  QGraphicsView::hideEvent(event);
  if (modalLoop_) modalLoop_->quit();
}

QPixmap Form::render(Art art, qreal s) {
  using zaf::art::Picture;
  switch (art) {
    case Art::None: return {};
    case Art::PanelBackground: return zaf::art::picture(Picture::PanelBackground, s);
    case Art::NameBackground: return zaf::art::picture(Picture::NameBackground, s);
    case Art::SummaryBackground: return zaf::art::picture(Picture::SummaryBackground, s);
    case Art::OkButton: return zaf::art::picture(Picture::OkButton, s);
    case Art::ClockFace: return zaf::art::picture(Picture::ClockFace, s);
    case Art::SoundOn: return zaf::art::soundButton(1, s);
    case Art::Tile12: return zaf::art::tile(12, s);
    case Art::Tile20: return zaf::art::tile(20, s);
    case Art::Tile33: return zaf::art::tile(33, s);
    case Art::Tile34: return zaf::art::tile(34, s);
    case Art::Rules: {
      const QImage image = zaf::art::rulesPicture();
      QPixmap pm = s == 1 ? QPixmap::fromImage(image)
                          : QPixmap::fromImage(image.scaled((QSizeF(image.size()) * s).toSize(),
                                                            Qt::IgnoreAspectRatio,
                                                            Qt::SmoothTransformation));
      pm.setDevicePixelRatio(s);
      return pm;
    }
  }
  return {};
}

}  // namespace zaf::ui
