// The real display-mode routines under Wine on an X server: what Wine lists, the switch to
// 1024 × 768 at 70 Hz, and the restore of the recorded mode.
//   display_wine_tests.exe --expect=switch   the server offers the mode (Xorg, dummy driver)
//   display_wine_tests.exe --expect=refuse   it does not (Xvfb)
#define NOMINMAX
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <tuple>

#include "Desktop.h"

namespace zaf::wine {
namespace {

bool expectSwitch = false;

std::set<std::tuple<DWORD, DWORD, DWORD>> listedModes() {
  std::set<std::tuple<DWORD, DWORD, DWORD>> modes;
  DEVMODEA mode{};
  mode.dmSize = sizeof mode;
  for (DWORD i = 0; ::EnumDisplaySettingsA(nullptr, i, &mode); ++i) {
    modes.insert({mode.dmPelsWidth, mode.dmPelsHeight, mode.dmDisplayFrequency});
  }
  return modes;
}

int bitsPerPixel() {
  HDC screen = ::GetDC(nullptr);
  const int bits = ::GetDeviceCaps(screen, BITSPIXEL);
  ::ReleaseDC(nullptr, screen);
  return bits;
}

TEST(WineDisplay, ListsTheGamesModeOnlyWhereTheServerOffersIt) {
  const auto modes = listedModes();
  EXPECT_EQ(modes.count({1024, 768, 70}), expectSwitch ? 1u : 0u);
  if (!expectSwitch) {
    EXPECT_EQ(modes.size(), 1u);
  }
}

// The handlers' sequence: record, switch, restore. A refused switch changes nothing and
// raises nothing; the colour depth never changes.
TEST(WineDisplay, SwitchesAndRestoresTheRecordedMode) {
  auto display = desktop::SystemDisplay();
  const int bits = bitsPerPixel();
  const desktop::Mode orig = display->RecordMode();
  ASSERT_NE(orig.OrigWidth, 1024);
  EXPECT_EQ(orig.OrigWidth, ::GetSystemMetrics(SM_CXSCREEN));
  // Xvfb's one mode has no refresh rate, and Wine then reports 1, "the hardware's default".
  EXPECT_EQ(orig.OrigRefresh, expectSwitch ? 60 : 1);

  const desktop::ModeChange switched = display->SetDisplayMode(1024, 768, 70);
  if (expectSwitch) {
    EXPECT_EQ(switched, desktop::ModeChange::Changed);
    EXPECT_EQ(::GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(::GetSystemMetrics(SM_CYSCREEN), 768);
  } else {
    EXPECT_NE(switched, desktop::ModeChange::Changed);
    EXPECT_EQ(::GetSystemMetrics(SM_CXSCREEN), orig.OrigWidth);
  }
  EXPECT_EQ(bitsPerPixel(), bits);

  const desktop::ModeChange restored = display->SetDisplayMode(orig.OrigWidth, orig.OrigHeight, orig.OrigRefresh);
  EXPECT_EQ(restored, desktop::ModeChange::Changed);
  EXPECT_EQ(::GetSystemMetrics(SM_CXSCREEN), orig.OrigWidth);
  EXPECT_EQ(::GetSystemMetrics(SM_CYSCREEN), orig.OrigHeight);
  EXPECT_EQ(display->RecordMode().OrigRefresh, orig.OrigRefresh);
  EXPECT_EQ(bitsPerPixel(), bits);
}

}  // namespace
}  // namespace zaf::wine

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--expect=switch") == 0) zaf::wine::expectSwitch = true;
  }
  return RUN_ALL_TESTS();
}
