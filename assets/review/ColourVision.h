// How a picture looks to a player without red or green cones: the simulations of Machado,
// Oliveira and Fernandes (2009) at severity 1.0, applied in linear RGB.
#pragma once
#include <QImage>
#include <QRgb>
#include <string_view>

namespace zaf::art::review {
enum class Deficiency { Deuteranopia, Protanopia };

// The name as the command line gives it ("deuteranopia", "protanopia"); false if unknown.
bool parseDeficiency(std::string_view name, Deficiency& out);
QRgb simulate(QRgb colour, Deficiency d);  // alpha is kept
QImage simulate(const QImage& image, Deficiency d);
}  // namespace zaf::art::review
