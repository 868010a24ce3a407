// The game's windows as Qt accessibility interfaces: a window over its form's description,
// the description's nodes as children without widgets of their own (the board a table of
// cells), the name box as the real edit control, and a notification that speaks what the
// window layer announces.
#include "Access.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <unordered_set>

#include "FormWindow.h"
#include "MainWindow.h"

namespace zaf::ui::qt {
namespace {

QString Text(const std::string& s) { return QString::fromStdString(s); }

QAccessible::Role QtRole(Role role) {
  switch (role) {
    case Role::Window: return QAccessible::Window;
    case Role::Button: case Role::Toggle: return QAccessible::Button;
    case Role::Text: return QAccessible::StaticText;
    case Role::Heading: return QAccessible::Heading;
    case Role::Grid: return QAccessible::Table;
    case Role::Cell: return QAccessible::Cell;
    case Role::EditBox: return QAccessible::EditableText;
    case Role::Document: return QAccessible::Document;
  }
  return QAccessible::NoRole;
}

// The window itself. Its model is made when a reader first reads it, not when Qt merely
// resolves the window for an event nobody listens to.
class WindowAccess final : public QAccessibleWidget {
 public:
  explicit WindowAccess(FormWindow* window)
      : QAccessibleWidget(window, window->parentWidget() ? QAccessible::Dialog : QAccessible::Window) {}

  int childCount() const override {
    FormAccess* m = model();
    return m ? m->childCount(kWindowNode) : 0;
  }
  QAccessibleInterface* child(int index) const override {
    FormAccess* m = model();
    return m ? m->childOf(kWindowNode, index) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    FormAccess* m = model();
    return m ? m->indexOfChild(kWindowNode, child) : -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    FormAccess* m = model();
    return m ? m->childAt(kWindowNode, {x, y}) : nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    FormAccess* m = model();
    if (!m) return nullptr;
    const int focused = m->focused();
    return focused >= 0 ? m->interfaceOf(focused) : nullptr;
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name)
      if (FormAccess* m = model())
        if (const AccessNode* n = m->node(kWindowNode)) return Text(n->name);
    return QAccessibleWidget::text(t);
  }

