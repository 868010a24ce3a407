// The Windows watchdog under Wine on Xorg's dummy driver: a game that dies after switching
// gets its recorded mode back from the helper; one that closes normally leaves it quiet.
#include <gtest/gtest.h>

#include "Processes.h"

namespace zaf::wine {
namespace {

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
  ASSERT_EQ(holder.line(), "switched changed");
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
  ASSERT_EQ(holder.line(), "switched changed");
  HANDLE helper = holder.helper();
  ASSERT_NE(helper, nullptr);
  holder.say("close\n");
  ASSERT_EQ(holder.line(), "restored changed");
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
  ASSERT_EQ(game.line(), "switched changed");
  EXPECT_EQ(screenNow().width, 1024u);
  EXPECT_EQ(game.helper(), nullptr);
  game.say("close\n");
  ASSERT_EQ(game.line(), "restored changed");
  EXPECT_EQ(screenNow(), initial);
}

}  // namespace
}  // namespace zaf::wine
