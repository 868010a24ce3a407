// The rules picture: our text, Hungarian or translated, laid out over its frame, with copies of game pictures.
#pragma once
#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>
#include <vector>

#include "SvgPrep.h"

namespace zaf::art::tool {
struct RulesPicture {
  QImage image;    // 718 x 750 pixels, for the JPEG that the game shows at scale 1
  QByteArray svg;  // the same picture as a self-contained SVG, its text in outlines
  Fitted fit;      // how the text was set in its area
};

// frame: prepared SVG of the background, with an element "text-area" where the text goes.
// html: the text; <img src="art:KIND/ID/SIZE"> places a picture of the game, SIZE pixels
// square: KIND "tile" (ID is the index), "sound" (the index) or "panel" (an element's id).
// pictures: the prepared documents by name ("tiles", "sound", "panel").
// Both results come from one layout, so they agree to the pixel; the SVG draws the game's
// pictures from their own vector sources.
// translate: the text's units (a paragraph, a heading, a list item or a table cell each,
// markup and all) in another language. The source text must fit its area; a translation
// that does not (too tall, or a word wider than its line or cell) is set smaller as a whole,
// pictures and spaces with it, at the largest size that fits, and never stops the build.
RulesPicture renderRules(const QByteArray& frame, const QString& htmlPath,
                         const QHash<QString, QByteArray>& pictures, const Translate& translate = {});

// The rules' HTML with its units through translate, as the picture sets it.
QString rulesText(const QString& htmlPath, const Translate& translate = {});

// The units of the text to translate, each with the markup inside it, its whitespace joined;
// a unit without a letter (pictures, numbers) is left out. where names the file as shown.
std::vector<Message> rulesMessages(const QString& htmlPath, const QString& shown);
}  // namespace zaf::art::tool
