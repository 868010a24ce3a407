// How a picture looks to a player without red or green cones: the simulations of Machado,
// Oliveira and Fernandes (2009) at severity 1.0, applied in linear RGB.
#include "ColourVision.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zaf::art::review {
namespace {
using Matrix = std::array<std::array<double, 3>, 3>;

// The published matrices for severity 1.0. Each row sums to 1, so grey stays grey.
constexpr Matrix kDeuteranopia{{{0.367322, 0.860646, -0.227968},
                                {0.280085, 0.672501, 0.047413},
                                {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kProtanopia{{{0.152286, 1.052583, -0.204868},
                              {0.114503, 0.786281, 0.099216},
                              {-0.003882, -0.048116, 1.051998}}};

// The sRGB transfer function and its inverse.
double linear(int c) {
  const double v = c / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
int encoded(double l) {
  l = std::clamp(l, 0.0, 1.0);
  const double v = l <= 0.0031308 ? 12.92 * l : 1.055 * std::pow(l, 1 / 2.4) - 0.055;
  return int(std::lround(v * 255));
}

const std::array<double, 256>& toLinear() {
  static const auto table = [] {
    std::array<double, 256> t{};
    for (int i = 0; i < 256; ++i) t[std::size_t(i)] = linear(i);
    return t;
  }();
  return table;
}
}  // namespace

bool parseDeficiency(std::string_view name, Deficiency& out) {
  if (name == "deuteranopia") out = Deficiency::Deuteranopia;
  else if (name == "protanopia") out = Deficiency::Protanopia;
  else return false;
  return true;
}

QRgb simulate(QRgb colour, Deficiency d) {
  const Matrix& m = d == Deficiency::Deuteranopia ? kDeuteranopia : kProtanopia;
  const auto& lin = toLinear();
  const double in[3] = {lin[std::size_t(qRed(colour))], lin[std::size_t(qGreen(colour))],
                        lin[std::size_t(qBlue(colour))]};
  int out[3];
  for (std::size_t row = 0; row < 3; ++row)
    out[row] = encoded(m[row][0] * in[0] + m[row][1] * in[1] + m[row][2] * in[2]);
  return qRgba(out[0], out[1], out[2], qAlpha(colour));
}

QImage simulate(const QImage& image, Deficiency d) {
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) line[x] = simulate(line[x], d);
  }
  return out;
}
}  // namespace zaf::art::review
