// Rendering of our SVG pictures into images, shared by the build tool and the game.
#include "Draw.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QtMath>

namespace zaf::art::draw {
namespace {
// Both formats are ones DiskCache stores without conversion; a background with any transparency
// needs the one with alpha.
QImage canvas(QSize logical, qreal scale, QColor background) {
  const bool opaque = background.alpha() == 255;
  QImage img(deviceSize(logical, scale),
             opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
  img.fill(background);
  return img;
}
}  // namespace

QSize deviceSize(QSize logical, qreal scale) {
  // Each side rounds on its own: 275 x 750 at 1.875 gives 516 x 1406. The floor of 1 matters
  // because a QImage with a zero side is null and cannot be painted on.
  return {qMax(1, qRound(logical.width() * scale)), qMax(1, qRound(logical.height() * scale))};
}

QImage element(QSvgRenderer& svg, const QString& id, QSize logical, qreal scale,
               QColor background) {
  QImage img = canvas(logical, scale, background);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // The target is the rounded image size, not logical times scale, so the element reaches the last
  // pixel row and column.
  svg.render(&p, id, QRectF(QPointF(0, 0), QSizeF(img.size())));
  return img;
}

QImage whole(QSvgRenderer& svg, QSize logical, qreal scale, QColor background) {
  QImage img = canvas(logical, scale, background);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  svg.render(&p, QRectF(QPointF(0, 0), QSizeF(img.size())));
  return img;
}

QString tileId(int index, TileLook look) {
  const bool own = look == TileLook::ColourSafe && differsInColourSafeLook(index);
  return (own ? QStringLiteral("tilec%1") : QStringLiteral("tile%1")).arg(index);
}
// The index goes in unchecked; the rules text's ArtObjects tests the resulting id with
// elementExists.
QString soundId(int index) { return QStringLiteral("sound%1").arg(index); }
}  // namespace zaf::art::draw
