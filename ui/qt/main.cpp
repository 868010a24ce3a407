// Program entry on Linux: the command line, the application, the three windows in their
// order, the event loop; the end of the session and Ctrl-C end it as the exit button does.
#include <QApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "Catalogue.h"
#include "Desktop.h"
#include "Options.h"
#include "Program.h"
#include "QtFrontEnd.h"

namespace {

int signalSocket[2] = {-1, -1};

// Only what a signal handler may do: a byte down a socket that the event loop watches. The
// socket never blocks (a full one already tells the loop), and errno is the interrupted
// code's.
void OnSignal(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const auto written = ::write(signalSocket[0], &byte, 1);
  errno = saved;
}

// Qt's messages, made fit for a player's terminal: a display that cannot be opened is one
// line and the end (not Qt's abort), and a machine without sound is one line, not one a cue.
void Messages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  static bool toldNoSound = false;
  static bool noDisplay = false;
  const QByteArray text = message.toLocal8Bit();
  // The platform plugin says it first, then Qt gives up: one line, and exit 1.
  if (message.contains(QLatin1String("could not connect to display"), Qt::CaseInsensitive)) {
    noDisplay = true;
    return;
  }
  if (type == QtFatalMsg && (noDisplay || message.contains(QLatin1String("platform plugin")))) {
    const char* display = std::getenv("DISPLAY");
    std::fprintf(stderr, "%s\n", zaf::i18n::Format(zaf::i18n::tr("zafirella: a kijelző nem érhető el (DISPLAY=%s)"),
                                                  {display ? display : ""}).c_str());
    std::_Exit(1);
  }
  const std::string_view category = context.category ? context.category : "";
  if (category.starts_with("qt.multimedia") || message.contains(QLatin1String("audio device")) ||
      message.startsWith(QLatin1String("PulseAudioService"))) {
    if (!toldNoSound) std::fprintf(stderr, "%s\n", zaf::i18n::tr("zafirella: nincs hangeszköz, a játék hang nélkül fut"));
    toldNoSound = true;
    return;
  }
  if (type == QtDebugMsg || type == QtInfoMsg) return;
  std::fprintf(stderr, "zafirella: %s\n", text.constData());
  if (type == QtFatalMsg) std::abort();
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const auto wanted = zaf::i18n::WantedByEnvironment([](const char* name) -> const char* { return std::getenv(name); });
  const zaf::ui::CommandLine line = zaf::ui::ParseCommandLine(args, wanted);
  switch (line.action) {
    case zaf::ui::CommandLine::Action::Play: break;
    case zaf::ui::CommandLine::Action::Help:
    case zaf::ui::CommandLine::Action::Version: std::fputs(line.text.c_str(), stdout); return 0;
    case zaf::ui::CommandLine::Action::Wrong: std::fputs(line.text.c_str(), stderr); return 2;
  }
  // Without any display Qt would abort with a long message; say it in one line.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    std::fprintf(stderr, "%s\n", zaf::i18n::tr("zafirella: nincs grafikus kijelző (a DISPLAY nincs beállítva)"));
    return 1;
  }
  qInstallMessageHandler(Messages);

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("zafirella"));
  QApplication::setApplicationDisplayName(QStringLiteral("Zafirella"));
  QGuiApplication::setDesktopFileName(QStringLiteral("hu.zafirella.Zafirella"));

  zaf::ui::qt::QtFrontEnd frontEnd;
  zaf::Random random;
  zaf::ui::Program program(frontEnd, line.options.windowed ? zaf::desktop::RefusingDisplay() : zaf::desktop::SystemDisplay(),
                           zaf::SystemFileSystem(), random, line.options);

  // SIGTERM (the session ends), SIGINT (Ctrl-C) and SIGHUP (the terminal goes) end the game
  // from the event loop, so that the display mode comes back and a name being typed is kept.
  std::unique_ptr<QSocketNotifier> notifier;
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalSocket) == 0) {
    notifier = std::make_unique<QSocketNotifier>(signalSocket[1], QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, [&program] {
      char byte;
      [[maybe_unused]] const auto got = ::read(signalSocket[1], &byte, 1);
      program.end();
    });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(s, &action, nullptr);
  }

  frontEnd.start(program);
  QApplication::exec();
  return 0;
}
