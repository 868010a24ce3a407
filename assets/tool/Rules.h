// The rules picture: our Hungarian text laid out over its frame, with copies of game pictures.
#pragma once
#include <QImage>
#include <QString>
#include <functional>

namespace zaf::art::tool {
// Draws a picture of the game for the text: kind ("tile", "sound", "panel"), the element's
// id in that picture, and the square size in pixels.
using PictureSource = std::function<QImage(const QString& kind, const QString& id, int size)>;

// frame: prepared SVG of the background, with an element "text-area" where the text goes.
// html: the text; <img src="art:KIND/ID/SIZE"> places a picture of the game.
QImage renderRules(const QByteArray& frame, const QString& htmlPath, const PictureSource& art);
}  // namespace zaf::art::tool
