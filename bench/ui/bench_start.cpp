// One start of the real program on the X display in $DISPLAY, timed from outside: exec to
// the first painted frame, resident memory two seconds later, and the CPU time of ten idle
// seconds with the game clock running. Prints: first_frame_ms rss_kb idle_cpu_ms
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "HiscoreRec.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

pid_t Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

void Run(const std::vector<std::string>& args) {
  const pid_t pid = Spawn(args);
  int status = 0;
  if (pid > 0) waitpid(pid, &status, 0);
}

long RssKb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// CPU time of every thread of the process so far, in nanoseconds.
long long CpuNs(pid_t pid) {
  long long total = 0;
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  for (const auto& task : std::filesystem::directory_iterator(tasks)) {
    std::ifstream in(task.path() / "schedstat");
    long long onCpu = 0;
    if (in >> onCpu) total += onCpu;
  }
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: bench_start PROGRAM   (on the display in $DISPLAY, black before the start)\n";
    return 2;
  }
  const std::string program = std::filesystem::absolute(argv[1]);
  Display* x = XOpenDisplay(nullptr);
  if (!x) {
    std::cerr << "no X display\n";
    return 1;
  }
  const Window root = DefaultRootWindow(x);

  // A table of records, so that the start shows the board rather than the rules.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("zaf-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  {
    std::ofstream table(dir / "HISCORE.DAT", std::ios::binary);
    for (int rank = 1; rank <= 5; ++rank) {
      const zaf::THiscoreRec rec = zaf::DefaultEntry(rank, 45000.0);
      table.write(reinterpret_cast<const char*>(&rec), sizeof rec);
    }
  }
  std::filesystem::current_path(dir);

  // A few points of the screen, black until a window has painted: the side panel's white
  // card for this game, the top-left corner where other programs open without a window manager.
  auto painted = [&] {
    for (const auto& [px, py] : {std::pair{150, 740}, std::pair{40, 40}, std::pair{200, 120}}) {
      XImage* img = XGetImage(x, root, px, py, 1, 1, AllPlanes, ZPixmap);
      if (!img) continue;
      const unsigned long pixel = XGetPixel(img, 0, 0);
      XDestroyImage(img);
      if ((pixel & 0xffffff) != 0) return true;
    }
    return false;
  };
  if (painted()) {
    std::cerr << "the screen is not black before the start (start Xvfb with -br)\n";
    return 1;
  }

  const auto start = Clock::now();
  const pid_t game = Spawn({program});
  if (game < 0) return 1;
  while (!painted()) {
    if (Clock::now() - start > 30s) return 1;
    std::this_thread::sleep_for(200us);
  }
  const double firstFrame = std::chrono::duration<double, std::milli>(Clock::now() - start).count();

  std::this_thread::sleep_until(start + 2s);
  const long rss = RssKb(game);

  // The new-game button, at (50, 710) of the form that the window scales to the screen.
  const int width = DisplayWidth(x, DefaultScreen(x)), height = DisplayHeight(x, DefaultScreen(x));
  const double scale = std::min(width / 1024.0, height / 768.0);
  const auto at = [&](int form, int screen, int design) {
    return std::to_string(int((screen - design * scale) / 2 + form * scale));
  };
  Run({"xdotool", "mousemove", at(50, width, 1024), at(710, height, 768), "mousedown", "1", "mouseup", "1"});
  std::this_thread::sleep_for(1s);
  const long long cpu0 = CpuNs(game);
  std::this_thread::sleep_for(10s);
  const long long cpu1 = CpuNs(game);

  kill(game, SIGTERM);
  int status = 0;
  waitpid(game, &status, 0);
  // Let the root window go black again for the next run.
  for (int i = 0; i < 100 && painted(); ++i) std::this_thread::sleep_for(10ms);
  std::filesystem::current_path("/");
  std::filesystem::remove_all(dir);
  XCloseDisplay(x);

  std::printf("%.1f %ld %.2f\n", firstFrame, rss, double(cpu1 - cpu0) / 1e6);
  return 0;
}
