// A stand-in for the Windows shell: a "Progman" window, a view, and in it an icon-view list
// view holding the fixture's icons, in a process of its own as the real desktop is. With
// "workerw" the view lies in a top-level WorkerW instead, beside an empty one, as Windows
// keeps it while a wallpaper slideshow or a live wallpaper runs.
//   fake_shell.exe READY_EVENT [autoarrange] [workerw]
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
  if (msg == zaf::wine::kQueryListView) return reinterpret_cast<LRESULT>(listView);
  if (msg == WM_DESTROY) {
    ::PostQuitMessage(0);
    return 0;
  }
  return ::DefWindowProcA(window, msg, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  if (__argc < 2) return 2;
  bool autoArrange = false, inWorkerW = false;
  for (int i = 2; i < __argc; ++i) {
    autoArrange = autoArrange || std::strcmp(__argv[i], "autoarrange") == 0;
    inWorkerW = inWorkerW || std::strcmp(__argv[i], "workerw") == 0;
  }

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
  WNDCLASSA worker{};
  worker.lpfnWndProc = ::DefWindowProcA;
  worker.hInstance = instance;
  worker.lpszClassName = "WorkerW";
  if (!::RegisterClassA(&progman) || !::RegisterClassA(&defView) || !::RegisterClassA(&worker)) return 3;

  const auto topLevel = [&](const char* className, const char* title) {
    return ::CreateWindowExA(0, className, title, WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr, instance,
                             nullptr);
  };
  HWND desktop = topLevel("Progman", "Program Manager");
  HWND host = desktop;
  if (inWorkerW) {
    // Made after the view's, the empty WorkerW lies in front of it: a search meets it first.
    host = topLevel("WorkerW", "");
    if (topLevel("WorkerW", "") == nullptr) return 4;
  }
  HWND view = ::CreateWindowExA(0, "SHELLDLL_DefView", "", WS_CHILD | WS_VISIBLE, 0, 0, 800, 600, host, nullptr,
                                instance, nullptr);
  const DWORD style = WS_CHILD | WS_VISIBLE | LVS_ICON | (autoArrange ? LVS_AUTOARRANGE : 0);
  listView = ::CreateWindowExA(0, WC_LISTVIEWA, "FolderView", style, 0, 0, 800, 600, view, nullptr, instance, nullptr);
  if (desktop == nullptr || host == nullptr || view == nullptr || listView == nullptr) return 4;
  // Wine's list view arranges every icon at its first paint: paint first, then place them.
  ::UpdateWindow(host);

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
