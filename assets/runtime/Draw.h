// Rendering of our SVG pictures into images, shared by the build tool and the game.
#pragma once
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include "ArtNames.h"

class QSvgRenderer;

namespace zaf::art::draw {
// Device pixels for a logical size at a device scale; never empty.
QSize deviceSize(QSize logical, qreal scale);
// One element (by id) scaled onto logical size x scale device pixels over background. The
// element's bounds (every sheet cell carries an invisible frame for this) fill the image.
QImage element(QSvgRenderer& svg, const QString& id, QSize logical, qreal scale,
               QColor background);
// The whole document, likewise.
QImage whole(QSvgRenderer& svg, QSize logical, qreal scale, QColor background);
// Element ids in the sheets: tile N of ImageList1 in a look (the colour-safe far hints are
// "tilecN", every other tile is "tileN" in both looks), picture N of ImageList2.
QString tileId(int index, TileLook look = TileLook::Catalogue);
QString soundId(int index);
}  // namespace zaf::art::draw
