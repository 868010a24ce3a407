// Program entry on Linux: the application, the three windows in their order, the event loop.
#include <QApplication>

#include "Desktop.h"
#include "Program.h"
#include "QtFrontEnd.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("zafirella"));
  QApplication::setApplicationDisplayName(QStringLiteral("Zafirella"));
  QGuiApplication::setDesktopFileName(QStringLiteral("zafirella"));

  zaf::ui::qt::QtFrontEnd frontEnd;
  zaf::ui::Program program(frontEnd, zaf::desktop::SystemDisplay(), zaf::SystemFileSystem());
  frontEnd.start(program);
  QApplication::exec();
  return 0;
}
