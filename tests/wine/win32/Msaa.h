// A screen reader's side of MSAA for the tests: a window's objects, their children, names,
// roles and states, the object an event names, and the tree written out as a reader walks it.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <oleacc.h>
#include <wrl/client.h>

#include <functional>
#include <string>
#include <vector>

namespace zaf::wine {

using Microsoft::WRL::ComPtr;

// An object and the child of it that is meant: CHILDID_SELF for the object itself, else a
// simple element that has no object of its own.
struct Acc {
  ComPtr<IAccessible> object;
  LONG child = CHILDID_SELF;
  explicit operator bool() const { return object != nullptr; }
};

inline VARIANT ChildId(LONG child) {
  VARIANT v;
  ::VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = child;
  return v;
}

inline Acc Client(HWND window) {
  Acc acc;
  ::AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                               reinterpret_cast<void**>(acc.object.GetAddressOf()));
  return acc;
}

// What a variant that AccessibleChildren, accNavigate or accHitTest gave stands for.
inline Acc FromVariant(const Acc& parent, VARIANT& v) {
  Acc acc;
  if (v.vt == VT_DISPATCH && v.pdispVal != nullptr) {
    v.pdispVal->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(acc.object.GetAddressOf()));
  } else if (v.vt == VT_I4) {
    acc.object = parent.object;
    acc.child = v.lVal;
  }
  ::VariantClear(&v);
  return acc;
}

inline std::vector<Acc> Children(const Acc& acc) {
  std::vector<Acc> out;
  if (!acc || acc.child != CHILDID_SELF) return out;
  LONG count = 0;
  if (FAILED(acc.object->get_accChildCount(&count)) || count <= 0) return out;
  std::vector<VARIANT> got(static_cast<std::size_t>(count));
  LONG obtained = 0;
  if (FAILED(::AccessibleChildren(acc.object.Get(), 0, count, got.data(), &obtained))) return out;
  for (LONG i = 0; i < obtained; ++i) out.push_back(FromVariant(acc, got[static_cast<std::size_t>(i)]));
  return out;
}

inline std::wstring Take(BSTR text) {
  std::wstring out = text != nullptr ? std::wstring(text, ::SysStringLen(text)) : std::wstring();
  ::SysFreeString(text);
  return out;
}

inline std::wstring Name(const Acc& acc) {
  BSTR text = nullptr;
  acc.object->get_accName(ChildId(acc.child), &text);
  return Take(text);
}

inline std::wstring Value(const Acc& acc) {
  BSTR text = nullptr;
  acc.object->get_accValue(ChildId(acc.child), &text);
  return Take(text);
}

inline std::wstring DefaultAction(const Acc& acc) {
  BSTR text = nullptr;
  acc.object->get_accDefaultAction(ChildId(acc.child), &text);
  return Take(text);
}

inline LONG Role(const Acc& acc) {
  VARIANT v;
  ::VariantInit(&v);
  if (FAILED(acc.object->get_accRole(ChildId(acc.child), &v)) || v.vt != VT_I4) return -1;
  return v.lVal;
}

inline LONG State(const Acc& acc) {
  VARIANT v;
  ::VariantInit(&v);
  if (FAILED(acc.object->get_accState(ChildId(acc.child), &v)) || v.vt != VT_I4) return -1;
  return v.lVal;
}

inline HRESULT Act(const Acc& acc) { return acc.object->accDoDefaultAction(ChildId(acc.child)); }

// The first object below acc, depth first, that has that role and whose name starts with
// name; an empty Acc when there is none.
inline Acc Find(const Acc& acc, LONG role, const std::wstring& name) {
  for (const Acc& child : Children(acc)) {
    if (Role(child) == role && Name(child).rfind(name, 0) == 0) return child;
    if (Acc found = Find(child, role, name)) return found;
  }
  return {};
}

// The object an event names, as a reader gets it.
inline Acc FromEvent(HWND window, LONG object, LONG child) {
  Acc acc;
  VARIANT v;
  ::VariantInit(&v);
  IAccessible* raw = nullptr;
  if (FAILED(::AccessibleObjectFromEvent(window, static_cast<DWORD>(object), static_cast<DWORD>(child), &raw, &v)))
    return acc;
  acc.object.Attach(raw);
  acc.child = v.vt == VT_I4 ? v.lVal : CHILDID_SELF;
  return acc;
}

// A role's name as a test's message shows it.
inline std::string RoleName(LONG role) {
  switch (role) {
    case ROLE_SYSTEM_CLIENT: return "client";
    case ROLE_SYSTEM_DIALOG: return "dialog";
    case ROLE_SYSTEM_PUSHBUTTON: return "button";
    case ROLE_SYSTEM_CHECKBUTTON: return "check button";
    case ROLE_SYSTEM_STATICTEXT: return "text";
    case ROLE_SYSTEM_TABLE: return "table";
    case ROLE_SYSTEM_CELL: return "cell";
    case ROLE_SYSTEM_TEXT: return "editable text";
    case ROLE_SYSTEM_DOCUMENT: return "document";
    case ROLE_SYSTEM_ALERT: return "alert";
    default: return "role " + std::to_string(role);
  }
}

inline std::string Narrow(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), size, nullptr, nullptr);
  return out;
}

// COM for the calling thread, as long as it lives.
class ComThread {
 public:
  ComThread() { ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
  ~ComThread() { ::CoUninitialize(); }
  ComThread(const ComThread&) = delete;
  ComThread& operator=(const ComThread&) = delete;
};

// The events raised while it lives, by windows of one process (0: any), delivered to this
// thread as it pumps its messages: what a reader listens to.
struct WinEvent {
  DWORD event;
  HWND window;
  LONG object, child;
};
class EventLog {
 public:
  explicit EventLog(DWORD process = 0) {
    current_ = this;
    hook_ = ::SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, &EventLog::Heard, process, 0,
                              WINEVENT_OUTOFCONTEXT);
  }
  ~EventLog() {
    if (hook_ != nullptr) ::UnhookWinEvent(hook_);
    current_ = nullptr;
  }
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  bool hooked() const { return hook_ != nullptr; }
  std::vector<WinEvent> events;
  // Runs for each event as it comes, after it is kept.
  std::function<void(const WinEvent&)> onEvent;

 private:
  static void CALLBACK Heard(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
    if (current_ == nullptr) return;
    current_->events.push_back({event, window, object, child});
    if (current_->onEvent) current_->onEvent(current_->events.back());
  }
  static inline EventLog* current_ = nullptr;
  HWINEVENTHOOK hook_ = nullptr;
};

}  // namespace zaf::wine
