// Turns a hand-written SVG source into the self-contained SVG that the game embeds.
#pragma once
#include <QByteArray>
#include <QFont>
#include <QRectF>
#include <QSize>
#include <QString>

class QPainterPath;
class QXmlStreamWriter;

namespace zaf::art::tool {
// Reads path and returns it with every part that it takes from another file
// (href="parts.svg#id") copied in under a prefixed id, and every <text> turned into the
// outlines of its font, so the result draws the same on a machine without our fonts.
QByteArray prepareSvg(const QString& path);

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
