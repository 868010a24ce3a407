// The game's pictures, rules picture, sounds and icon, rendered or decoded from embedded sources.
#pragma once
#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QUrl>

#include "ArtNames.h"
#include "Cue.h"

namespace zaf::art {
// Every pixmap below carries devicePixelRatio = scale, so it paints at its logical size; an
// index out of range or a scale <= 0 gives a null pixmap. Call from the GUI thread only.

// Picture index (0..34) of ImageList1: 32x32 logical pixels, drawn through its mask onto
// white, rendered from the SVG at scale (device pixels per logical pixel); cached. In the
// colour-safe look the far hints (11-14, 16-19) carry a second arrow head; every other
// index is the same picture in both looks.
QPixmap tile(int index, qreal scale, TileLook look = TileLook::Catalogue);
// Picture index (0..1) of ImageList2: 58x59 logical, on white.
QPixmap soundButton(int index, qreal scale);
QPixmap picture(Picture which, qreal scale);
QSize logicalSize(Picture which);
// The rules picture, 718 x 750 logical. At scale 1 it is the embedded JPEG, decoded with
// libjpeg; at any other scale it is drawn from its vector source, so its text is as sharp
// as the side panel beside it. Cached.
QPixmap rules(qreal scale);
// The embedded JPEG of the rules picture, decoded; a null image if it cannot be.
QImage rulesPicture();
// The rules picture's JPEG file itself: baseline JFIF, 718 x 750, no chroma subsampling.
QByteArray rulesJpeg();
// The WAV file of a cue, as the program stores it.
QByteArray cueWav(Cue cue);
// Where the WAV file of a cue lies among the program's resources, as a URL for Qt's players.
QUrl cueUrl(Cue cue);
// The program icon for the running program's windows (the sizes up to 128).
QIcon programIcon();
// The program icon at one of kDesktopIconSizes, as the build drew it; null for other sizes.
QImage programIconImage(int size);
}  // namespace zaf::art
