// Program entry on Windows: the command line, the three windows in their order, the message
// loop. The system's close command and the end of the session end the game as its exit
// button does (Win32FrontEnd).
#include "Win32.h"

#include <shellapi.h>

#include <exception>
#include <string>
#include <string_view>
#include <cwchar>
#include <vector>

#include "Catalogue.h"
#include "Desktop.h"
#include "FileSystem.h"
#include "Options.h"
#include "Program.h"
#include "Text.h"
#include "Win32FrontEnd.h"

namespace {

using zaf::ui::win32::Utf8;
using zaf::ui::win32::Wide;

// --help and --version from a program without a console of its own: a standard stream that
// was handed over (a file, a pipe) gets the text in UTF-8; else the console of whoever
// started the game, if there is one; else a message box.
void Tell(const std::string& text, bool error) {
  HANDLE out = ::GetStdHandle(error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  const DWORD type = out != nullptr && out != INVALID_HANDLE_VALUE ? ::GetFileType(out) : FILE_TYPE_UNKNOWN;
  DWORD mode = 0, done = 0;
  if (type == FILE_TYPE_CHAR && ::GetConsoleMode(out, &mode)) {
    const std::wstring wide = Wide(text);
    ::WriteConsoleW(out, wide.data(), static_cast<DWORD>(wide.size()), &done, nullptr);
    return;
  }
  if (type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE || type == FILE_TYPE_CHAR) {
    ::WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &done, nullptr);
    return;
  }
  if (::AttachConsole(ATTACH_PARENT_PROCESS)) {
    HANDLE console = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, 0, nullptr);
    if (console != INVALID_HANDLE_VALUE) {
      // The shell has shown its prompt already, as it does not wait for a windowed program.
      const std::wstring wide = L"\n" + Wide(text);
      const bool written = ::WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &done, nullptr);
      ::CloseHandle(console);
      ::FreeConsole();
      if (written) return;
    } else {
      ::FreeConsole();
    }
  }
  const UINT icon = error ? MB_ICONERROR : MB_ICONINFORMATION;
  ::MessageBoxW(nullptr, Wide(text).c_str(), L"Zafirella", MB_OK | icon);
}

std::vector<std::string> Arguments() {
  std::vector<std::string> args;
  int count = 0;
  if (LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &count)) {
    for (int i = 1; i < count; ++i) args.push_back(Utf8(argv[i]));
    ::LocalFree(argv);
  }
  return args;
}

// The languages of the player's interface, most wanted first ("en-GB", "hu-HU").
std::vector<std::string> SystemLanguages() {
  std::vector<std::string> wanted;
  ULONG count = 0, size = 0;
  if (::GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) && size > 0) {
    std::wstring names(size, L'\0');
    if (::GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &size))
      for (const wchar_t* name = names.c_str(); *name != L'\0'; name += std::wcslen(name) + 1)
        wanted.push_back(Utf8(name));
  }
  return wanted;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  const std::vector<std::string> words = Arguments();
  const std::vector<std::string_view> args(words.begin(), words.end());
  const zaf::ui::CommandLine line = zaf::ui::ParseCommandLine(args, SystemLanguages());
  switch (line.action) {
    case zaf::ui::CommandLine::Action::Play: break;
    case zaf::ui::CommandLine::Action::Help:
    case zaf::ui::CommandLine::Action::Version: Tell(line.text, false); return 0;
    case zaf::ui::CommandLine::Action::Wrong: Tell(line.text, true); return 2;
  }

  const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&controls);

  zaf::ui::win32::Win32FrontEnd frontEnd(instance);
  zaf::Random random;
  // The display is taken over here: the icons are saved, the display switched.
  zaf::ui::Program program(frontEnd,
                           line.options.windowed ? zaf::desktop::RefusingDisplay() : zaf::desktop::SystemDisplay(),
                           zaf::SystemFileSystem(), random, line.options);
  try {
    frontEnd.start(program);
  } catch (const std::exception& e) {
    // Without its window the game cannot go on; the display and the icons still come back.
    program.report(e.what());
    program.end();
    return 1;
  }
  return frontEnd.run();
}
