// The Windows icon file: a directory of images, written by hand since Qt writes no .ico.
#pragma once
#include <QByteArray>
#include <QImage>
#include <vector>

namespace zaf::art::tool {
// An .ico holding each image, square and at most 256 pixels, 32 bits with alpha: the smaller
// ones as bitmaps with their AND mask, 256 as PNG, as Windows itself stores large icons.
// Throws BuildError for an image that an icon cannot hold.
QByteArray icoFile(const std::vector<QImage>& images);
}  // namespace zaf::art::tool
