// IAccessible over a form's description. Every node is an object of its own that finds its
// node again by id at each call, so that a reader's object follows the node through every
// change, and answers CO_E_OBJNOTCONNECTED once the node or the window has gone. The name
// box is the real EDIT's own object under the prompt's name.
#include "Accessible.h"

#include <ole2.h>
#include <oleacc.h>

#include <deque>
#include <unordered_map>
#include <utility>

#include "Catalogue.h"
#include "FormWindow.h"
#include "NameRule.h"
#include "Text.h"

namespace zaf::ui::win32 {
namespace {

// The ids of what the window said, after every id a description uses.
constexpr int kSaidNode = 1 << 20;
// How many of the last things said stay readable, so that a reader that asks late for an
// alert still finds its own text rather than a newer one.
constexpr std::size_t kSaidKept = 4;

template <class F>
F Proc(HMODULE module, const char* name) {
  // Through the generic function type, which the compiler lets stand for any other.
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(::GetProcAddress(module, name)));
}

// COM, BSTRs and oleacc, loaded by the first request of a reader: a game played without one
// never maps them.
struct Com {
  decltype(&::LresultFromObject) lresultFromObject = nullptr;
  decltype(&::CreateStdAccessibleObject) createStdAccessibleObject = nullptr;
  decltype(&::SysAllocStringLen) sysAllocStringLen = nullptr;
  bool ready = false;

