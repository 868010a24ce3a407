// The real icon routines under Wine against the fake shell: what the registry holds after a
// save, and where the icons stand after a restore.
#define NOMINMAX
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Desktop.h"
#include "ShellFixture.h"

namespace zaf::wine {
namespace {

constexpr const char* kKey = "Software\\Korvex\\Iconhold";

struct Value {
  DWORD type = 0;
  std::vector<BYTE> data;
};

std::map<std::string, Value> readKey() {
  std::map<std::string, Value> values;
  HKEY key = nullptr;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return values;
  for (DWORD i = 0;; ++i) {
    char name[1024];
    BYTE data[64];
    DWORD nameSize = sizeof name, dataSize = sizeof data, type = 0;
    if (::RegEnumValueA(key, i, name, &nameSize, nullptr, &type, data, &dataSize) != ERROR_SUCCESS) break;
    values[name] = {type, std::vector<BYTE>(data, data + dataSize)};
  }
  ::RegCloseKey(key);
  return values;
}

void writeKey(const std::vector<std::pair<std::string, Value>>& values) {
  ::RegDeleteKeyA(HKEY_CURRENT_USER, kKey);
  HKEY key = nullptr;
  ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  for (const auto& [name, value] : values) {
    ::RegSetValueExA(key, name.c_str(), 0, value.type, value.data.data(), static_cast<DWORD>(value.data.size()));
  }
  ::RegCloseKey(key);
}

std::vector<BYTE> point(int x, int y) {
  std::vector<BYTE> bytes(8);
  for (int i = 0; i < 4; ++i) {
    bytes[static_cast<std::size_t>(i)] = static_cast<BYTE>(static_cast<unsigned>(x) >> (8 * i));
    bytes[static_cast<std::size_t>(4 + i)] = static_cast<BYTE>(static_cast<unsigned>(y) >> (8 * i));
  }
  return bytes;
}

std::string programBeside(const char* name) {
  char path[MAX_PATH];
  const DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string self(path, length);
  return self.substr(0, self.find_last_of("\\/") + 1) + name;
}

// The fake shell in its own process, from start to close.
class FakeShell {
 public:
  explicit FakeShell(bool autoArrange) {
    const std::string event = "zaf-fake-shell-" + std::to_string(::GetCurrentProcessId());
    HANDLE ready = ::CreateEventA(nullptr, TRUE, FALSE, event.c_str());
    std::string command = "\"" + programBeside("fake_shell.exe") + "\" " + event + (autoArrange ? " autoarrange" : "");
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (::CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process_)) {
      ::CloseHandle(process_.hThread);
      HANDLE both[] = {ready, process_.hProcess};
      started_ = ::WaitForMultipleObjects(2, both, FALSE, 20000) == WAIT_OBJECT_0;
    }
    ::CloseHandle(ready);
    progman_ = ::FindWindowA("Progman", nullptr);
    listView_ = ::FindWindowExA(::FindWindowExA(progman_, nullptr, nullptr, nullptr), nullptr, nullptr, nullptr);
  }
  ~FakeShell() {
    if (process_.hProcess == nullptr) return;
    if (progman_ != nullptr) ::PostMessageA(progman_, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(process_.hProcess, 5000) != WAIT_OBJECT_0) ::TerminateProcess(process_.hProcess, 1);
    ::CloseHandle(process_.hProcess);
  }
  bool started() const { return started_ && listView_ != nullptr; }
  POINT position(int index) const {
    const auto packed = static_cast<DWORD>(::SendMessageA(progman_, kQueryPosition, static_cast<WPARAM>(index), 0));
    return {static_cast<short>(LOWORD(packed)), static_cast<short>(HIWORD(packed))};
  }
  void move(int index, int x, int y) const {
    ::SendMessageA(listView_, LVM_SETITEMPOSITION, static_cast<WPARAM>(index), MAKELPARAM(x, y));
  }
  void moveAll() const {
    for (int i = 0; i < count(); ++i) move(i, 500 + 10 * i, 400);
  }
  int count() const { return static_cast<int>(::SendMessageA(listView_, LVM_GETITEMCOUNT, 0, 0)); }
  LONG style() const { return ::GetWindowLongA(listView_, GWL_STYLE); }

