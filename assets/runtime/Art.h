// The game's pictures, rules picture, sounds and icon, rendered or decoded from embedded sources.
#pragma once
#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace zaf::art {
// Every pixmap below carries devicePixelRatio = scale, so it paints at its logical size; an
// index out of range or a scale <= 0 gives a null pixmap. Call from the GUI thread only.

// Picture index (0..34) of ImageList1: 32x32 logical pixels, drawn through its mask onto
// white, rendered from the SVG at scale (device pixels per logical pixel); cached.
QPixmap tile(int index, qreal scale);
// Picture index (0..1) of ImageList2: 58x59 logical, on white.
QPixmap soundButton(int index, qreal scale);
enum class Picture {
  PanelBackground,    // 275 x 750, main window Image1
  NameBackground,     // 400 x 300, name window Image1
  SummaryBackground,  // 400 x 300, summary window Image1
  OkButton,           // 65 x 65
  ClockFace,          // 32 x 31
};
QPixmap picture(Picture which, qreal scale);
QSize logicalSize(Picture which);
// The rules picture, 718 x 750, decoded from the embedded JPEG with libjpeg.
QImage rulesPicture();
// The WAV file bytes of a cue by its lower-case name ("bone", "kincs", ...); empty if unknown.
// Any case finds it; the files are stored upper case, at :/zaf/sounds/BONE.wav and so on.
QByteArray cueWav(const QString& name);
// The names of the eight cues, lower case.
QStringList cueNames();
// The program icon (all sizes).
QIcon programIcon();
}  // namespace zaf::art
