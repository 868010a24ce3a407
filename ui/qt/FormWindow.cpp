// A form on the screen: scaled painting, the mouse and keys in form points and key names,
// tooltips, the hand cursor, and the edit box laid over its place on the form.
#include "FormWindow.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QTimer>
#include <QToolTip>
#include <QValidator>
#include <algorithm>
#include <cmath>

#include "NameRule.h"
#include "QtPainter.h"

namespace zaf::ui::qt {
namespace {

// What the name box takes is the window layer's rule; a refused edit leaves the box as it was.
class NameValidator final : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override {
    const auto kept = NameBoxText(input.toStdString());
    if (!kept) return Invalid;
    input = QString::fromStdString(*kept);
    pos = std::min(pos, static_cast<int>(input.size()));
    return Acceptable;
  }
};

QRect ToQt(const PixelRect& r) { return QRect(r.left, r.top, r.width(), r.height()); }

bool KeyOf(const QKeyEvent* event, Key& key) {
  const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  const bool ctrl = mods == Qt::ControlModifier;
  switch (event->key()) {
    case Qt::Key_Return: case Qt::Key_Enter: key = Key::Enter; return true;
    case Qt::Key_Escape: key = Key::Escape; return true;
    case Qt::Key_Space: key = Key::Space; return true;
    case Qt::Key_Left: key = Key::Left; return true;
    case Qt::Key_Right: key = Key::Right; return true;
    case Qt::Key_Up: key = Key::Up; return true;
    case Qt::Key_Down: key = Key::Down; return true;
    case Qt::Key_F1: key = Key::F1; return true;
    case Qt::Key_F2: key = Key::F2; return true;
    case Qt::Key_F11: key = Key::F11; return true;
    case Qt::Key_M: key = Key::M; return mods == Qt::NoModifier;
    case Qt::Key_N: key = Key::CtrlN; return ctrl;
    case Qt::Key_Q: key = Key::CtrlQ; return ctrl;
    default: return false;
  }
}

}  // namespace

FormWindow::FormWindow(Form& form, QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags), form_(form) {
  setWindowTitle(QString::fromUtf8(form.caption()));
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
    edit_->setText(QString::fromUtf8(control.text));
    edit_->setValidator(new NameValidator(edit_));
    // A flat box: the one-pixel frame is the form's, the edit sits inside it.
    edit_->setFrame(false);
    QPalette p = edit_->palette();
    p.setColor(QPalette::Base, Qt::white);
    const Rgb t = control.desc->font ? control.desc->font->color : form.desc().font.color;
    p.setColor(QPalette::Text, QColor(t.r, t.g, t.b));
    edit_->setPalette(p);
    edit_->installEventFilter(this);
  }
  applyFit();
}

void FormWindow::invalidate(const Rect& area) { update(ToQt(fit_.covering(area))); }

void FormWindow::applyFit() {
  const FormDesc& d = form_.desc();
  if (width() <= 0 || height() <= 0) return;
  fit_ = Fit::Of(width(), height(), d.width, d.height);
  if (edit_) {
    const Rect& r = editControl_->rect;
    edit_->setGeometry(ToQt(fit_.edges({r.left + 1, r.top + 1, r.width - 2, r.height - 2})));
    QFont f = FontOf(editControl_->desc->font ? *editControl_->desc->font : d.font);
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(f.pixelSize() * fit_.scale))));
    edit_->setFont(f);
  }
  update();
}

void FormWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  applyFit();
}

void FormWindow::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  const Rgb c = form_.desc().color;
  // The margins a screen of another shape leaves beside the form.
  p.fillRect(event->rect(), QColor(c.r, c.g, c.b));
  p.setRenderHints(QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
  p.translate(fit_.offsetX, fit_.offsetY);
  p.scale(fit_.scale, fit_.scale);
  const QRect dirty = event->rect();
  const FormDesc& d = form_.desc();
  p.setClipRect(QRectF(0, 0, d.width, d.height), Qt::IntersectClip);
  QtPainter painter(p, fit_.scale * devicePixelRatioF(), look_);
  form_.paint(painter, fit_.formArea({dirty.left(), dirty.top(), dirty.right() + 1, dirty.bottom() + 1}));
  if (!painted_) {
    painted_ = true;
    if (onFirstPaint) QTimer::singleShot(0, this, [this] { onFirstPaint(); });
  }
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

// Qt sends a held key as pairs of auto-repeated presses and releases; only the real release
// lets it go.
bool FormWindow::key(QKeyEvent* event, bool down) {
  Key k;
  if (!KeyOf(event, k)) return false;
  if (!down && event->isAutoRepeat()) return true;
  if (onKey) onKey(k, down, event->isAutoRepeat());
  return true;
}

void FormWindow::keyPressEvent(QKeyEvent* event) {
  if (!key(event, true)) QWidget::keyPressEvent(event);
}

void FormWindow::keyReleaseEvent(QKeyEvent* event) {
  if (!key(event, false)) QWidget::keyReleaseEvent(event);
}

// The edit box keeps what it types and its editing keys (Space, the arrows, letters) and
// gives the window the keys that close it; a paste brings the first line of what was copied.
bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::KeyPress && keyEvent->matches(QKeySequence::Paste)) {
      const QByteArray pasted = QGuiApplication::clipboard()->text().toUtf8();
      edit_->insert(QString::fromUtf8(FirstLine(std::string_view(pasted.constData(), std::size_t(pasted.size())))));
      return true;
    }
    Key k;
    if (KeyOf(keyEvent, k) && (k == Key::Enter || k == Key::Escape || k == Key::F11))
      return key(keyEvent, event->type() == QEvent::KeyPress);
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
