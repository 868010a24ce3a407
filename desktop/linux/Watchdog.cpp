// The watchdog child: forked before the switch, it waits for the game's socket to close.
#include "Watchdog.h"

#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "WatchdogWord.h"

namespace zaf::desktop {
namespace {

// Runs in the child. Until the socket closes it makes only calls that are safe in a child
// of a threaded process; the X connection is its own, opened only when needed.
// It starts with every signal blocked (see arm), so an interrupt aimed at the game's group
// in the moment after the fork stays pending until it is ignored, and ignoring drops it.
[[noreturn]] void watch(int socket, const std::string& displayName, const CrtcConfig& held,
                        const sigset_t& gameMask) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGINT, &ignore, nullptr);
  ::sigaction(SIGHUP, &ignore, nullptr);
  ::sigaction(SIGPIPE, &ignore, nullptr);
  // Its own session, so that a terminal's later interrupts aimed at the game miss it.
  ::setsid();
  ::pthread_sigmask(SIG_SETMASK, &gameMask, nullptr);
  // Nothing of the game's stays open here but the socket and the standard streams.
  if (socket > 3) ::close_range(3, static_cast<unsigned>(socket) - 1, 0);
  ::close_range(static_cast<unsigned>(socket) + 1, ~0u, 0);

  DoneListener listener;
  for (;;) {
    char chunk[16];
    const ssize_t n = ::read(socket, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    listener.heard(chunk, static_cast<std::size_t>(n));
  }
  if (listener.toldDone()) ::_exit(0);

  const auto screen = XrandrScreen::open(displayName.c_str());
  ::_exit(screen && screen->apply(held) ? 0 : 1);
}

}  // namespace

Watchdog::~Watchdog() { release(); }

bool Watchdog::arm(const std::string& displayName, const CrtcConfig& held) {
  if (armed()) return true;
  int ends[2];
  // A socket rather than a pipe: telling a dead watchdog "done" must not raise SIGPIPE.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
  sigset_t all, gameMask;
  ::sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &gameMask);
  const pid_t pid = ::fork();
  if (pid == 0) watch(ends[1], displayName, held, gameMask);
  ::pthread_sigmask(SIG_SETMASK, &gameMask, nullptr);
  if (pid < 0) {
    ::close(ends[0]);
    ::close(ends[1]);
    return false;
  }
  ::close(ends[1]);
  socket_ = ends[0];
  pid_ = pid;
  return true;
}

void Watchdog::done() {
  if (!armed()) return;
  ::send(socket_, kDoneWord, kDoneWordSize, MSG_NOSIGNAL);
  release();
}

void Watchdog::release() {
  if (!armed()) return;
  ::close(socket_);
  socket_ = -1;
  // The child exits as soon as it has read the close; waiting spares a zombie.
  while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
}

}  // namespace zaf::desktop
