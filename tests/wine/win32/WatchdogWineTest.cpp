// The Windows watchdog under Wine on Xorg's dummy driver: a game that dies after switching
// gets its recorded mode back from the helper; one that closes normally leaves it quiet.
#define NOMINMAX
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "win32/Watchdog.h"

namespace zaf::wine {
namespace {

using desktop::kWatchdogProgram;

struct ScreenMode {
  DWORD width = 0, height = 0, refresh = 0;
  bool operator==(const ScreenMode&) const = default;
};
std::ostream& operator<<(std::ostream& out, const ScreenMode& m) {
  return out << m.width << "x" << m.height << "@" << m.refresh;
}

std::wstring folderOf(const std::wstring& path) { return path.substr(0, path.find_last_of(L"\\/") + 1); }

std::wstring ownFolder() {
  wchar_t path[MAX_PATH];
  const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  return folderOf(std::wstring(path, length));
}

// The stand-in game, its standard streams piped to the test.
class Holder {
 public:
  Holder(const std::wstring& program, const wchar_t* how) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE childIn = nullptr, childOut = nullptr;
    ::CreatePipe(&childIn, &input_, &inherit, 0);
    ::CreatePipe(&output_, &childOut, &inherit, 0);
    ::SetHandleInformation(input_, HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(output_, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = childIn;
    startup.hStdOutput = childOut;
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    std::wstring command = L"\"" + program + L"\" " + how;
    PROCESS_INFORMATION info{};
    if (::CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                         &info)) {
      ::CloseHandle(info.hThread);
      process_ = info.hProcess;
      pid_ = info.dwProcessId;
    }
    ::CloseHandle(childIn);
    ::CloseHandle(childOut);
  }
  ~Holder() {
    if (process_ != nullptr) {
      // A stand-in still running at the end of a test is stopped; one that has ended stays so.
      ::TerminateProcess(process_, 1);
      ::WaitForSingleObject(process_, INFINITE);
      ::CloseHandle(process_);
    }
    if (input_ != nullptr) ::CloseHandle(input_);
    ::CloseHandle(output_);
  }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;

  bool started() const { return process_ != nullptr; }
  // One line of its output; what there is when the stream ends first.
  std::string line() {
    std::string text;
    char c = 0;
    DWORD n = 0;
    while (::ReadFile(output_, &c, 1, &n, nullptr) && n == 1 && c != '\n') {
      if (c != '\r') text.push_back(c);
    }
    return text;
  }
  void say(const char* text) {
    DWORD written = 0;
    ::WriteFile(input_, text, static_cast<DWORD>(std::char_traits<char>::length(text)), &written, nullptr);
  }
  void endInput() {
    ::CloseHandle(input_);
    input_ = nullptr;
  }
  void kill() { ::TerminateProcess(process_, 9); }
  void wait() { ::WaitForSingleObject(process_, INFINITE); }

  // Its watchdog helper, opened to wait for it and read its exit code; null when it has none.
  HANDLE helper() const {
    HANDLE found = nullptr;
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32FirstW(snapshot, &entry); more && found == nullptr;
         more = ::Process32NextW(snapshot, &entry)) {
      if (entry.th32ParentProcessID == pid_ && ::_wcsicmp(entry.szExeFile, kWatchdogProgram) == 0) {
        found = ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
      }
    }
    ::CloseHandle(snapshot);
    return found;
  }

 private:
  HANDLE process_ = nullptr, input_ = nullptr, output_ = nullptr;
  DWORD pid_ = 0;
};

std::wstring ownHolder() { return ownFolder() + L"mode_holder.exe"; }

// The mode in force, as a process started now finds it.
ScreenMode screenNow() {
  Holder look(ownHolder(), L"look");
  ScreenMode m;
  const std::string text = look.line();
  std::sscanf(text.c_str(), "%lux%lu@%lu", &m.width, &m.height, &m.refresh);
  return m;
}

// For this session only, as a player's other program might; the system's result code.
long setScreen(const ScreenMode& m) {
  Holder set(ownHolder(), (L"set " + std::to_wstring(m.width) + L" " + std::to_wstring(m.height) + L" " +
                           std::to_wstring(m.refresh)).c_str());
  long result = -1;
  std::sscanf(set.line().c_str(), "set %ld", &result);
  return result;
}

DWORD exitCodeOf(HANDLE process) {
  ::WaitForSingleObject(process, INFINITE);
  DWORD code = 0;
  ::GetExitCodeProcess(process, &code);
  ::CloseHandle(process);
  return code;
}

class Watchdog : public testing::Test {
 protected:
  void SetUp() override {
    initial = screenNow();
    ASSERT_NE(initial.width, 1024u) << "the server must start in another mode than the game's";
  }
  // Whatever a test left, the next one starts from the server's own mode.
  void TearDown() override { setScreen(initial); }