 private:
  FormAccess* model() const {
    // While QWidget's destructor runs, the window is a FormWindow no more and has no model.
    auto* window = dynamic_cast<FormWindow*>(widget());
    return window ? &window->access() : nullptr;
  }
};

// A node of the description: a button, a text, the help, the board and its cells, the
// announcements. It asks its window's model for everything, so it is valid for as long as
// its node is described.
class NodeAccess final : public QAccessibleInterface,
                         public QAccessibleActionInterface,
                         public QAccessibleTableInterface,
                         public QAccessibleTableCellInterface {
 public:
  NodeAccess(FormAccess& model, int id) : model_(model), id_(id) {}
  ~NodeAccess() override = default;

  int id() const { return id_; }

  bool isValid() const override { return node() != nullptr; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return model_.window().windowHandle(); }
  QAccessibleInterface* childAt(int x, int y) const override { return model_.childAt(id_, {x, y}); }
  QAccessibleInterface* parent() const override { return model_.interfaceOf(model_.parentOf(id_)); }
  QAccessibleInterface* child(int index) const override { return model_.childOf(id_, index); }
  int childCount() const override { return model_.childCount(id_); }
  int indexOfChild(const QAccessibleInterface* child) const override { return model_.indexOfChild(id_, child); }
  QString text(QAccessible::Text t) const override {
    const AccessNode* n = node();
    if (!n) return {};
    if (t == QAccessible::Name) return Text(n->name);
    if (t == QAccessible::Value) return Text(n->value);
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    const AccessNode* n = node();
    return n ? model_.onScreen(n->rect) : QRect();
  }
  QAccessible::Role role() const override {
    if (id_ == FormAccess::kNewsNode) return QAccessible::Notification;
    const AccessNode* n = node();
    return n ? QtRole(n->role) : QAccessible::NoRole;
  }
  QAccessible::State state() const override {
    QAccessible::State s;
    const AccessNode* n = node();
    if (!n) {
      s.invalid = true;
      return s;
    }
    if (n->role == Role::Toggle) {
      s.checkable = true;
      s.checked = n->checked;
    }
    if (n->role == Role::Text || n->role == Role::Heading || n->role == Role::Document) s.readOnly = true;
    // The cells take the keyboard's cursor, the small windows' OK button the keyboard.
    s.focusable = n->role == Role::Cell || n->focused;
    s.focused = n->focused && model_.active();
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    const AccessNode* n = node();
    if (!n) return nullptr;
    switch (type) {
      case QAccessible::ActionInterface:
        return n->activatable || n->role == Role::Cell ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
      case QAccessible::TableInterface:
        return n->role == Role::Grid ? static_cast<QAccessibleTableInterface*>(this) : nullptr;
      case QAccessible::TableCellInterface:
        return n->role == Role::Cell ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
      default: return nullptr;
    }
  }

  // QAccessibleActionInterface: a covered field or a button is pressed; a field also takes
  // the focus, which the keyboard's cursor follows.
  QStringList actionNames() const override {
    QStringList names;
    const AccessNode* n = node();
    if (n && n->activatable) names << pressAction();
    if (n && n->role == Role::Cell) names << setFocusAction();
    return names;
  }
  void doAction(const QString& action) override {
    if (action == pressAction()) model_.activate(id_);
    else if (action == setFocusAction()) model_.focus(id_);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

  // QAccessibleTableInterface: the board, rows and columns from 0. Nothing is selected.
  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override {
    const AccessNode* n = node();
    if (!n || row < 0 || column < 0 || row >= n->rows || column >= n->columns) return nullptr;
    const auto at = [&](const AccessNode& c) { return c.row == row + 1 && c.column == column + 1; };
    // The cells come row by row; should they not, they are looked for.
    const auto i = static_cast<std::size_t>(row * n->columns + column);
    if (i < n->children.size() && at(n->children[i])) return model_.interfaceOf(n->children[i].id);
    for (const AccessNode& c : n->children)
      if (at(c)) return model_.interfaceOf(c.id);
    return nullptr;
  }
  int selectedCellCount() const override { return 0; }
  QList<QAccessibleInterface*> selectedCells() const override { return {}; }
  QString columnDescription(int) const override { return {}; }
  QString rowDescription(int) const override { return {}; }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return 0; }
  int columnCount() const override {
    const AccessNode* n = node();
    return n ? n->columns : 0;
  }
  int rowCount() const override {
    const AccessNode* n = node();
    return n ? n->rows : 0;
  }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override { return {}; }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int) const override { return false; }
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent*) override {}

  // QAccessibleTableCellInterface: a field.
  bool isSelected() const override { return false; }
  QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override {
    const AccessNode* n = node();
    return n ? n->column - 1 : -1;
  }
  int rowIndex() const override {
    const AccessNode* n = node();
    return n ? n->row - 1 : -1;
  }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

 private:
  const AccessNode* node() const { return model_.node(id_); }

  FormAccess& model_;
  int id_;
};

// Qt asks every factory for each class of an object's hierarchy, most derived first.
// FormWindow has no meta-object of its own, so it is asked for as a QWidget.
QAccessibleInterface* Factory(const QString& className, QObject* object) {
  if (className != QLatin1String("QWidget")) return nullptr;
  auto* window = dynamic_cast<FormWindow*>(object);
  return window ? new WindowAccess(window) : nullptr;
}

void Flatten(const AccessNode& node, std::unordered_set<int>& ids) {
  ids.insert(node.id);
  for (const AccessNode& child : node.children) Flatten(child, ids);
}

}  // namespace

void InstallAccessibility() {
  static const bool installed = (QAccessible::installFactory(&Factory), true);
  (void)installed;
}

