// Turns a hand-written SVG source into the self-contained SVG that the game embeds.
#pragma once
#include <QByteArray>
#include <QFont>
#include <QRectF>
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

class QPainterPath;
class QXmlStreamWriter;

namespace zaf::art::tool {
// A source text's translation, or the text itself; an empty function keeps every text.
using Translate = std::function<QString(const QString&)>;

// A text to translate, as the catalogue's template holds it.
struct Message {
  QString text;     // the source text (an msgid)
  QString where;    // "file:line", relative to the source folder
  QString comment;  // for the translator, or empty
};

// A text as the tool set it in its room: at the source's size, or smaller where a longer
// translation needed it. The tool prints those set smaller and writes every one to a report.
struct Fitted {
  QString where;      // "file:line" of a picture's word, or the rules file for its text
  QString text;       // as drawn
  qreal scale = 1;    // its size as a share of the size the source gives it
  qreal over = 0;     // how far the text as drawn reaches past its room, in pixels; <= 0 fits
  QString why;        // where it was set smaller: how far the source's size reached past
};
using FitReport = std::vector<Fitted>;

// Reads path and returns it with every part that it takes from another file
// (href="parts.svg#id") copied in under a prefixed id, and every <text> turned into the
// outlines of its font, so the result draws the same on a machine without our fonts.
// A <text> with a letter in it and without its:translate="no" is a word to translate: it goes
// through translate, and it names the widest it may be drawn (zaf:width, in user units); a
// translation wider than that is set at the font size that fits. The source text must fit.
// fits, when given, gets every word to translate as it was set.
QByteArray prepareSvg(const QString& path, const Translate& translate = {}, FitReport* fits = nullptr);

// The words to translate of a picture source, as prepareSvg finds them; where names the file
// as shown.
std::vector<Message> svgMessages(const QString& path, const QString& shown);

// The installed font of this family; throws a BuildError when the family is missing or a
// character of text has no glyph in it, rather than letting the system pick a stand-in.
QFont requireFont(const QString& family, bool bold, bool italic, const QString& text);

// A standalone SVG of one top-level element of a prepared document: the document's <defs>,
// the element, and a viewBox on its bounds, size x size user units.
QByteArray extractElement(const QByteArray& prepared, const QString& id, QRectF viewBox,
                          QSize size);

// The d attribute of an SVG path for path, in absolute commands, to 1/100 of a unit.
QString pathData(const QPainterPath& path);

// Writes every element inside the root of a prepared document to w, each id and each local
// reference given prefix, so that several documents can share one file.
void writeContent(QXmlStreamWriter& w, const QByteArray& prepared, const QString& prefix);
}  // namespace zaf::art::tool