  // Loaded, and COM started on the calling thread (the windows' thread): the objects live in
  // its apartment and are called through its message loop.
  static const Com& get() {
    static const Com com = [] {
      Com c;
      HMODULE ole32 = ::LoadLibraryW(L"ole32.dll");
      HMODULE oleaut32 = ::LoadLibraryW(L"oleaut32.dll");
      HMODULE oleacc = ::LoadLibraryW(L"oleacc.dll");
      if (ole32 == nullptr || oleaut32 == nullptr || oleacc == nullptr) return c;
      const auto initialize = Proc<decltype(&::CoInitializeEx)>(ole32, "CoInitializeEx");
      c.lresultFromObject = Proc<decltype(&::LresultFromObject)>(oleacc, "LresultFromObject");
      c.createStdAccessibleObject = Proc<decltype(&::CreateStdAccessibleObject)>(oleacc, "CreateStdAccessibleObject");
      c.sysAllocStringLen = Proc<decltype(&::SysAllocStringLen)>(oleaut32, "SysAllocStringLen");
      if (initialize == nullptr || c.lresultFromObject == nullptr || c.createStdAccessibleObject == nullptr ||
          c.sysAllocStringLen == nullptr)
        return c;
      // Already started (S_FALSE) or started otherwise (RPC_E_CHANGED_MODE) serves as well.
      initialize(nullptr, COINIT_APARTMENTTHREADED);
      c.ready = true;
      return c;
    }();
    return com;
  }
};

BSTR Bstr(const std::string& utf8) {
  const std::wstring wide = Wide(utf8);
  return Com::get().sysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

// A text out, or S_FALSE and nothing for an empty one.
HRESULT Text(const std::string& utf8, BSTR* out) {
  if (out == nullptr) return E_INVALIDARG;
  *out = nullptr;
  if (utf8.empty()) return S_FALSE;
  *out = Bstr(utf8);
  return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

// Nothing a call throws crosses into the caller's process.
template <class F>
HRESULT Safely(F body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

bool IsSaid(const AccessNode& node) { return node.id >= kSaidNode; }

LONG RoleOf(const AccessNode& node, bool dialog) {
  if (IsSaid(node)) return ROLE_SYSTEM_ALERT;
  switch (node.role) {
    case Role::Window: return dialog ? ROLE_SYSTEM_DIALOG : ROLE_SYSTEM_CLIENT;
    case Role::Button: return ROLE_SYSTEM_PUSHBUTTON;
    case Role::Toggle: return ROLE_SYSTEM_CHECKBUTTON;
    case Role::Text: return ROLE_SYSTEM_STATICTEXT;
    // MSAA has no heading; its words still read.
    case Role::Heading: return ROLE_SYSTEM_STATICTEXT;
    case Role::Grid: return ROLE_SYSTEM_TABLE;
    case Role::Cell: return ROLE_SYSTEM_CELL;
    case Role::EditBox: return ROLE_SYSTEM_TEXT;
    case Role::Document: return ROLE_SYSTEM_DOCUMENT;
  }
  return ROLE_SYSTEM_STATICTEXT;
}

// What a reader calls a node's default action.
const char* ActionOf(const AccessNode& node) {
  if (!node.activatable) return nullptr;
  // TRANSLATORS: a screen reader's name for what activating a covered field does.
  if (node.role == Role::Cell) return i18n::tr("Felfordítás");
  // TRANSLATORS: a screen reader's name for what activating a button does.
  return i18n::tr("Megnyomás");
}

const AccessNode* FocusedIn(const AccessNode& node) {
  if (node.focused) return &node;
  for (const AccessNode& child : node.children)
    if (const AccessNode* found = FocusedIn(child)) return found;
  return nullptr;
}

// A node of the tree, where it stands: its parent (nullptr for the window) and its place
// among the parent's children, from 0.
struct Entry {
  const AccessNode* node;
  const AccessNode* parent;
  int place;
};

// What the events last told of a node.
struct Seen {
  std::string name;
  bool checked = false, activatable = false;
};

}  // namespace

// What every object of one window shares: the window while it lives, and the description
// with what was said, read again only after something changed.
struct AccessTree {
  FormWindow* window = nullptr;  // nullptr once it has gone
  std::deque<std::pair<int, std::string>> said;  // id, text: the last things said
  int nextSaid = kSaidNode;
  std::unordered_map<int, Seen> told;

  const AccessNode& root() {
    if (!fresh_) {
      root_ = window->form().describe();
      for (const auto& [id, text] : said) {
        AccessNode alert;
        alert.id = id;
        alert.role = Role::Text;
        alert.name = text;
        root_.children.push_back(std::move(alert));
      }
      entries_.clear();
      index(root_, nullptr, 0);
      fresh_ = true;
    }
    return root_;
  }
  const Entry* find(int id) {
    root();
    const auto it = entries_.find(id);
    return it != entries_.end() ? &it->second : nullptr;
  }
  void stale() { fresh_ = false; }
  bool dialog() const { return ::GetWindow(window->handle(), GW_OWNER) != nullptr; }

 private:
  void index(const AccessNode& node, const AccessNode* parent, int place) {
    entries_.emplace(node.id, Entry{&node, parent, place});
    int i = 0;
    for (const AccessNode& child : node.children) index(child, &node, i++);
  }

  AccessNode root_;
  bool fresh_ = false;
  std::unordered_map<int, Entry> entries_;
};

namespace {

IDispatch* ObjectOf(const std::shared_ptr<AccessTree>& tree, const AccessNode& node);

// COM's interfaces have no virtual destructor: an object is deleted only by its own Release,
// as its own final type.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// What every object of the tree answers alike: COM's reference count and interfaces, and
// IDispatch left to the interface's own methods, as readers call them.
template <class Self>
class ComObject : public IAccessible, public IOleWindow {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible))
      *out = static_cast<IAccessible*>(this);
    else if (iid == __uuidof(IOleWindow))
      *out = static_cast<IOleWindow*>(this);
    else {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&refs_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = ::InterlockedDecrement(&refs_);
    if (left == 0) delete static_cast<Self*>(this);
    return static_cast<ULONG>(left);
  }

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

 protected:
  ComObject() = default;
  ~ComObject() = default;

 private:
  LONG refs_ = 1;
};

// The object of one node of the description.
class NodeObject final : public ComObject<NodeObject> {
 public:
  NodeObject(std::shared_ptr<AccessTree> tree, int id) : tree_(std::move(tree)), id_(id) {}
  ~NodeObject() = default;
  NodeObject(const NodeObject&) = delete;
  NodeObject& operator=(const NodeObject&) = delete;

  // IOleWindow: the window the node lies on.
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* out) override {
    if (out == nullptr) return E_POINTER;
    if (tree_->window == nullptr) return CO_E_OBJNOTCONNECTED;
    *out = tree_->window->handle();
    return S_OK;
  }

  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** out) override {
    return Safely([&]() -> HRESULT {
      if (out == nullptr) return E_POINTER;
      *out = nullptr;
      const Entry* me = self();
      if (me == nullptr) return CO_E_OBJNOTCONNECTED;
      if (me->parent != nullptr) {
        *out = ObjectOf(tree_, *me->parent);
        return S_OK;
      }
      // The window's client area: its parent is the window itself, as the system sees it.
      return Com::get().createStdAccessibleObject(tree_->window->handle(), OBJID_WINDOW, __uuidof(IDispatch),
                                                  reinterpret_cast<void**>(out));
    });
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* out) override {
    return Safely([&]() -> HRESULT {
      if (out == nullptr) return E_POINTER;
      const Entry* me = self();
      if (me == nullptr) return CO_E_OBJNOTCONNECTED;
      *out = static_cast<LONG>(me->node->children.size());
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    return Safely([&]() -> HRESULT {
      if (out == nullptr) return E_POINTER;
      *out = nullptr;
      const Entry* e = nullptr;
      if (const HRESULT hr = target(child, e); hr != S_OK) return hr;
      if (e->node->id == id_) return E_INVALIDARG;
      *out = ObjectOf(tree_, *e->node);
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
    return read(child, [&](const Entry& e) { return Text(e.node->name, out); });
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override {
    return read(child, [&](const Entry& e) -> HRESULT {
      if (e.node->role != Role::EditBox) {
        if (out != nullptr) *out = nullptr;
        return DISP_E_MEMBERNOTFOUND;
      }
      const HRESULT hr = Text(e.node->value, out);
      if (hr != S_FALSE) return hr;
      *out = Bstr("");  // an empty box has a value all the same
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override {
    return read(child, [&](const Entry&) { return Text("", out); });
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override {
    return read(child, [&](const Entry& e) -> HRESULT {
      if (out == nullptr) return E_POINTER;
      out->vt = VT_I4;
      out->lVal = RoleOf(*e.node, tree_->dialog());
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override {
    return read(child, [&](const Entry& e) -> HRESULT {
      if (out == nullptr) return E_POINTER;
      out->vt = VT_I4;
      out->lVal = stateOf(*e.node);
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* out) override {
    return read(child, [&](const Entry&) { return Text("", out); });
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, LONG* topic) override {
    if (file != nullptr) *file = nullptr;
    if (topic != nullptr) *topic = 0;
    return DISP_E_MEMBERNOTFOUND;
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* out) override {
    return read(child, [&](const Entry&) { return Text("", out); });
  }
  // Where the keyboard is, while the window has it: the form's focused node.
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override {
    return Safely([&]() -> HRESULT {
      if (out == nullptr) return E_POINTER;
      out->vt = VT_EMPTY;
      const Entry* me = self();
      if (me == nullptr) return CO_E_OBJNOTCONNECTED;
      if (!hasKeyboard()) return S_FALSE;
      if (const AccessNode* focused = FocusedIn(*me->node)) return place(*focused, out);
      if (me->parent != nullptr) return S_FALSE;
      out->vt = VT_I4;
      out->lVal = CHILDID_SELF;
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override {
    if (out == nullptr) return E_POINTER;
    out->vt = VT_EMPTY;
    return tree_->window == nullptr ? CO_E_OBJNOTCONNECTED : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override {
    return read(child, [&](const Entry& e) {
      const char* action = ActionOf(*e.node);
      return Text(action != nullptr ? action : "", out);
    });
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG, VARIANT child) override {
    return read(child, [](const Entry&) { return DISP_E_MEMBERNOTFOUND; });
  }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
    return read(child, [&](const Entry& e) -> HRESULT {
      if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) return E_POINTER;
      HWND hwnd = tree_->window->handle();
      const PixelRect p = tree_->window->fit().edges(e.node->rect);
      POINT corner{p.left, p.top};
      ::ClientToScreen(hwnd, &corner);
      *left = corner.x;
      *top = corner.y;
      *width = p.width();
      *height = p.height();
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* out) override {
    return read(start, [&](const Entry& e) -> HRESULT {
      if (out == nullptr) return E_POINTER;
      out->vt = VT_EMPTY;
      const AccessNode* to = nullptr;
      const auto& siblings = e.parent != nullptr ? e.parent->children : e.node->children;
      switch (direction) {
        case NAVDIR_FIRSTCHILD:
        case NAVDIR_LASTCHILD:
          if (e.node->id != id_) return E_INVALIDARG;
          if (!e.node->children.empty())
            to = direction == NAVDIR_FIRSTCHILD ? &e.node->children.front() : &e.node->children.back();
          break;
        case NAVDIR_NEXT:
          if (e.parent != nullptr && e.place + 1 < static_cast<int>(siblings.size()))
            to = &siblings[static_cast<std::size_t>(e.place + 1)];
          break;
        case NAVDIR_PREVIOUS:
          if (e.parent != nullptr && e.place > 0) to = &siblings[static_cast<std::size_t>(e.place - 1)];
          break;
        case NAVDIR_UP:
        case NAVDIR_DOWN:
        case NAVDIR_LEFT:
        case NAVDIR_RIGHT:
          to = neighbour(e, direction);
          break;
        default: return E_INVALIDARG;
      }
      if (to == nullptr) return S_FALSE;
      return place(*to, out);
    });
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* out) override {
    return Safely([&]() -> HRESULT {
      if (out == nullptr) return E_POINTER;
      out->vt = VT_EMPTY;
      const Entry* me = self();
      if (me == nullptr) return CO_E_OBJNOTCONNECTED;
      HWND hwnd = tree_->window->handle();
      POINT at{x, y};
      ::ScreenToClient(hwnd, &at);
      RECT client{};
      ::GetClientRect(hwnd, &client);
      if (!::PtInRect(&client, at)) return S_FALSE;
      const Point p = tree_->window->fit().toForm(at.x, at.y);
      const AccessNode* hit = me->node;
      if (!hit->rect.contains(p.x, p.y)) return S_FALSE;
      // The deepest node there; of overlapping ones the last, which is drawn over the others.
      for (bool deeper = true; deeper;) {
        deeper = false;
        for (auto child = hit->children.rbegin(); child != hit->children.rend(); ++child) {
          if (!child->rect.contains(p.x, p.y)) continue;
          hit = &*child;
          deeper = true;
          break;
        }
      }
      return place(*hit, out);
    });
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    return read(child, [&](const Entry& e) -> HRESULT {
      if (!e.node->activatable) return DISP_E_MEMBERNOTFOUND;
      // A window that takes no input now (under a small one, or hidden) takes no action
      // either, as it takes no click.
      HWND hwnd = tree_->window->handle();
      if (!::IsWindowEnabled(hwnd) || !::IsWindowVisible(hwnd)) return E_FAIL;
      const int id = e.node->id;
      tree_->stale();
      const bool done = tree_->window->form().activate(id);
      tree_->stale();
      return done ? S_OK : DISP_E_MEMBERNOTFOUND;
    });
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return DISP_E_MEMBERNOTFOUND; }
  // The name box takes a value as a paste over its whole text, by the name rule.
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return read(child, [&](const Entry& e) -> HRESULT {
      if (e.node->role != Role::EditBox) return DISP_E_MEMBERNOTFOUND;
      tree_->window->replaceEditText(Utf8(value != nullptr ? std::wstring_view(value) : std::wstring_view()));
      tree_->stale();
      return S_OK;
    });
  }

 private:
  const Entry* self() const { return tree_->window != nullptr ? tree_->find(id_) : nullptr; }

  // The node a child id names from this object: itself, a child by its place from 1, or any
  // node by the id its events give it.
  HRESULT target(const VARIANT& child, const Entry*& out) const {
    const Entry* me = self();
    if (me == nullptr) return CO_E_OBJNOTCONNECTED;
    if (child.vt != VT_I4) return E_INVALIDARG;
    const LONG id = child.lVal;
    if (id == CHILDID_SELF) {
      out = me;
      return S_OK;
    }
    if (id > 0) {
      if (static_cast<std::size_t>(id) > me->node->children.size()) return E_INVALIDARG;
      out = tree_->find(me->node->children[static_cast<std::size_t>(id - 1)].id);
    } else {
      out = tree_->find(static_cast<int>(-(id + 1)));
    }
    return out != nullptr ? S_OK : E_INVALIDARG;
  }

  template <class F>
  HRESULT read(const VARIANT& child, F body) {
    return Safely([&]() -> HRESULT {
      const Entry* e = nullptr;
      if (const HRESULT hr = target(child, e); hr != S_OK) return hr;
      return body(*e);
    });
  }

  // A node found from this one: itself as CHILDID_SELF, any other as its own object.
  HRESULT place(const AccessNode& node, VARIANT* out) const {
    if (node.id == id_) {
      out->vt = VT_I4;
      out->lVal = CHILDID_SELF;
    } else {
      out->vt = VT_DISPATCH;
      out->pdispVal = ObjectOf(tree_, node);
    }
    return S_OK;
  }

  bool hasKeyboard() const {
    HWND focus = ::GetFocus();
    return focus != nullptr && (focus == tree_->window->handle() || focus == tree_->window->edit());
  }

  LONG stateOf(const AccessNode& node) const {
    HWND hwnd = tree_->window->handle();
    LONG state = 0;
    if (!::IsWindowVisible(hwnd)) state |= STATE_SYSTEM_INVISIBLE;
    switch (node.role) {
      case Role::Text:
      case Role::Heading: state |= STATE_SYSTEM_READONLY; break;
      case Role::Cell:
      case Role::EditBox: state |= STATE_SYSTEM_FOCUSABLE; break;
      case Role::Toggle:
        if (node.checked) state |= STATE_SYSTEM_CHECKED;
        break;
      case Role::Window: state |= STATE_SYSTEM_FOCUSABLE; break;
      default: break;
    }
    if (node.focused) {
      state |= STATE_SYSTEM_FOCUSABLE;
      if (hasKeyboard()) state |= STATE_SYSTEM_FOCUSED;
    }
    if (node.role == Role::Window && hasKeyboard() && FocusedIn(node) == nullptr) state |= STATE_SYSTEM_FOCUSED;
    if ((node.activatable || node.role == Role::Window) && !::IsWindowEnabled(hwnd)) state |= STATE_SYSTEM_UNAVAILABLE;
    return state;
  }

  // The cell beside a cell on the grid, in a direction; nullptr at the grid's edge or for
  // any other node.
  static const AccessNode* neighbour(const Entry& e, LONG direction) {
    if (e.node->role != Role::Cell || e.parent == nullptr || e.parent->role != Role::Grid) return nullptr;
    const int rows = e.parent->rows, columns = e.parent->columns;
    int row = e.node->row, column = e.node->column;
    switch (direction) {
      case NAVDIR_UP: --row; break;
      case NAVDIR_DOWN: ++row; break;
      case NAVDIR_LEFT: --column; break;
      default: ++column; break;
    }
    if (row < 1 || row > rows || column < 1 || column > columns) return nullptr;
    for (const AccessNode& cell : e.parent->children)
      if (cell.row == row && cell.column == column) return &cell;
    return nullptr;
  }

  std::shared_ptr<AccessTree> tree_;
  int id_;
};

// The name box: the real EDIT's own object, which reads and edits the text as Windows does,
// named by the prompt and standing in the window's tree; what is put in goes by the name
// rule as a paste does.
class EditObject final : public ComObject<EditObject> {
 public:
  EditObject(std::shared_ptr<AccessTree> tree, int id, IAccessible* inner)
      : tree_(std::move(tree)), id_(id), inner_(inner) {}
  ~EditObject() { inner_->Release(); }
  EditObject(const EditObject&) = delete;
  EditObject& operator=(const EditObject&) = delete;

  HRESULT STDMETHODCALLTYPE GetWindow(HWND* out) override {
    if (out == nullptr) return E_POINTER;
    if (!alive()) return CO_E_OBJNOTCONNECTED;
    *out = tree_->window->edit();
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** out) override {
    return Safely([&]() -> HRESULT {
      if (out == nullptr) return E_POINTER;
      *out = nullptr;
      const Entry* me = alive() ? tree_->find(id_) : nullptr;
      if (me == nullptr || me->parent == nullptr) return CO_E_OBJNOTCONNECTED;
      *out = ObjectOf(tree_, *me->parent);
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
    if (child.vt == VT_I4 && child.lVal == CHILDID_SELF)
      return Safely([&]() -> HRESULT {
        const Entry* me = alive() ? tree_->find(id_) : nullptr;
        if (me == nullptr) return CO_E_OBJNOTCONNECTED;
        return Text(me->node->name, out);
      });
    return forward(&IAccessible::get_accName, child, out);
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    if (child.vt != VT_I4 || child.lVal != CHILDID_SELF) return E_INVALIDARG;
    return Safely([&]() -> HRESULT {
      if (!alive()) return CO_E_OBJNOTCONNECTED;
      tree_->window->replaceEditText(Utf8(value != nullptr ? std::wstring_view(value) : std::wstring_view()));
      tree_->stale();
      return S_OK;
    });
  }

  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* out) override { return forward(&IAccessible::get_accChildCount, out); }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    return forward(&IAccessible::get_accChild, child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override {
    return forward(&IAccessible::get_accValue, child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override {
    return forward(&IAccessible::get_accDescription, child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override {
    return forward(&IAccessible::get_accRole, child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override {
    return forward(&IAccessible::get_accState, child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* out) override {
    return forward(&IAccessible::get_accHelp, child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    return forward(&IAccessible::get_accHelpTopic, file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* out) override {
    return forward(&IAccessible::get_accKeyboardShortcut, child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override { return forward(&IAccessible::get_accFocus, out); }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override {
    return forward(&IAccessible::get_accSelection, out);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override {
    return forward(&IAccessible::get_accDefaultAction, child, out);
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
    return forward(&IAccessible::accSelect, flags, child);
  }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
    return forward(&IAccessible::accLocation, left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* out) override {
    return forward(&IAccessible::accNavigate, direction, start, out);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* out) override {
    return forward(&IAccessible::accHitTest, x, y, out);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    return forward(&IAccessible::accDoDefaultAction, child);
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
    return forward(&IAccessible::put_accName, child, name);
  }

 private:
  bool alive() const { return tree_->window != nullptr && tree_->window->edit() != nullptr; }

  template <class... Args, class... Given>
  HRESULT forward(HRESULT (STDMETHODCALLTYPE IAccessible::*method)(Args...), Given&&... given) {
    if (!alive()) return CO_E_OBJNOTCONNECTED;
    return (inner_->*method)(std::forward<Given>(given)...);
  }

  std::shared_ptr<AccessTree> tree_;
  int id_;
  IAccessible* inner_;
};

#pragma GCC diagnostic pop

// The object of a node; the name box's is the real EDIT's where the window has one.
IDispatch* ObjectOf(const std::shared_ptr<AccessTree>& tree, const AccessNode& node) {
  if (node.role == Role::EditBox && tree->window->edit() != nullptr) {
    IAccessible* inner = nullptr;
    if (SUCCEEDED(Com::get().createStdAccessibleObject(tree->window->edit(), OBJID_CLIENT, __uuidof(IAccessible),
                                                       reinterpret_cast<void**>(&inner))) &&
        inner != nullptr)
      return new EditObject(tree, node.id, inner);
  }
  return new NodeObject(tree, node.id);
}

// The name box's node, or nullptr.
const AccessNode* EditNode(const AccessNode& node) {
  if (node.role == Role::EditBox) return &node;
  for (const AccessNode& child : node.children)
    if (const AccessNode* found = EditNode(child)) return found;
  return nullptr;
}

}  // namespace

AccessibleWindow::AccessibleWindow(FormWindow& window) : tree_(std::make_shared<AccessTree>()) {
  tree_->window = &window;
}

AccessibleWindow::~AccessibleWindow() { gone(); }

void AccessibleWindow::gone() {
  tree_->window = nullptr;
  tree_->told.clear();
}

void AccessibleWindow::stale() {
  if (tree_->window != nullptr) tree_->stale();
}

std::optional<LRESULT> AccessibleWindow::answer(WPARAM wParam, LPARAM lParam, bool edit) {
  if (tree_->window == nullptr || static_cast<LONG>(lParam) != OBJID_CLIENT) return std::nullopt;
  const Com& com = Com::get();
  if (!com.ready) return std::nullopt;
  const AccessNode* node = nullptr;
  if (edit) {
    node = EditNode(tree_->root());
    if (node == nullptr) return std::nullopt;
  } else {
    node = &tree_->root();
  }
  IDispatch* object = ObjectOf(tree_, *node);
  const LRESULT result = com.lresultFromObject(__uuidof(IAccessible), wParam, object);
  // The result holds a reference of its own until the reader takes the object.
  object->Release();
  return result;
}

void AccessibleWindow::changed(const AccessChanges& changes) {
  FormWindow* window = tree_->window;
  if (window == nullptr || window->handle() == nullptr) return;
  HWND hwnd = window->handle();
  tree_->stale();
  if (changes.structure) ::NotifyWinEvent(EVENT_OBJECT_REORDER, hwnd, OBJID_CLIENT, CHILDID_SELF);
  for (int id : changes.changed) {
    const Entry* e = tree_->find(id);
    // The name box speaks for itself: Windows tells of its text as it changes.
    if (e == nullptr || e->node->role == Role::EditBox) continue;
    const AccessNode& node = *e->node;
    Seen now{node.name, node.checked, node.activatable};
    const auto was = tree_->told.find(id);
    const bool known = was != tree_->told.end();
    const LONG child = EventChild(id);
    if (!known || was->second.name != now.name) ::NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, hwnd, OBJID_CLIENT, child);
    if (!known || was->second.checked != now.checked || was->second.activatable != now.activatable)
      ::NotifyWinEvent(EVENT_OBJECT_STATECHANGE, hwnd, OBJID_CLIENT, child);
    tree_->told[id] = std::move(now);
  }
  if (changes.focus >= 0 && ::GetFocus() == hwnd) {
    const Entry* e = tree_->find(changes.focus);
    if (e != nullptr && e->node->role != Role::EditBox)
      ::NotifyWinEvent(EVENT_OBJECT_FOCUS, hwnd, OBJID_CLIENT, EventChild(changes.focus));
  }
}

void AccessibleWindow::focused() {
  FormWindow* window = tree_->window;
  if (window == nullptr || window->handle() == nullptr || !window->form().followed()) return;
  if (::GetFocus() != window->handle()) return;
  const AccessNode* focused = FocusedIn(tree_->root());
  if (focused != nullptr && focused->role != Role::EditBox)
    ::NotifyWinEvent(EVENT_OBJECT_FOCUS, window->handle(), OBJID_CLIENT, EventChild(focused->id));
}

// MSAA has no announcement of its own. An alert object whose name is the text, raised with
// EVENT_SYSTEM_ALERT, is what NVDA speaks for it and what Narrator hears as UI Automation's
// system alert; each text is a node of its own, so that the reader that asks after the
// next text was said still reads the one its event named.
void AccessibleWindow::announce(const std::string& text) {
  FormWindow* window = tree_->window;
  if (window == nullptr) return;
  const int id = tree_->nextSaid++;
  tree_->said.emplace_back(id, text);
  if (tree_->said.size() > kSaidKept) tree_->said.pop_front();
  tree_->stale();
  HWND hwnd = window->handle();
  if (hwnd == nullptr) return;
  ::NotifyWinEvent(EVENT_OBJECT_REORDER, hwnd, OBJID_CLIENT, CHILDID_SELF);
  ::NotifyWinEvent(EVENT_SYSTEM_ALERT, hwnd, OBJID_CLIENT, EventChild(id));
}

}  // namespace zaf::ui::win32
