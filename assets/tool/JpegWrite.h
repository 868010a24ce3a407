// Baseline JFIF encoding through libjpeg, so that sampling and progression are ours to set.
#pragma once
#include <QByteArray>
#include <QImage>

namespace zaf::art::tool {
// Baseline (not progressive), three components (YCbCr) each sampled 1x1, JFIF header.
QByteArray encodeJpeg(const QImage& image, int quality);
}  // namespace zaf::art::tool
