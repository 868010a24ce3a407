// The real icon routines under Wine against the fake shell, with its view in Progman and in a
// top-level WorkerW: what the registry holds after a save, and where the icons stand after a
// restore.
#define NOMINMAX
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "Desktop.h"
#include "ShellFixture.h"
#include "ShellProcess.h"

namespace zaf::wine {

// A case's name and a failed expectation say where the shell keeps its view.
void PrintTo(ShellArrangement a, std::ostream* out) {
  *out << (a == ShellArrangement::Classic ? "Classic" : "TopLevelWorkerW");
}

namespace {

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

bool samePlace(POINT p, int x, int y) { return p.x == x && p.y == y; }

class Icons : public testing::Test {
 protected:
  void SetUp() override { ::RegDeleteKeyA(HKEY_CURRENT_USER, kKey); }
  void TearDown() override { ::RegDeleteKeyA(HKEY_CURRENT_USER, kKey); }
  std::unique_ptr<desktop::Display> display = desktop::SystemDisplay();
};

// The same with the fake shell running, its view where the parameter says.
class ShellIcons : public Icons, public testing::WithParamInterface<ShellArrangement> {};

INSTANTIATE_TEST_SUITE_P(Shells, ShellIcons,
                         testing::Values(ShellArrangement::Classic, ShellArrangement::TopLevelWorkerW),
                         [](const auto& p) { return testing::PrintToString(p.param); });

// The save fills the key with one 8-byte REG_BINARY per caption, without case, the later
// twin winning, a long caption cut to 254 characters; it moves no icon.
TEST_P(ShellIcons, SaveFillsTheKeyAndMovesNothing) {
  writeKey({{"regi", {REG_BINARY, point(1, 1)}}});
  FakeShell shell(true, GetParam());
  ASSERT_TRUE(shell.started());
  if (GetParam() == ShellArrangement::TopLevelWorkerW) {
    // So that the search has to go on past a WorkerW that holds no view.
    HWND first = ::FindWindowExA(nullptr, nullptr, "WorkerW", nullptr);
    ASSERT_EQ(::FindWindowExA(first, nullptr, "SHELLDLL_DefView", nullptr), nullptr) << "the empty WorkerW is behind";
  }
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
TEST_P(ShellIcons, RestorePutsTheIconsBackAndTheStyleWithThem) {
  FakeShell shell(true, GetParam());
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
TEST_P(ShellIcons, RestoreAppliesOnlyEightByteBinaryValues) {
  FakeShell shell(true, GetParam());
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
