// A form on the screen: scaled painting, the mouse and keys in form points and key names,
// tooltips, the hand cursor, and the edit box laid over its place on the form, which edits
// by the name rule.
#include "FormWindow.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <malloc.h>

#include "Access.h"
#include "NameRule.h"
#include "QtPainter.h"

namespace zaf::ui::qt {
namespace {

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
  if (const EditPlace* place = form.editPlace()) {
    edit_ = new QLineEdit(this);
    edit_->setText(QString::fromStdString(form.editText()));
    // A flat box: the one-pixel frame is the form's, the edit sits inside it.
    edit_->setFrame(false);
    QPalette p = edit_->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, QColor(place->font.color.r, place->font.color.g, place->font.color.b));
    edit_->setPalette(p);
    edit_->installEventFilter(this);
    // A reader finds the box by its label, which the description gives.
    for (const AccessNode& node : form.describe().children)
      if (node.role == Role::EditBox) edit_->setAccessibleName(QString::fromStdString(node.name));
    // The box's own editing (deleting, cutting, undoing, a drop) and a reader's editing of
    // its text may only leave a name. What the form's own edits put in is already its text.
    QObject::connect(edit_, &QLineEdit::textChanged, this, [this](const QString& text) {
      const std::string now = text.toStdString();
      if (now == form_.editText() || form_.editChanged(now)) return;
      const int at = edit_->cursorPosition();
      setBox({form_.editText(), at, at});
    });
  }
  form.attach(this);
  applyFit();
}

FormWindow::~FormWindow() {
  // The reader's interfaces of the nodes go first: they read the model.
  access_.reset();
  if (formAlive()) form_.attach(nullptr);
}

FormAccess& FormWindow::access() {
  if (!access_) access_ = std::make_unique<FormAccess>(*this);
  return *access_;
}

void FormWindow::accessChanged(const AccessChanges& changes) {
  if (access_) access_->changed(changes);
}

void FormWindow::announce(const std::string& text) {
  if (access_) access_->announce(text);
}

void FormWindow::invalidate(const Rect& area) {
  if (isVisible()) update(ToQt(fit_.covering(area)));
}

void FormWindow::showModal(const PixelRect& client) {
  setGeometry(ToQt(client));
  show();
  raise();
  activateWindow();
  // A game has ended: what its clicks and repaints freed goes back to the system, or the
  // allocator keeps it scattered and the program grows a little with every game.
  ::malloc_trim(0);
}

void FormWindow::hideModal() { hide(); }

void FormWindow::showEdit(const NameBox& box) {
  if (!edit_) return;
  setBox(box);
  edit_->setFocus();
}

// A tip under the box, as a box with a length limit tells of a key it refused.
void FormWindow::tellRefusal(const std::string& text) {
  if (!edit_) return;
  QToolTip::showText(edit_->mapToGlobal(QPoint(0, edit_->height())), QString::fromStdString(text), edit_);
}

NameBox FormWindow::box() const {
  const int cursor = edit_->cursorPosition();
  if (!edit_->hasSelectedText()) return {form_.editText(), cursor, cursor};
  return {form_.editText(), edit_->selectionStart(), edit_->selectionEnd()};
}

void FormWindow::setBox(const NameBox& b) {
  const QString text = QString::fromStdString(b.text);
  if (edit_->text() != text) edit_->setText(text);
  const int length = static_cast<int>(text.size());
  const int start = std::clamp(b.start, 0, length), end = std::clamp(b.end, 0, length);
  if (start == end) edit_->setCursorPosition(start);
  else edit_->setSelection(start, end - start);
}

void FormWindow::applyFit() {
  if (width() <= 0 || height() <= 0) return;
  const FormDesc& d = form_.desc();
  fit_ = Fit::Of(width(), height(), d.width, d.height);
  if (const EditPlace* place = form_.editPlace()) {
    edit_->setGeometry(ToQt(fit_.edges(place->inside)));
    QFont f = FontOf(place->font);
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
  QtPainter painter(p, fit_.scale * devicePixelRatioF());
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

// The edit box's keys: the ones it hands on go to the window; what is typed or pasted goes
// through the name rule; its own editing keys (Backspace, the arrows, cut, undo) stay its own.
bool FormWindow::editKey(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    setBox(form_.editPasted(box(), QGuiApplication::clipboard()->text().toStdString()));
    return true;
  }
  Key k;
  if (KeyOf(event, k) && NameBoxHandsOn(k)) return key(event, true);
  const QString text = event->text();
  const bool command = (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) != 0;
  if (command || text.isEmpty() || text.front() < QChar(0x20) || text.front() == QChar(0x7F)) return false;
  setBox(form_.editTyped(box(), text.toStdString()));
  return true;
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_) {
    switch (event->type()) {
      case QEvent::KeyPress:
        if (editKey(static_cast<QKeyEvent*>(event))) return true;
        break;
      case QEvent::KeyRelease: {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        Key k;
        if (KeyOf(keyEvent, k) && NameBoxHandsOn(k)) return key(keyEvent, false);
        break;
      }
      case QEvent::InputMethod: {
        // What an input method commits is typed; its composing is left to the box.
        auto* input = static_cast<QInputMethodEvent*>(event);
        if (!input->commitString().isEmpty()) {
          setBox(form_.editTyped(box(), input->commitString().toStdString()));
          input->setCommitString(QString());
        }
        break;
      }
      default: break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

bool FormWindow::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate && access_) access_->activated();
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    if (const char* tip = form_.tooltipAt(toForm(help->pos()))) QToolTip::showText(help->globalPos(), QString::fromUtf8(tip), this);
    else QToolTip::hideText();
    return true;
  }
  return QWidget::event(event);
}

}  // namespace zaf::ui::qt
