// Painting, hit areas and clicks of a window built from its form description.
#include "Form.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "ErrorBoxes.h"
#include "FrontEnd.h"

namespace zaf::ui {

namespace {

// Errors are raised with their source texts and shown in the player's language. A message
// whose first line ends in a code ("I/O error 32", "System Error.  Code: 5.") is found in the
// catalogue by the words before it; what follows the code (the system's own words) stays.
std::string TranslatedMessage(std::string_view message) {
  const std::string whole(message);
  if (const char* found = i18n::tr(whole.c_str()); found != whole.c_str()) return found;
  std::size_t end = std::min(message.find('\n'), message.size());
  std::size_t cut = end;
  if (cut > 0 && message[cut - 1] == '.') --cut;
  const std::size_t digits = cut;
  while (cut > 0 && message[cut - 1] >= '0' && message[cut - 1] <= '9') --cut;
  if (cut == digits || cut == 0 || message[cut - 1] != ' ') return whole;
  const std::string words(message.substr(0, cut - 1));
  const char* found = i18n::tr(words.c_str());
  if (found == words.c_str()) return whole;
  return found + std::string(message.substr(cut - 1));
}

}  // namespace

std::string ErrorText(std::string_view message) {
  std::string text = TranslatedMessage(message);
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

Form::Form(const FormDesc& desc, FrontEnd& frontEnd, ErrorBoxes& errors)
    : frontEnd_(frontEnd), errors_(errors), desc_(desc) {
  controls_.reserve(desc.controls.size());
  for (const ControlDesc& c : desc.controls) controls_.emplace_back(c);
  for (Control& c : controls_) {
    if (c.desc->kind != Kind::Edit) continue;
    // The box's text lies inside the one-pixel frame that the form paints.
    edit_ = &c;
    editPlace_ = {{c.rect.left + 1, c.rect.top + 1, c.rect.width - 2, c.rect.height - 2},
                  c.desc->font ? *c.desc->font : desc.font};
  }
}

Form::~Form() {
  if (surface_) surface_->formGone();
}

void Form::run(const std::function<void()>& handler) { Run(errors_, handler); }

void Run(ErrorBoxes& errors, const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    try {
      errors.report(ErrorText(e.what()));
    } catch (...) {
      // Nothing is left to report with; the program goes on.
    }
  } catch (...) {
    try {
      errors.report(ErrorText(i18n::N_("Unknown error")));
    } catch (...) {
    }
  }
}

// ---- state ----

void Form::invalidate(const Rect& r) {
  if (surface_) surface_->invalidate(r);
  changed();
}

// ---- what the window means to an assistive technology ----

AccessNode Form::describe() const {
  AccessNode window;
  window.id = kWindowNode;
  window.role = Role::Window;
  window.name = caption();
  window.rect = {0, 0, desc_.width, desc_.height};
  return window;
}

void Form::followAccessibility() {
  if (followed_) return;
  followed_ = true;
  told_ = describe();
}

void Form::changed() {
  if (!followed_ || comparing_) return;
  comparing_ = true;
  frontEnd_.post([this] { tellChanges(); });
}

void Form::tellChanges() {
  comparing_ = false;
  AccessNode now = describe();
  const AccessChanges changes = Compare(told_, now);
  told_ = std::move(now);
  if (!changes.empty() && surface_) surface_->accessChanged(changes);
}

void Form::announce(const std::string& text) {
  if (surface_ && !text.empty()) surface_->announce(text);
}

// A label whose width follows its text may reach to the form's right edge.
Rect Form::area(const Control& c) const {
  Rect r = c.rect;
  if (c.desc->autoSize) r.width = desc_.width - r.left;
  return r;
}

void Form::setText(Control& c, std::string text) {
  if (c.text == text) return;
  c.text = std::move(text);
  if (c.visible) invalidate(area(c));
  else changed();
}

void Form::setVisible(Control& c, bool visible) {
  if (c.visible == visible) return;
  c.visible = visible;
  invalidate(area(c));
}

void Form::setPicture(Control& c, Picture picture) {
  if (c.picture == picture) return;
  c.picture = picture;
  if (c.visible) invalidate(c.rect);
}

void Form::moveTo(Control& c, int left, int top) {
  if (c.rect.left == left && c.rect.top == top) return;
  if (c.visible) invalidate(area(c));
  c.rect.left = left;
  c.rect.top = top;
  if (c.visible) invalidate(area(c));
}

void Form::showModal(std::function<void()> then) {
  onClosed_ = std::move(then);
  shown_ = true;
  changed();
  if (!surface_) frontEnd_.makeWindow(*this, WindowRole::Small);
  if (surface_) surface_->showModal(SmallWindow(desc_.width, desc_.height, frontEnd_.mainClient(), frontEnd_.desk()));
}

void Form::close() {
  if (!shown_) return;
  shown_ = false;
  changed();
  if (surface_) surface_->hideModal();
  auto then = std::move(onClosed_);
  onClosed_ = nullptr;
  if (then) run(then);
}

// ---- the edit box ----

const std::string& Form::editText() const {
  static const std::string kNone;
  return edit_ ? edit_->text : kNone;
}

void Form::focusEdit() {
  if (edit_ && surface_) surface_->showEdit(AllSelected(edit_->text));
}

NameBox Form::edited(const NameEdit& edit) {
  if (edit_) edit_->text = edit.box.text;
  changed();
  if (edit.refused != Refusal::None && surface_) surface_->tellRefusal(i18n::tr(RefusalText(edit.refused)));
  return edit.box;
}

NameBox Form::editTyped(const NameBox& now, std::string_view typed) { return edited(TypeIntoName(now, typed)); }

NameBox Form::editPasted(const NameBox& now, std::string_view pasted) { return edited(PasteIntoName(now, pasted)); }

NameBox Form::editDeleted(const NameBox& now, bool forward) { return edited({DeleteFromName(now, forward)}); }

bool Form::editChanged(std::string_view text) {
  if (!edit_ || !IsName(text)) return false;
  edit_->text = std::string(text);
  changed();
  return true;
}

// ---- painting ----

void Form::paint(Painter& painter, const Rect& r) const {
  const Rect form{0, 0, desc_.width, desc_.height};
  if (!r.intersects(form)) return;
  painter.fillRect(r, desc_.color);
  for (const Control& c : controls_)
    if (c.desc->kind != Kind::Panel && c.visible && area(c).intersects(r)) paintControl(painter, c);
  paintItems(painter, r);
  // Panels are windows of their own in the design: they lie above everything made later.
  for (const Control& c : controls_)
    if (c.desc->kind == Kind::Panel && c.visible && c.rect.intersects(r)) paintControl(painter, c);
}

void Form::paintControl(Painter& painter, const Control& c) const {
  const ControlDesc& d = *c.desc;
  const FontDesc& font = d.font ? *d.font : desc_.font;
  switch (d.kind) {
    case Kind::Picture:
      if (c.picture.art != Art::None) painter.drawPicture(c.picture, c.rect, d.whiteTransparent);
      break;
    case Kind::Label: {
      Rect r = c.rect;
      if (d.autoSize) r.width = painter.textWidth(c.text, font);
      if (d.opaque) painter.fillRect(r, d.background);
      if (!c.text.empty()) painter.drawText(r, c.text, font, d.align);
      break;
    }
    case Kind::Panel: {
      // A raised bevel one pixel wide: light above and left, shadow below and right.
      const Rect& r = c.rect;
      painter.fillRect(r, d.background);
      painter.fillRect({r.left, r.top, r.width, 1}, {255, 255, 255});
      painter.fillRect({r.left, r.top, 1, r.height}, {255, 255, 255});
      painter.fillRect({r.left, r.bottom() - 1, r.width, 1}, {128, 128, 128});
      painter.fillRect({r.right() - 1, r.top, 1, r.height}, {128, 128, 128});
      // The caption is centred in height as well.
      const int lift = (r.height - font.height) / 2;
      painter.drawText({r.left, r.top + lift, r.width, r.height - lift}, c.text, font, Align::Center);
      break;
    }
    case Kind::Edit: {
      // A flat box: a one-pixel frame around white; the front end's edit lies inside it.
      const Rect& r = c.rect;
      painter.fillRect(r, {0, 0, 0});
      painter.fillRect({r.left + 1, r.top + 1, r.width - 2, r.height - 2}, {255, 255, 255});
      break;
    }
  }
}

// ---- the mouse ----

Form::Target Form::targetAt(Point p) const {
  if (p.x < 0 || p.y < 0 || p.x >= desc_.width || p.y >= desc_.height) return {};
  for (std::size_t i = controls_.size(); i-- > 0;) {
    const Control& c = controls_[i];
    if (c.desc->kind == Kind::Panel && c.visible && c.rect.contains(p.x, p.y)) return {&c, -1};
  }
  if (const int item = itemAt(p); item >= 0) return {nullptr, item};
  for (std::size_t i = controls_.size(); i-- > 0;) {
    const Control& c = controls_[i];
    if (c.desc->kind == Kind::Panel || !c.visible || !c.rect.contains(p.x, p.y)) continue;
    if (c.onClick || c.onMouseMove) return {&c, -1};
  }
  return {};
}

void Form::mouseDown(Point p, bool doubleClick) {
  // The second press of a double click makes no click of its own.
  pressed_ = doubleClick ? Target{} : targetAt(p);
}

void Form::mouseUp(Point p) {
  const Target pressed = pressed_;
  pressed_ = {};
  if (!pressed || targetAt(p) != pressed) return;
  if (pressed.item >= 0) {
    run([&] { itemClick(pressed.item); });
  } else if (pressed.control->onClick) {
    // The handler may change the control; call a copy.
    const auto handler = pressed.control->onClick;
    run(handler);
  }
}

void Form::mouseMove(Point p) {
  pointerMoved();
  const Target t = targetAt(p);
  if (t.control && t.control->onMouseMove) {
    const auto handler = t.control->onMouseMove;
    run(handler);
  }
}

bool Form::handAt(Point p) const {
  const Target t = targetAt(p);
  return t.control && t.control->desc->hand;
}

const char* Form::tooltipAt(Point p) const {
  const Target t = targetAt(p);
  return t.control && t.control->desc->tooltip ? i18n::tr(t.control->desc->tooltip) : nullptr;
}

}  // namespace zaf::ui
