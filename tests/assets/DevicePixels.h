// A drawn picture's device pixels, as 32-bit RGB for comparing and sampling by pixel.
#pragma once

#include <QImage>
#include <QPixmap>

inline QImage device(const QPixmap& pm) {
  QImage img = pm.toImage().convertToFormat(QImage::Format_RGB32);
  img.setDevicePixelRatio(1);
  return img;
}
