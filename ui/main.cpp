// Program entry: the application, its three windows in their order, and the event loop.
#include <QApplication>

#include "Desktop.h"
#include "uEnd.h"
#include "uHisco.h"
#include "uMain.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("zafirella"));
  QApplication::setApplicationDisplayName(QStringLiteral("Zafirella"));
  QGuiApplication::setDesktopFileName(QStringLiteral("zafirella"));

  using namespace zaf::ui;
  auto* form1 = new TForm1(zaf::desktop::SystemDisplay());  // runs FormCreate
  new TForm2(form1);
  new TForm3(form1);
  form1->showAtStart();  // runs FormShow
  app.exec();
  delete form1;
  return 0;
}
