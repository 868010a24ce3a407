// The Windows icon file: a directory of images, written by hand since Qt writes no .ico.
#include "Ico.h"

#include <QBuffer>
#include <QtEndian>

#include "BuildError.h"

namespace zaf::art::tool {
namespace {
void put16(QByteArray& out, int v) {
  const auto u = qToLittleEndian(static_cast<quint16>(v));
  out.append(reinterpret_cast<const char*>(&u), 2);
}
void put32(QByteArray& out, qint64 v) {
  const auto u = qToLittleEndian(static_cast<quint32>(v));
  out.append(reinterpret_cast<const char*>(&u), 4);
}

QByteArray png(const QImage& image) {
  QByteArray data;
  QBuffer buf(&data);
  buf.open(QIODevice::WriteOnly);
  if (!image.save(&buf, "PNG")) throw BuildError("cannot encode an icon image as PNG");
  return data;
}

// A device-independent bitmap as an icon holds it: the header counts the colour rows and the
// mask's rows together, both run bottom-up, and the mask (1 = transparent) pads each row to
// 32 bits.
QByteArray dib(const QImage& image) {
  const int w = image.width(), h = image.height();
  const int maskRow = (w + 31) / 32 * 4;
  QByteArray out;
  put32(out, 40);
  put32(out, w);
  put32(out, 2 * h);
  put16(out, 1);   // planes
  put16(out, 32);  // bits per pixel
  put32(out, 0);   // BI_RGB
  put32(out, qint64(w) * h * 4 + qint64(maskRow) * h);
  for (int i = 0; i < 4; ++i) put32(out, 0);  // resolution and palette: unused
  for (int y = h - 1; y >= 0; --y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      const QRgb c = line[x];
      out.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c))).append(char(qAlpha(c)));
    }
  }
  for (int y = h - 1; y >= 0; --y) {
    QByteArray row(maskRow, '\0');
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < w; ++x)
      if (qAlpha(line[x]) == 0) row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
    out.append(row);
  }
  return out;
}
}  // namespace

QByteArray icoFile(const std::vector<QImage>& images) {
  std::vector<QByteArray> data;
  for (const QImage& image : images) {
    if (image.width() != image.height() || image.width() < 1 || image.width() > 256)
      throw BuildError(QStringLiteral("an icon image must be square and 1 to 256 pixels, not %1 x %2")
                           .arg(image.width()).arg(image.height()));
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    data.push_back(argb.width() == 256 ? png(argb) : dib(argb));
  }
  QByteArray out;
  put16(out, 0);  // reserved
  put16(out, 1);  // an icon, not a cursor
  put16(out, int(images.size()));
  qint64 offset = 6 + 16 * qint64(images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    const int size = images[i].width();
    out.append(char(size == 256 ? 0 : size)).append(char(size == 256 ? 0 : size));  // 0 is 256
    out.append(char(0)).append(char(0));  // no palette, reserved
    put16(out, 1);
    put16(out, 32);
    put32(out, data[i].size());
    put32(out, offset);
    offset += data[i].size();
  }
  for (const QByteArray& d : data) out.append(d);
  return out;
}
}  // namespace zaf::art::tool
