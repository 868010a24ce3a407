// The Windows program whole, under Wine, driven from a test program in the same prefix: its
// answers to --help and --version on a pipe; the exit button, the system's close and the end
// of the session end it with exit code 0; with the fake shell running, the icon positions are
// in the registry once it is up, and an icon the shell moved meanwhile is back after the exit;
// on Xorg's dummy server the display is the game's 1024 x 768 while it runs and the player's
// mode again after it, also when the game is killed (its watchdog). The game is zafirella.exe
// beside this program, with its watchdog.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "Processes.h"
#include "Fit.h"
#include "ShellProcess.h"

namespace zaf::wine {
namespace {

using namespace std::chrono_literals;

template <class F>
bool WaitFor(F ready, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!ready()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

// The game in a process of its own, started in an empty folder of its own.
class Game {
 public:
  Game() {
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    static int made = 0;
    folder_ = std::wstring(temp) + L"zaf-game-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
              std::to_wstring(++made);
    ::CreateDirectoryW(folder_.c_str(), nullptr);
    process_.emplace(ownFolder() + L"zafirella.exe", L"", folder_);
  }
  ~Game() {
    process_.reset();
    ::DeleteFileW((folder_ + L"\\HISCORE.DAT").c_str());
    ::RemoveDirectoryW(folder_.c_str());
  }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  bool started() const { return process_->started(); }

  // The main window once it is on the screen; nullptr when it has not come in time.
  HWND window() {
    WaitFor([&] { return (window_ = find()) != nullptr; }, 30s);
    return window_;
  }

  // A click of the left button at a point of the form, where the main window shows it.
  void click(double x, double y) const {
    RECT client{};
    ::GetClientRect(window_, &client);
    const auto at = ui::Fit::Of(client.right, client.bottom, 1024, 768);
    const LPARAM pixel = MAKELPARAM(at.x(x), at.y(y));
    ::PostMessageW(window_, WM_MOUSEMOVE, 0, pixel);
    ::PostMessageW(window_, WM_LBUTTONDOWN, MK_LBUTTON, pixel);
    ::PostMessageW(window_, WM_LBUTTONUP, 0, pixel);
  }
  void exitButton() const { click(235, 711); }

  // The exit code once the game has ended; STILL_ACTIVE when it has not in time.
  DWORD exitCode() const { return process_->exitCode(); }
  void kill() const { process_->kill(9); }

 private:
  struct Search {
    DWORD pid;
    HWND found;
  };
  HWND find() const {
    Search search{process_->pid(), nullptr};
    ::EnumWindows(
        [](HWND w, LPARAM data) -> BOOL {
          auto* s = reinterpret_cast<Search*>(data);
          DWORD owner = 0;
          ::GetWindowThreadProcessId(w, &owner);
          wchar_t title[64] = {};
          ::GetWindowTextW(w, title, 64);
          if (owner != s->pid || !::IsWindowVisible(w) || std::wstring(title) != L"Zafirella") return TRUE;
          s->found = w;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
  }

  std::wstring folder_;
  std::optional<Started> process_;
  HWND window_ = nullptr;
};

struct Ending {
  const char* name;
  std::function<void(const Game&, HWND)> end;
};
void PrintTo(const Ending& e, std::ostream* out) { *out << e.name; }

class GameEnds : public testing::TestWithParam<Ending> {};

// However the player or the system ends it, the game closes its window and says 0.
TEST_P(GameEnds, WithExitCodeZero) {
  Game game;
  ASSERT_TRUE(game.started());
  HWND window = game.window();
  ASSERT_NE(window, nullptr) << "the main window did not come";
  GetParam().end(game, window);
  EXPECT_EQ(game.exitCode(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    By, GameEnds,
    testing::Values(Ending{"TheExitButton", [](const Game& g, HWND) { g.exitButton(); }},
                    Ending{"TheSystemsClose", [](const Game&, HWND w) { ::PostMessageW(w, WM_CLOSE, 0, 0); }},
                    Ending{"TheEndOfTheSession",
                           [](const Game&, HWND w) {
                             EXPECT_NE(::SendMessageW(w, WM_QUERYENDSESSION, 0, 0), 0) << "the game held the session";
                             ::SendMessageW(w, WM_ENDSESSION, TRUE, 0);
                           }}),
    [](const auto& p) { return std::string(p.param.name); });

// Without a console of its own, the game writes --help and --version to the stream it was
// given and says 0; an option it does not know ends it with 2.
TEST(GameCommandLine, AnswersOnTheStreamItWasGiven) {
  Holder version(ownFolder() + L"zafirella.exe", L"--version");
  ASSERT_TRUE(version.started());
  EXPECT_EQ(version.line(), "zafirella " ZAF_VERSION);
  EXPECT_EQ(version.exitCode(), 0u);

  // In the game's own language: Wine's interface may speak another.
  Holder help(ownFolder() + L"zafirella.exe", L"--lang hu --help");
  EXPECT_EQ(help.line(), "Haszn\xC3\xA1lat: zafirella [KAPCSOL\xC3\x93K]");
  EXPECT_EQ(help.exitCode(), 0u);

  Holder wrong(ownFolder() + L"zafirella.exe", L"--fullscreen");
  EXPECT_EQ(wrong.exitCode(), 2u);
}

class GameIcons : public testing::Test {
 protected:
  void SetUp() override { ::RegDeleteKeyA(HKEY_CURRENT_USER, kKey); }
  void TearDown() override { ::RegDeleteKeyA(HKEY_CURRENT_USER, kKey); }
};

TEST_F(GameIcons, AreSavedAtTheStartAndPutBackAtTheExit) {
  FakeShell shell(true);
  ASSERT_TRUE(shell.started());
  std::vector<POINT> before;
  for (int i = 0; i < shell.count(); ++i) before.push_back(shell.position(i));

  Game game;
  ASSERT_NE(game.window(), nullptr);
  // Saved before the window came: one value per caption, without case (ShellFixture.h).
  const auto values = readKey();
  EXPECT_EQ(values.size(), 6u);
  ASSERT_EQ(values.count("Kincs.txt"), 1u);
  EXPECT_EQ(values.at("Kincs.txt").data, point(before[7].x, before[7].y));

  // The shell moves an icon while the game runs, as a switch of the display lets it.
  shell.move(7, 600, 420);
  ASSERT_EQ(shell.position(7).x, 600);
  game.exitButton();
  EXPECT_EQ(game.exitCode(), 0u);
  EXPECT_EQ(shell.position(7).x, before[7].x);
  EXPECT_EQ(shell.position(7).y, before[7].y);
}

// On Xorg's dummy server, which offers the game's mode: ctest runs these there alone.
class GameDisplay : public testing::Test {
 protected:
  void SetUp() override {
    initial = screenNow();
    ASSERT_NE(initial.width, 1024u) << "the server must start in another mode than the game's";
  }
  // Whatever a test left, the next one starts from the server's own mode.
  void TearDown() override { setScreen(initial); }
  ScreenMode initial;
};

TEST_F(GameDisplay, IsTheGamesWhileItRunsAndThePlayersAfter) {
  Game game;
  HWND window = game.window();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(screenNow(), (ScreenMode{1024, 768, 70}));
  // The window fills the screen it switched to.
  RECT client{};
  ::GetClientRect(window, &client);
  EXPECT_EQ(client.right, 1024);
  EXPECT_EQ(client.bottom, 768);
  game.exitButton();
  EXPECT_EQ(game.exitCode(), 0u);
  EXPECT_EQ(screenNow(), initial);
}

TEST_F(GameDisplay, OfAKilledGameIsPutBackByItsWatchdog) {
  Game game;
  ASSERT_NE(game.window(), nullptr);
  ASSERT_EQ(screenNow().width, 1024u);
  game.kill();
  ScreenMode now;
  EXPECT_TRUE(WaitFor([&] { return (now = screenNow()) == initial; }, 20s)) << now;
}

}  // namespace
}  // namespace zaf::wine
