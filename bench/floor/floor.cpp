// The floor of our toolkit: a bare Qt window, the size of the game's, holding 506 labels as
// the board holds 506 fields. What it costs to start is what no Qt program of this kind can
// save; the game's own start is measured against it.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("floor"));
  window.setGeometry(0, 0, 1024, 768);
  QPalette palette = window.palette();
  palette.setColor(QPalette::Window, Qt::white);
  window.setPalette(palette);
  window.setAutoFillBackground(true);
  for (int x = 0; x < 22; ++x)
    for (int y = 0; y < 23; ++y) {
      auto* label = new QLabel(QString::number(x * 23 + y), &window);
      label->setGeometry(300 + 32 * x, 15 + 32 * y, 32, 32);
    }
  window.show();
  return QApplication::exec();
}
