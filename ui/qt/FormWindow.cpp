// A form on the screen: scaled painting, the mouse and keys in form pixels, tooltips, the
// hand cursor, and the edit box laid over its place on the form.
#include "FormWindow.h"

#include <QCloseEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QTimer>
#include <QToolTip>
#include <QValidator>
#include <algorithm>
#include <cmath>

#include "Cp1250.h"
#include "QtPainter.h"

namespace zaf::ui::qt {
namespace {

// The high-score file stores names in Windows-1250: a character it cannot hold is refused
// at the keyboard rather than lost or changed later.
class Cp1250Validator final : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    for (char32_t c : input.toStdU32String())
      if (!zaf::IsCp1250(c)) return Invalid;
    return Acceptable;
  }
};

}  // namespace

FormWindow::FormWindow(Form& form, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), form_(form) {
  setWindowTitle(QString::fromUtf8(form.desc().caption));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  const Rgb c = form.desc().color;
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(c.r, c.g, c.b));
  setPalette(palette);
  for (const Control& control : form.controls()) {
    if (control.desc->kind != Kind::Edit) continue;
    edit_ = new QLineEdit(this);
    editControl_ = &control;
    edit_->setObjectName(QString::fromLatin1(control.desc->name));
    if (control.desc->maxLength > 0) edit_->setMaxLength(control.desc->maxLength);
    edit_->setText(QString::fromUtf8(control.text));
    edit_->setValidator(new Cp1250Validator(edit_));
    // A flat box: the one-pixel frame is the form's, the edit sits inside it.
    edit_->setFrame(false);
    QPalette p = edit_->palette();
    p.setColor(QPalette::Base, Qt::white);
    const Rgb t = control.desc->font ? control.desc->font->color : form.desc().font.color;
    p.setColor(QPalette::Text, QColor(t.r, t.g, t.b));
    edit_->setPalette(p);
    edit_->installEventFilter(this);
  }
  applyScale();
}

QRect FormWindow::toWindow(const Rect& r) const {
  const qreal x0 = std::floor(offset_.x() + r.left * scale_), y0 = std::floor(offset_.y() + r.top * scale_);
  const qreal x1 = std::ceil(offset_.x() + r.right() * scale_), y1 = std::ceil(offset_.y() + r.bottom() * scale_);
  return QRect(int(x0), int(y0), int(x1 - x0), int(y1 - y0));
}

Point FormWindow::toForm(QPointF pos) const {
  return {(std::floor(pos.x()) + 0.5 - offset_.x()) / scale_, (std::floor(pos.y()) + 0.5 - offset_.y()) / scale_};
}

void FormWindow::applyScale() {
  const FormDesc& d = form_.desc();
  const qreal s = std::min(qreal(width()) / d.width, qreal(height()) / d.height);
  if (s <= 0) return;
  scale_ = s;
  offset_ = QPointF((width() - d.width * s) / 2, (height() - d.height * s) / 2);
  if (edit_) {
    const Rect& r = editControl_->rect;
    edit_->setGeometry(toWindow({r.left + 1, r.top + 1, r.width - 2, r.height - 2}).adjusted(0, 0, -1, -1));
    QFont f = FontOf(editControl_->desc->font ? *editControl_->desc->font : d.font);
    f.setPixelSize(std::max(1, int(std::lround(f.pixelSize() * s))));
    edit_->setFont(f);
  }
  update();
}

void FormWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  applyScale();
}

void FormWindow::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  const Rgb c = form_.desc().color;
  // The margins a screen of another shape leaves beside the form.
  p.fillRect(event->rect(), QColor(c.r, c.g, c.b));
  p.setRenderHints(QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
  p.translate(offset_);
  p.scale(scale_, scale_);
  const QRectF dirty = QRectF(event->rect()).translated(-offset_);
  const Rect area{int(std::floor(dirty.left() / scale_)) - 1, int(std::floor(dirty.top() / scale_)) - 1,
                  int(std::ceil(dirty.width() / scale_)) + 3, int(std::ceil(dirty.height() / scale_)) + 3};
  const FormDesc& d = form_.desc();
  p.setClipRect(QRectF(0, 0, d.width, d.height), Qt::IntersectClip);
  QtPainter painter(p, deviceScale(), look_);
  form_.paint(painter, area);
  if (!painted_) {
    painted_ = true;
    if (onFirstPaint) QTimer::singleShot(0, this, [this] { onFirstPaint(); });
  }
}

void FormWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shown_) return;
  shown_ = true;
  if (onFirstShow) onFirstShow();
}

void FormWindow::closeEvent(QCloseEvent* event) {
  if (onClose) onClose();
  event->accept();
}

void FormWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) form_.mouseDown(toForm(event->position()));
}

// The second press of a double click: taken, but it makes no second click.
void FormWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) form_.mouseDown(toForm(event->position()), true);
}

void FormWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) form_.mouseUp(toForm(event->position()));
}

void FormWindow::mouseMoveEvent(QMouseEvent* event) {
  const Point p = toForm(event->position());
  form_.mouseMove(p);
  const bool hand = form_.handAt(p);
  if (hand != hand_) {
    hand_ = hand;
    setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
  }
}

bool FormWindow::keyOf(int qtKey, Key& key) {
  switch (qtKey) {
    case Qt::Key_Return: case Qt::Key_Enter: key = Key::Enter; return true;
    case Qt::Key_Escape: key = Key::Escape; return true;
    case Qt::Key_Space: key = Key::Space; return true;
    default: return false;
  }
}

void FormWindow::keyPressEvent(QKeyEvent* event) {
  Key key;
  if (keyOf(event->key(), key)) form_.keyPress(key);
  else if (event->key() == Qt::Key_F11 && onToggleFullScreen) onToggleFullScreen();
  else QWidget::keyPressEvent(event);
}

// The edit box keeps every key but those that close its window.
bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && event->type() == QEvent::KeyPress) {
    Key key;
    if (keyOf(static_cast<QKeyEvent*>(event)->key(), key) && key != Key::Space) {
      form_.keyPress(key);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

bool FormWindow::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    if (const char* tip = form_.tooltipAt(toForm(help->pos()))) QToolTip::showText(help->globalPos(), QString::fromUtf8(tip), this);
    else QToolTip::hideText();
    return true;
  }
  return QWidget::event(event);
}

}  // namespace zaf::ui::qt
