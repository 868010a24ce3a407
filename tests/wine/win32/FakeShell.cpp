// A stand-in for the Windows shell: a "Progman" window, a child, and in it an icon-view list
// view holding the fixture's icons, in a process of its own as the real desktop is.
//   fake_shell.exe READY_EVENT [autoarrange]
#define NOMINMAX
#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <string>

#include "ShellFixture.h"

namespace {

HWND listView = nullptr;

LRESULT CALLBACK progmanProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == zaf::wine::kQueryPosition) {
    POINT p{};
    ::SendMessageA(listView, LVM_GETITEMPOSITION, wParam, reinterpret_cast<LPARAM>(&p));
    return static_cast<LRESULT>(static_cast<DWORD>((p.x & 0xFFFF) | ((p.y & 0xFFFF) << 16)));
  }
  if (msg == WM_DESTROY) {
    ::PostQuitMessage(0);
    return 0;
  }
  return ::DefWindowProcA(window, msg, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  if (__argc < 2) return 2;
  const bool autoArrange = __argc > 2 && std::strcmp(__argv[2], "autoarrange") == 0;

  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
  ::InitCommonControlsEx(&controls);

  WNDCLASSA progman{};
  progman.lpfnWndProc = progmanProc;
  progman.hInstance = instance;
  progman.lpszClassName = "Progman";
  WNDCLASSA defView{};
  defView.lpfnWndProc = ::DefWindowProcA;
  defView.hInstance = instance;
  defView.lpszClassName = "SHELLDLL_DefView";
  if (!::RegisterClassA(&progman) || !::RegisterClassA(&defView)) return 3;

  HWND desktop = ::CreateWindowExA(0, "Progman", "Program Manager", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                                   nullptr, instance, nullptr);
  HWND child = ::CreateWindowExA(0, "SHELLDLL_DefView", "", WS_CHILD | WS_VISIBLE, 0, 0, 800, 600, desktop, nullptr,
                                 instance, nullptr);
  const DWORD style = WS_CHILD | WS_VISIBLE | LVS_ICON | (autoArrange ? LVS_AUTOARRANGE : 0);
  listView = ::CreateWindowExA(0, WC_LISTVIEWA, "FolderView", style, 0, 0, 800, 600, child, nullptr, instance, nullptr);
  if (desktop == nullptr || child == nullptr || listView == nullptr) return 4;
  // Wine's list view arranges every icon at its first paint: paint first, then place them.
  ::UpdateWindow(desktop);

  int index = 0;
  for (const auto& icon : zaf::wine::FixtureIcons()) {
    std::string caption = icon.caption;
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = index;
    item.pszText = caption.data();
    ::SendMessageA(listView, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    ::SendMessageA(listView, LVM_SETITEMPOSITION, static_cast<WPARAM>(index), MAKELPARAM(icon.x, icon.y));
    ++index;
  }

  // Let every paint that the insertions caused happen before anyone looks at the icons.
  ::UpdateWindow(listView);
  MSG pending;
  while (::PeekMessageA(&pending, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&pending);

  HANDLE ready = ::OpenEventA(EVENT_MODIFY_STATE, FALSE, __argv[1]);
  if (ready == nullptr) return 5;
  ::SetEvent(ready);
  ::CloseHandle(ready);

  MSG msg;
  while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  return 0;
}