FormAccess::FormAccess(FormWindow& window) : window_(window) {
  Form& form = window.form();
  form.followAccessibility();
  description_ = form.describe();
  index();
  news_.id = kNewsNode;
  news_.role = Role::Text;
}

FormAccess::~FormAccess() {
  for (const auto& [id, made] : made_)
    if (QAccessible::accessibleInterface(made.id) == made.iface) QAccessible::deleteAccessibleInterface(made.id);
}

void FormAccess::index() {
  places_.clear();
  focused_ = -1;
  const auto walk = [this](const auto& self, const AccessNode& node, int parent, int at) -> void {
    places_[node.id] = {&node, parent, at};
    if (node.focused) focused_ = node.id;
    int i = 0;
    for (const AccessNode& child : node.children) self(self, child, node.id, i++);
  };
  walk(walk, description_, -1, 0);
}

const AccessNode* FormAccess::node(int id) const {
  if (id == kNewsNode) return hasNews_ ? &news_ : nullptr;
  const auto it = places_.find(id);
  return it == places_.end() ? nullptr : it->second.node;
}

int FormAccess::parentOf(int id) const {
  if (id == kNewsNode) return kWindowNode;
  const auto it = places_.find(id);
  return it == places_.end() ? -1 : it->second.parent;
}

int FormAccess::childCount(int id) const {
  const AccessNode* n = node(id);
  if (!n) return 0;
  return static_cast<int>(n->children.size()) + (id == kWindowNode && hasNews_ ? 1 : 0);
}

QAccessibleInterface* FormAccess::made(int id) const {
  const auto it = made_.find(id);
  return it == made_.end() ? nullptr : it->second.iface;
}

QAccessibleInterface* FormAccess::interfaceOf(int id) {
  if (id == kWindowNode) return QAccessible::queryAccessibleInterface(&window_);
  const AccessNode* n = node(id);
  if (!n) return nullptr;
  if (n->role == Role::EditBox) return window_.edit() ? QAccessible::queryAccessibleInterface(window_.edit()) : nullptr;
  if (QAccessibleInterface* iface = made(id)) return iface;
  auto* iface = new NodeAccess(*this, id);
  made_[id] = {iface, QAccessible::registerAccessibleInterface(iface)};
  return iface;
}

QAccessibleInterface* FormAccess::childOf(int id, int index) {
  const AccessNode* n = node(id);
  if (!n || index < 0) return nullptr;
  const auto i = static_cast<std::size_t>(index);
  if (i < n->children.size()) return interfaceOf(n->children[i].id);
  if (id == kWindowNode && hasNews_ && i == n->children.size()) return interfaceOf(kNewsNode);
  return nullptr;
}

int FormAccess::indexOfChild(int id, const QAccessibleInterface* child) const {
  const AccessNode* n = node(id);
  if (!n || !child) return -1;
  if (const auto* known = dynamic_cast<const NodeAccess*>(child)) {
    if (known->id() == kNewsNode) return id == kWindowNode && hasNews_ ? static_cast<int>(n->children.size()) : -1;
    const auto it = places_.find(known->id());
    return it != places_.end() && it->second.parent == id && made(known->id()) == child ? it->second.index : -1;
  }
  // The edit box is the real edit control.
  for (std::size_t i = 0; i < n->children.size(); ++i)
    if (n->children[i].role == Role::EditBox && window_.edit() &&
        QAccessible::queryAccessibleInterface(window_.edit()) == child)
      return static_cast<int>(i);
  return -1;
}

QAccessibleInterface* FormAccess::childAt(int id, QPoint screen) {
  const AccessNode* n = node(id);
  if (!n) return nullptr;
  // The last child lies on top.
  for (auto it = n->children.rbegin(); it != n->children.rend(); ++it)
    if (onScreen(it->rect).contains(screen)) return interfaceOf(it->id);
  return nullptr;
}

QRect FormAccess::onScreen(const Rect& r) const {
  const PixelRect p = window_.fit().edges(r);
  return {window_.mapToGlobal(QPoint(p.left, p.top)), QSize(p.width(), p.height())};
}

