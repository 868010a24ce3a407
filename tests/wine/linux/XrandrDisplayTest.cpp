// The X11 binding on an X server with the dummy driver: switch, refusal and restore, and the
// watchdog that puts the mode back when the game dies without doing so.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

#include "Desktop.h"

// Last: Xlib's macros (None, Bool, Status) would clash with the names above.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace zaf::desktop {
namespace {

// The lit output as the server reports it, and the screen around it in pixels and
// millimetres, read on a fresh connection of the test's own.
struct ScreenState {
  int width = 0, height = 0;
  long refreshMilliHz = 0;
  unsigned long mode = 0;
  int screenWidth = 0, screenHeight = 0, screenMmWidth = 0, screenMmHeight = 0;
  bool operator==(const ScreenState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ScreenState& s) {
  return out << s.width << "x" << s.height << "@" << s.refreshMilliHz << "mHz mode " << s.mode << " on a "
             << s.screenWidth << "x" << s.screenHeight << " (" << s.screenMmWidth << "x" << s.screenMmHeight
             << " mm) screen";
}

ScreenState screenNow() {
  ScreenState state;
  ::Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return state;
  const Window root = DefaultRootWindow(d);
  XRRScreenResources* res = XRRGetScreenResourcesCurrent(d, root);
  for (int i = 0; res != nullptr && i < res->noutput && state.mode == 0; ++i) {
    XRROutputInfo* out = XRRGetOutputInfo(d, res, res->outputs[i]);
    if (out != nullptr && out->crtc != 0) {
      XRRCrtcInfo* crtc = XRRGetCrtcInfo(d, res, out->crtc);
      for (int m = 0; m < res->nmode; ++m) {
        const XRRModeInfo& info = res->modes[m];
        if (info.id != crtc->mode) continue;
        state.mode = info.id;
        state.width = static_cast<int>(info.width);
        state.height = static_cast<int>(info.height);
        state.refreshMilliHz = std::lround(1000.0 * static_cast<double>(info.dotClock) / (info.hTotal * info.vTotal));
      }
      XRRFreeCrtcInfo(crtc);
    }
    if (out != nullptr) XRRFreeOutputInfo(out);
  }
  if (res != nullptr) XRRFreeScreenResources(res);
  const int screen = DefaultScreen(d);
  state.screenWidth = DisplayWidth(d, screen);
  state.screenHeight = DisplayHeight(d, screen);
  state.screenMmWidth = DisplayWidthMM(d, screen);
  state.screenMmHeight = DisplayHeightMM(d, screen);
  XCloseDisplay(d);
  return state;
}

std::uint32_t hz(const ScreenState& s) { return static_cast<std::uint32_t>((s.refreshMilliHz + 500) / 1000); }

bool waitFor(const ScreenState& wanted, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (screenNow() == wanted) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return screenNow() == wanted;
}

// Every test starts from the server's own mode and leaves it so.
class XrandrDisplay : public testing::Test {
 protected:
  void SetUp() override {
    initial = screenNow();
    ASSERT_NE(initial.mode, 0u) << "no lit output on " << (std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "?");
    ASSERT_NE(initial.width, 1024) << "the server must start in another mode than the game's";
  }
  void TearDown() override {
    if (!(screenNow() == initial)) {
      // The second call is the restore that tells the first one's watchdog it is done.
      auto display = SystemDisplay();
      for (int i = 0; i < 2; ++i) {
        display->SetDisplayMode(static_cast<std::uint32_t>(initial.width), static_cast<std::uint32_t>(initial.height),
                                hz(initial));
      }
    }
  }
  ScreenState initial;
};

TEST_F(XrandrDisplay, RecordsSwitchesAndRestoresTheRecordedMode) {
  auto display = SystemDisplay();
  const Mode orig = display->RecordMode();
  EXPECT_EQ(orig.OrigWidth, initial.width);
  EXPECT_EQ(orig.OrigHeight, initial.height);
  EXPECT_EQ(orig.OrigRefresh, hz(initial));

  EXPECT_EQ(display->SetDisplayMode(1024, 768, 70), ModeChange::Changed);
  const ScreenState switched = screenNow();
  EXPECT_EQ(switched.width, 1024);
  EXPECT_EQ(switched.height, 768);
  EXPECT_EQ(hz(switched), 70u);
  // The screen shrinks around the output, at the same pixels per millimetre.
  EXPECT_EQ(switched.screenWidth, 1024);
  EXPECT_EQ(switched.screenHeight, 768);
  EXPECT_EQ(switched.screenMmWidth, initial.screenMmWidth * 1024 / initial.screenWidth);
  const Mode during = display->RecordMode();
  EXPECT_EQ(during.OrigWidth, 1024);
  EXPECT_EQ(during.OrigHeight, 768);

  EXPECT_EQ(display->SetDisplayMode(orig.OrigWidth, orig.OrigHeight, orig.OrigRefresh), ModeChange::Changed);
  EXPECT_EQ(screenNow(), initial);
}

// Modes the output does not offer are refused quietly and change nothing.
TEST_F(XrandrDisplay, RefusesModesTheOutputLacks) {
  struct Case {
    std::uint32_t width, height, refresh;
  };
  auto display = SystemDisplay();
  for (const Case c : {Case{1024, 768, 75}, Case{1000, 700, 70}, Case{0, 0, 0}}) {
    EXPECT_EQ(display->SetDisplayMode(c.width, c.height, c.refresh), ModeChange::Refused) << c.width << "x" << c.height;
    EXPECT_EQ(screenNow(), initial);
  }
}

// On Wayland, or without an X display, every request is refused and nothing is recorded.
TEST_F(XrandrDisplay, RefusesWithoutAnXDisplayOrOnWayland) {
  struct Case {
    const char* variable;
    const char* value;
  };
  for (const Case c : {Case{"WAYLAND_DISPLAY", "wayland-0"}, Case{"XDG_SESSION_TYPE", "wayland"},
                       Case{"DISPLAY", ":4097"}}) {
    const std::string saved = std::getenv(c.variable) ? std::getenv(c.variable) : "";
    const bool had = std::getenv(c.variable) != nullptr;
    setenv(c.variable, c.value, 1);
    auto display = SystemDisplay();
    const Mode m = display->RecordMode();
    const ModeChange result = display->SetDisplayMode(1024, 768, 70);
    if (had) setenv(c.variable, saved.c_str(), 1);
    else unsetenv(c.variable);
    EXPECT_EQ(m.OrigWidth, 0) << c.variable;
    EXPECT_EQ(m.OrigRefresh, 0) << c.variable;
    EXPECT_EQ(result, ModeChange::Failed) << c.variable;
    EXPECT_EQ(screenNow(), initial) << c.variable;
  }
}

// The stand-in game in its own process group, its input and output on pipes.
class Holder {
 public:
  explicit Holder(const char* how) {
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      setpgid(0, 0);
      dup2(in[0], 0);
      dup2(out[1], 1);
      execl(ZAF_MODE_HOLDER, ZAF_MODE_HOLDER, how, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    input_ = in[1];
    output_ = out[0];
  }
  ~Holder() {
    if (input_ >= 0) close(input_);
    if (output_ >= 0) close(output_);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  // One line of output, or "" after ten seconds.
  std::string line() {
    std::string text;
    char c = 0;
    pollfd p{output_, POLLIN, 0};
    while (poll(&p, 1, 10000) == 1 && read(output_, &c, 1) == 1 && c != '\n') text.push_back(c);
    return text;
  }
  void say(const char* text) { (void)!write(input_, text, std::char_traits<char>::length(text)); }
  void endInput() {
    close(input_);
    input_ = -1;
  }
  int wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int input_ = -1, output_ = -1;
};

struct Death {
  const char* name;
  void (*end)(Holder&);
};
void PrintTo(const Death& d, std::ostream* out) { *out << d.name; }

class WatchdogDeath : public XrandrDisplay, public testing::WithParamInterface<Death> {};

// However the game ends without restoring, the watchdog sets the recorded mode again.
TEST_P(WatchdogDeath, PutsTheModeBack) {
  Holder holder("hold");
  ASSERT_EQ(holder.line(), "switched changed");
  EXPECT_EQ(screenNow().width, 1024);
  GetParam().end(holder);
  holder.wait();
  EXPECT_TRUE(waitFor(initial, std::chrono::seconds(5))) << "left at " << screenNow();
}

INSTANTIATE_TEST_SUITE_P(
    Ends, WatchdogDeath,
    testing::Values(Death{"Killed", [](Holder& h) { kill(h.pid(), SIGKILL); }},
                    Death{"InterruptedFromTheTerminal", [](Holder& h) { kill(-h.pid(), SIGINT); }},
                    Death{"DroppedTheDisplayWithoutRestoring", [](Holder& h) { h.endInput(); }}),
    [](const auto& p) { return std::string(p.param.name); });

// After a normal close the watchdog is told it is done: a mode set later by someone else stays.
TEST_F(XrandrDisplay, WatchdogStaysQuietAfterANormalClose) {
  Holder holder("close");
  ASSERT_EQ(holder.line(), "switched changed");
  holder.say("close\n");
  ASSERT_EQ(holder.line(), "restored changed");
  EXPECT_EQ(screenNow(), initial);

  auto other = SystemDisplay();
  ASSERT_EQ(other->SetDisplayMode(800, 600, 60), ModeChange::Changed);
  const ScreenState chosen = screenNow();
  holder.endInput();
  holder.wait();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(screenNow(), chosen);
  EXPECT_EQ(other->SetDisplayMode(static_cast<std::uint32_t>(initial.width), static_cast<std::uint32_t>(initial.height),
                                  hz(initial)),
            ModeChange::Changed);
}

}  // namespace
}  // namespace zaf::desktop
