// Decoding of the rules picture through libjpeg, called directly rather than through a plugin.
#pragma once
#include <QByteArray>
#include <QImage>

namespace zaf::art {
// A null image when data is not a JPEG that libjpeg can decode.
QImage decodeJpeg(const QByteArray& data);
}  // namespace zaf::art