bool FormAccess::active() const { return window_.isVisible() && !blocked(); }

bool FormAccess::blocked() const {
  const QWidget* modal = QApplication::activeModalWidget();
  return modal && modal != &window_;
}

void FormAccess::activate(int id) {
  if (!blocked()) window_.form().activate(id);
}

void FormAccess::focus(int id) {
  const AccessNode* n = node(id);
  if (blocked() || !n || n->role != Role::Cell) return;
  if (auto* main = dynamic_cast<MainWindow*>(&window_.form())) main->focusField(n->column, n->row);
}

void FormAccess::raise(int id, QAccessible::Event type) {
  if (QAccessibleInterface* iface = interfaceOf(id)) {
    QAccessibleEvent event(iface, type);
    QAccessible::updateAccessibility(&event);
  }
}

void FormAccess::tellFocus(int id) {
  const AccessNode* n = node(id);
  // The edit control tells of its own focus.
  if (!n || n->role == Role::EditBox || !active()) return;
  raise(id, QAccessible::Focus);
}

void FormAccess::changed(const AccessChanges& changes) {
  AccessNode now = window_.form().describe();
  std::unordered_set<int> staying;
  if (changes.structure) {
    Flatten(now, staying);
    // What goes is told gone while the reader may still ask it where it was; what never
    // had an interface was never seen.
    for (const auto& [id, place] : places_)
      if (!staying.contains(id) && staying.contains(place.parent) && made(id)) raise(id, QAccessible::ObjectDestroyed);
  }
  // The old description stays while its places are compared with the new one's.
  const AccessNode told = std::exchange(description_, std::move(now));
  auto before = std::move(places_);
  index();

  if (changes.structure) {
    for (auto it = made_.begin(); it != made_.end();) {
      if (it->first == kNewsNode || places_.contains(it->first)) {
        ++it;
        continue;
      }
      if (QAccessible::accessibleInterface(it->second.id) == it->second.iface)
        QAccessible::deleteAccessibleInterface(it->second.id);
      it = made_.erase(it);
    }
    for (const auto& [id, place] : places_)
      if (!before.contains(id) && before.contains(place.parent) && (place.parent == kWindowNode || made(place.parent)))
        raise(id, QAccessible::ObjectCreated);
  }

  for (int id : changes.changed) {
    const auto it = before.find(id);
    const AccessNode* after = node(id);
    if (it == before.end() || !after) continue;
    const AccessNode& old = *it->second.node;
    if (after->role == Role::EditBox) {
      // The edit control tells of its text itself; its name is its accessible name.
      if (old.name != after->name && window_.edit()) window_.edit()->setAccessibleName(Text(after->name));
      continue;
    }
    if (id != kWindowNode && !made(id)) continue;
    if (old.name != after->name) raise(id, QAccessible::NameChanged);
    if (old.checked != after->checked) {
      QAccessible::State checked;
      checked.checked = true;
      QAccessibleStateChangeEvent event(interfaceOf(id), checked);
      QAccessible::updateAccessibility(&event);
    }
  }
  if (changes.focus >= 0) tellFocus(changes.focus);
}

void FormAccess::announce(const std::string& text) {
  news_.name = text;
  if (!hasNews_) {
    hasNews_ = true;
    raise(kNewsNode, QAccessible::ObjectCreated);
  }
  raise(kNewsNode, QAccessible::NameChanged);
  // Qt 6.4 carries no announcement to AT-SPI; a notification that shows is spoken.
  raise(kNewsNode, QAccessible::ObjectShow);
}

void FormAccess::activated() {
  // After Qt has told of the window's activation, the reader's focus goes to the node that
  // has the window's: the cursor's field, or the summary's OK button.
  QTimer::singleShot(0, &window_, [window = &window_] {
    if (FormAccess* access = window->accessModel(); access && access->focused_ >= 0) access->tellFocus(access->focused_);
  });
}

}  // namespace zaf::ui::qt