  const std::wstring holderBesideTheHelper = ownHolder();
  ScreenMode initial;
};

struct Death {
  const char* name;
  void (*end)(Holder&);
};
void PrintTo(const Death& d, std::ostream* out) { *out << d.name; }

class WatchdogDeath : public Watchdog, public testing::WithParamInterface<Death> {};

// However the game ends without restoring, the helper sets the recorded mode again, and says
// by its exit code that it was the one that did.
TEST_P(WatchdogDeath, PutsTheModeBack) {
  Holder holder(holderBesideTheHelper, L"hold");
  ASSERT_TRUE(holder.started());
  ASSERT_EQ(holder.line(), "switched 0");
  EXPECT_EQ(screenNow().width, 1024u);
  HANDLE helper = holder.helper();
  ASSERT_NE(helper, nullptr) << "no helper was started beside the game";
  GetParam().end(holder);
  holder.wait();
  EXPECT_EQ(exitCodeOf(helper), desktop::kWatchdogRestored);
  EXPECT_EQ(screenNow(), initial);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, WatchdogDeath,
    testing::Values(Death{"Killed", [](Holder& h) { h.kill(); }},
                    Death{"DroppedTheDisplayWithoutRestoring", [](Holder& h) { h.endInput(); }}),
    [](const auto& p) { return std::string(p.param.name); });

// After a normal close the helper is told it is done: a mode set later by someone else stays.
TEST_F(Watchdog, StaysQuietAfterANormalClose) {
  Holder holder(holderBesideTheHelper, L"close");
  ASSERT_TRUE(holder.started());
  ASSERT_EQ(holder.line(), "switched 0");
  HANDLE helper = holder.helper();
  ASSERT_NE(helper, nullptr);
  holder.say("close\n");
  ASSERT_EQ(holder.line(), "restored 0");
  EXPECT_EQ(screenNow(), initial);

  const ScreenMode chosen{800, 600, 60};
  ASSERT_EQ(setScreen(chosen), DISP_CHANGE_SUCCESSFUL);
  holder.kill();
  holder.wait();
  EXPECT_EQ(exitCodeOf(helper), desktop::kWatchdogToldDone);
  EXPECT_EQ(screenNow(), chosen);
}

// The game in a folder without the helper: it switches and restores as ever, helper or not.
class WithoutTheHelper : public Watchdog {
 protected:
  void SetUp() override {
    Watchdog::SetUp();
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    folder = std::wstring(temp) + L"zaf-no-helper-" + std::to_wstring(::GetCurrentProcessId()) + L"\\";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    holder = folder + L"mode_holder.exe";
    ASSERT_TRUE(::CopyFileW(holderBesideTheHelper.c_str(), holder.c_str(), FALSE));
  }
  void TearDown() override {
    ::DeleteFileW(holder.c_str());
    ::RemoveDirectoryW(folder.c_str());
    Watchdog::TearDown();
  }
  std::wstring folder, holder;
};

TEST_F(WithoutTheHelper, TheGameGoesOn) {
  Holder game(holder, L"close");
  ASSERT_TRUE(game.started());
  ASSERT_EQ(game.line(), "switched 0");
  EXPECT_EQ(screenNow().width, 1024u);
  EXPECT_EQ(game.helper(), nullptr);
  game.say("close\n");
  ASSERT_EQ(game.line(), "restored 0");
  EXPECT_EQ(screenNow(), initial);
}

}  // namespace
}  // namespace zaf::wine
