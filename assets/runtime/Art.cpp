// Placeholder pictures and sounds until the renderer lands; keeps the interface usable.
#include "Art.h"

namespace zaf::art {
namespace {
QPixmap blank(QSize size, qreal scale) {
  QPixmap pm(size * scale);
  pm.fill(Qt::white);
  pm.setDevicePixelRatio(scale);
  return pm;
}
}  // namespace

QPixmap tile(int, qreal scale) { return blank({32, 32}, scale); }
QPixmap soundButton(int, qreal scale) { return blank({58, 59}, scale); }

QSize logicalSize(Picture which) {
  switch (which) {
    case Picture::PanelBackground: return {275, 750};
    case Picture::NameBackground: return {400, 300};
    case Picture::SummaryBackground: return {400, 300};
    case Picture::OkButton: return {65, 65};
    case Picture::ClockFace: return {32, 31};
  }
  return {};
}

QPixmap picture(Picture which, qreal scale) { return blank(logicalSize(which), scale); }
QImage rulesPicture() {
  QImage img(718, 750, QImage::Format_RGB32);
  img.fill(Qt::white);
  return img;
}
QByteArray cueWav(const QString&) { return {}; }
QStringList cueNames() {
  return {"kozeli", "tavoli", "kispenz", "bone", "kincs", "newgame", "vege", "rekord"};
}
QIcon programIcon() { return {}; }
}  // namespace zaf::art