 private:
  PROCESS_INFORMATION process_{};
  HWND progman_ = nullptr;
  HWND listView_ = nullptr;
  bool started_ = false;
};

bool samePlace(POINT p, int x, int y) { return p.x == x && p.y == y; }

class Icons : public testing::Test {
 protected:
  void SetUp() override { ::RegDeleteKeyA(HKEY_CURRENT_USER, kKey); }
  void TearDown() override { ::RegDeleteKeyA(HKEY_CURRENT_USER, kKey); }
  std::unique_ptr<desktop::Display> display = desktop::SystemDisplay();
};

// The save fills the key with one 8-byte REG_BINARY per caption, without case, the later
// twin winning, a long caption cut to 254 characters; it moves no icon.
TEST_F(Icons, SaveFillsTheKeyAndMovesNothing) {
  writeKey({{"regi", {REG_BINARY, point(1, 1)}}});
  FakeShell shell(true);
  ASSERT_TRUE(shell.started());
  const auto icons = FixtureIcons();
  ASSERT_EQ(shell.count(), static_cast<int>(icons.size()));
  std::vector<POINT> before;
  for (int i = 0; i < shell.count(); ++i) before.push_back(shell.position(i));

  display->SaveDesktopIcons();

  for (int i = 0; i < shell.count(); ++i) {
    EXPECT_TRUE(samePlace(shell.position(i), before[static_cast<std::size_t>(i)].x, before[static_cast<std::size_t>(i)].y))
        << "icon " << i << " moved";
  }
  const auto values = readKey();
  EXPECT_EQ(values.count("regi"), 0u) << "the values of earlier runs are gone";
  EXPECT_EQ(values.size(), 6u);
  const auto expect = [&](const std::string& name, POINT p) {
    auto it = values.find(name);
    ASSERT_NE(it, values.end()) << name;
    EXPECT_EQ(it->second.type, static_cast<DWORD>(REG_BINARY)) << name;
    EXPECT_EQ(it->second.data, point(p.x, p.y)) << name;
  };
  expect("Lomt\xE1r", before[0]);
  expect("Sajatgep", before[1]);
  expect(values.count("Jegyzet") ? "Jegyzet" : "JEGYZET", before[3]);
  expect("Iker", before[5]);
  expect(std::string(254, 'h'), before[6]);
  expect("Kincs.txt", before[7]);
}

// After the shell moved the icons, the restore puts back each that a value names (the first
// of twins), leaves the others, and gives the list view its style back.
TEST_F(Icons, RestorePutsTheIconsBackAndTheStyleWithThem) {
  FakeShell shell(true);
  ASSERT_TRUE(shell.started());
  std::vector<POINT> saved;
  for (int i = 0; i < shell.count(); ++i) saved.push_back(shell.position(i));
  const LONG style = shell.style();
  ASSERT_NE(style & LVS_AUTOARRANGE, 0);

  display->SaveDesktopIcons();
  shell.moveAll();
  display->RestoreDesktopIcons();

  const auto moved = [](int i) { return POINT{500 + 10 * i, 400}; };
  const std::vector<POINT> expected = {saved[0], saved[1], saved[3], moved(3), saved[5], moved(5), moved(6), saved[7]};
  for (int i = 0; i < shell.count(); ++i) {
    const POINT p = shell.position(i);
    EXPECT_TRUE(samePlace(p, expected[static_cast<std::size_t>(i)].x, expected[static_cast<std::size_t>(i)].y))
        << "icon " << i << " at " << p.x << "," << p.y;
  }
  EXPECT_EQ(shell.style(), style);
}

// Values of another type or size are passed over; a missing key moves nothing; both times
// the style comes back as it was.
TEST_F(Icons, RestoreAppliesOnlyEightByteBinaryValues) {
  FakeShell shell(true);
  ASSERT_TRUE(shell.started());
  const LONG style = shell.style();
  shell.moveAll();
  writeKey({{"Lomt\xE1r", {REG_SZ, {'1', '2', '3', '4', '5', '6', '7', 0}}},
            {"Sajatgep", {REG_QWORD, point(30, 30)}},
            {"Jegyzet", {REG_BINARY, {40, 0, 0, 0}}},
            {"Kincs.txt", {REG_BINARY, point(60, 70)}}});
  display->RestoreDesktopIcons();
  EXPECT_TRUE(samePlace(shell.position(0), 500, 400));
  EXPECT_TRUE(samePlace(shell.position(1), 510, 400));
  EXPECT_TRUE(samePlace(shell.position(2), 520, 400));
  EXPECT_TRUE(samePlace(shell.position(7), 60, 70));
  EXPECT_EQ(shell.style(), style);

  ::RegDeleteKeyA(HKEY_CURRENT_USER, kKey);
  shell.moveAll();
  EXPECT_NO_THROW(display->RestoreDesktopIcons());
  EXPECT_TRUE(samePlace(shell.position(7), 570, 400));
  EXPECT_EQ(shell.style(), style);
}

// With no shell window at all, neither the key nor anything else is touched.
TEST_F(Icons, WithoutProgmanNothingIsTouched) {
  ASSERT_EQ(::FindWindowA("Progman", nullptr), nullptr) << "a shell is running in this prefix";
  writeKey({{"Kincs.txt", {REG_BINARY, point(9, 9)}}});
  EXPECT_NO_THROW(display->SaveDesktopIcons());
  EXPECT_NO_THROW(display->RestoreDesktopIcons());
  const auto values = readKey();
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values.at("Kincs.txt").data, point(9, 9));
}

}  // namespace
}  // namespace zaf::wine
