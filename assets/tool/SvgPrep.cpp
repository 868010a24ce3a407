// Turns a hand-written SVG source into the self-contained SVG that the game embeds.
#include "SvgPrep.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLineF>
#include <QMap>
#include <QPainterPath>
#include <QRawFont>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cstdlib>
#include <initializer_list>

#include "BuildError.h"

namespace zaf::art::tool {
namespace {
// Text is drawn at this size and scaled down, so hinting and rounding play no part.
constexpr qreal kOutlineSize = 1000;

QByteArray readFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw BuildError(path + ": cannot read: " + f.errorString());
  return f.readAll();
}

// The reader reports the line it stands on now, so a caller that wants the line of a start tag
// must ask before it reads the element's text.
QString where(const QString& path, const QXmlStreamReader& r) {
  return QStringLiteral("%1:%2").arg(path).arg(r.lineNumber());
}

QString num(qreal v) {
  QString s = QString::number(v, 'f', 2);
  while (s.endsWith('0')) s.chop(1);
  if (s.endsWith('.')) s.chop(1);
  return s == "-0" ? QStringLiteral("0") : s;
}

bool isHref(QStringView name) { return name == u"href" || name == u"xlink:href"; }

// Gives every id and every local reference of a part file the file's prefix, so parts of
// different files cannot clash with each other or with the picture's own ids.
QString prefixed(QStringView name, QString value, const QString& prefix) {
  // With the prefix "gems-", the id "ruby" becomes "gems-ruby", the href "#ruby" becomes
  // "#gems-ruby" and "url(#ruby)" becomes "url(#gems-ruby)". Definitions and references have to
  // change alike, or a gradient or a <use> loses its target.
  if (name == u"id") return prefix + value;
  if (isHref(name) && value.startsWith('#')) return '#' + prefix + value.mid(1);
  return value.replace(QStringLiteral("url(#"), "url(#" + prefix);
}

void copyAttributes(QXmlStreamWriter& w, const QXmlStreamAttributes& attrs,
                    const QString& prefix = {}) {
  for (const auto& a : attrs) {
    const QString value = a.value().toString();
    w.writeAttribute(a.qualifiedName().toString(),
                     prefix.isEmpty() ? value : prefixed(a.qualifiedName(), value, prefix));
  }
}

void writeTextAsPath(QXmlStreamReader& r, QXmlStreamWriter& w, const QString& path,
                     const QString& prefix, const Translate& translate, FitReport* fits = nullptr);

// Copies the element the reader stands on, with everything inside it.
void copySubtree(QXmlStreamReader& r, QXmlStreamWriter& w, const QString& path,
                 const QString& prefix = {}, const Translate& translate = {}) {
  // Counts the elements opened here and not yet closed. The copy ends when it falls back to 0,
  // with the reader still on the element's end tag, so the caller's next readNext() goes on to
  // whatever follows. A read error also ends the loop, without an exception; the callers look at
  // hasError() afterwards.
  int depth = 0;
  do {
    switch (r.tokenType()) {
      case QXmlStreamReader::StartElement:
        if (r.qualifiedName() == u"text") {
          // This reads up to the end tag of the <text> and writes a complete <path>, so depth
          // stays as it was. If the <text> is itself the element to copy, depth is still 0 and the
          // function returns at once.
          writeTextAsPath(r, w, path, prefix, translate);
          break;
        }
        w.writeStartElement(r.qualifiedName().toString());
        copyAttributes(w, r.attributes(), prefix);
        ++depth;
        break;
      case QXmlStreamReader::EndElement:
        w.writeEndElement();
        --depth;
        break;
      case QXmlStreamReader::Characters:
        if (!r.isWhitespace()) w.writeCharacters(r.text().toString());
        break;
      default:
        break;
    }
    if (depth == 0) return;
    r.readNext();
  } while (!r.atEnd());
}

// Prefixes such as xlink: stay part of the names, and xmlns declarations stay plain
// attributes, so a copy writes them back exactly as they were.
struct Reader : QXmlStreamReader {
  explicit Reader(const QByteArray& data) : QXmlStreamReader(data) {
    // Without this the reader would split names from their prefixes and take the xmlns
    // declarations out of the attributes.
    setNamespaceProcessing(false);
  }
};

// Every <defs> of a part file, copied with prefixed ids.
void writePartDefs(QXmlStreamWriter& w, const QString& path, const QString& prefix) {
  // The copy takes in a whole <defs>, so one nested in another is not copied twice. No translation
  // is passed on: a <text> in a part file is outlined in its source wording, though as a word it
  // still needs zaf:width.
  const QByteArray data = readFile(path);
  Reader r(data);
  while (!r.atEnd()) {
    r.readNext();
    if (r.isStartElement() && r.qualifiedName() == u"defs") copySubtree(r, w, path, prefix);
  }
  if (r.hasError()) throw BuildError(where(path, r) + ": " + r.errorString());
}

struct External {
  QString file;  // as written in the href
  QString prefix;
};

// Part files named by hrefs of the form file.svg#id, each with its id prefix.
QMap<QString, External> externalFiles(const QString& path, const QByteArray& data) {
  // Keyed by the file as written, so a part file named by many hrefs is embedded once, and the
  // map's sorted order keeps the output the same from run to run.
  QMap<QString, External> files;
  Reader r(data);
  while (!r.atEnd()) {
    r.readNext();
    if (!r.isStartElement()) continue;
    for (const auto& a : r.attributes()) {
      if (!isHref(a.qualifiedName())) continue;
      const QString v = a.value().toString();
      const qsizetype hash = v.indexOf('#');
      // -1 means no fragment and 0 a reference within this document; neither names a file.
      // "gems.svg#ruby" has the hash at 8, which gives the file "gems.svg" and the prefix "gems-".
      if (hash <= 0) continue;
      const QString file = v.left(hash);
      files[file] = {file, QFileInfo(file).completeBaseName() + '-'};
    }
  }
  if (r.hasError()) throw BuildError(where(path, r) + ": " + r.errorString());
  return files;
}

// Takes a plain number or one in px, so "12" and "12px" both give 12. An empty value is no number
// and throws, which is how a missing font-size is caught.
qreal parseLength(const QString& context, QStringView attr, QStringView v) {
  QStringView s = v.trimmed();
  if (s.endsWith(u"px")) s.chop(2);
  bool ok = false;
  const double d = s.toDouble(&ok);
  if (!ok) throw BuildError(context + ": " + attr.toString() + " is not a number: " + v.toString());
  return d;
}


// The attributes of <text> that the outline replaces; all others pass to the <path>.
bool isTextAttribute(QStringView n) {
  return n == u"x" || n == u"y" || n == u"font-family" || n == u"font-size" ||
         n == u"font-style" || n == u"font-weight" || n == u"text-anchor" ||
         n == u"its:translate" || n == u"zaf:width";
}

// Names, numbers and signs stay as they are: only a text with a letter is a word, and the
// game's name is marked its:translate="no".
bool isWord(const QXmlStreamAttributes& attrs, const QString& text) {
  return attrs.value("its:translate") != u"no" &&
         std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

// The widest a word may be drawn, from zaf:width, which every word must give.
qreal widthOf(const QString& context, const QXmlStreamAttributes& attrs) {
  if (!attrs.hasAttribute("zaf:width"))
    throw BuildError(context + ": a <text> to translate needs zaf:width, the widest it may be");
  return parseLength(context, u"zaf:width", attrs.value("zaf:width"));
}

void writeTextAsPath(QXmlStreamReader& r, QXmlStreamWriter& w, const QString& path,
                     const QString& prefix, const Translate& translate, FitReport* fits) {
  // Taken before the text is read, because reading moves the reader on to the end tag, which may
  // stand on a later line.
  const QString context = where(path, r);
  const QXmlStreamAttributes attrs = r.attributes();
  // Joined in the same way as in svgMessages, so the string looked up here is the one that was
  // handed out for translation.
  const QString source = r.readElementText().simplified();
  // readElementText() raises an error on a child element, so a <tspan>, for instance, ends up
  // here.
  if (r.hasError()) throw BuildError(context + ": <text> may hold plain text only");
  const bool word = isWord(attrs, source);
  const qreal room = word ? widthOf(context, attrs) : 0;
  const QString text = word && translate ? translate(source).simplified() : source;
  QString family = attrs.value("font-family").toString().trimmed();
  family.remove('\'').remove('"');
  if (family.isEmpty()) throw BuildError(context + ": <text> needs a font-family");
  const qreal size = parseLength(context, u"font-size", attrs.value("font-size"));
  const qreal x = attrs.hasAttribute("x") ? parseLength(context, u"x", attrs.value("x")) : 0;
  const qreal y = attrs.hasAttribute("y") ? parseLength(context, u"y", attrs.value("y")) : 0;
  const bool bold = attrs.value("font-weight") == u"bold";
  const bool italic = attrs.value("font-style") == u"italic";
  QFont font;
  try {
    // Checked against the text to be drawn, not the source: a translation with a letter the font
    // lacks stops the build.
    font = requireFont(family, bold, italic, text);
  } catch (const BuildError& e) {
    throw BuildError(context + ": " + QString::fromStdString(e.what()));
  }
  font.setPixelSize(int(kOutlineSize));

  QPainterPath outline;
  outline.addText(0, 0, font, text);
  const qreal advance = QFontMetricsF(font).horizontalAdvance(text);
  const QStringView anchor = attrs.value("text-anchor");
  // Measured in units of the outline at kOutlineSize and scaled by k later, so a text that is set
  // smaller stays centred or right-aligned on its x.
  qreal shift = 0;
  if (anchor == u"middle") shift = -advance / 2;
  else if (anchor == u"end") shift = -advance;
  else if (!anchor.isEmpty() && anchor != u"start")
    throw BuildError(context + ": unknown text-anchor " + anchor.toString());
  // At size 20, k is 0.02. A text with an advance of 6000 is then 120 wide; in a room of 100 it is
  // 20 over, and k drops to 100 / 6000, about 0.0167, as if the size were 16.7. A word still in
  // its source wording throws instead, also when the translation equals the source.
  qreal k = size / kOutlineSize;
  const qreal overAtFull = advance * k - room;
  if (word && overAtFull > 0) {
    if (text == source)
      throw BuildError(QStringLiteral("%1: \"%2\" is %3 wide, more than its zaf:width %4")
                           .arg(context, text).arg(advance * k).arg(room));
    k = room / advance;  // a longer translation is set smaller, on the same baseline
  }
  if (word && fits) {
    const QString why = overAtFull > 0 ? QStringLiteral("%1 px wider than its %2 px").arg(overAtFull, 0, 'f', 1).arg(room)
                                       : QString();
    // The third value is the share of the asked size that was kept, 1 when nothing shrank and 0.83
    // in a fall from 20 to 16.7. The fourth is the width beyond the room, negative while there is
    // space to spare. The reason stays empty for a text that fits at full size.
    fits->push_back({context, text, k * kOutlineSize / size, advance * k - room, why});
  }
  // Scales around the start of the baseline, then moves that point to x, corrected for the anchor,
  // and y. The baseline therefore stays at y whatever k is.
  outline = QTransform(k, 0, 0, k, x + shift * k, y).map(outline);

  w.writeStartElement("path");
  w.writeAttribute("d", pathData(outline));
  for (const auto& a : attrs) {
    if (isTextAttribute(a.qualifiedName())) continue;
    const QString v = a.value().toString();
    w.writeAttribute(a.qualifiedName().toString(),
                     prefix.isEmpty() ? v : prefixed(a.qualifiedName(), v, prefix));
  }
  w.writeEndElement();
}
// Qt names a family that two foundries provide "Family [foundry]"; either is the family.
bool sameFamily(const QString& found, const QString& family) {
  // The space and bracket matter: "Liberation Sans" must not accept "Liberation Sans Narrow",
  // which a bare prefix test would.
  return found == family || found.startsWith(family + " [");
}
}  // namespace

// The path from an absolute M on in relative commands (m, l, h, v, q, c), on a grid of 1/100 unit. Steps are taken
// between rounded points, so they add up to the rounded absolute points without drift. Curves
// that are raised quadratics, as every TrueType outline is, are written as quadratics again.
QString pathData(const QPainterPath& path) {
  QString d;
  QChar last;
  QPoint at;  // the current point, in hundredths
  auto grid = [](qreal x, qreal y) { return QPoint(qRound(x * 100), qRound(y * 100)); };
  auto number = [&d](int v) {
    // A space is needed only between a digit and a number without a sign, since a minus or a
    // command letter separates by itself.
    if (v >= 0 && !d.isEmpty() && (d.back().isDigit() || d.back() == '.')) d += ' ';
    if (v < 0) d += '-';
    const int a = std::abs(v);
    d += QString::number(a / 100);
    // Hundredths to the shortest decimal: 100 gives "1", 150 gives "1.5" and 105 gives "1.05",
    // where the padding keeps the zero.
    if (a % 100) d += (a % 10 ? QStringLiteral(".%1").arg(a % 100, 2, 10, QChar('0'))
                              : QStringLiteral(".%1").arg(a % 100 / 10));
  };
  auto command = [&](QChar c, std::initializer_list<QPoint> points) {
    // A repeated command may drop its letter in SVG, except m: further pairs after an m are read
    // as line-to, so each move needs its own.
    if (c != last || c == 'm') d += c;
    last = c;
    for (QPoint p : points) {
      if (c != 'v') number(p.x() - at.x());
      if (c != 'h') number(p.y() - at.y());
    }
    at = *(points.end() - 1);
  };
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    const QPoint p = grid(e.x, e.y);
    if (e.type == QPainterPath::MoveToElement && i == 0) {
      // Absolute, so that the data of several paths can follow each other in one d.
      d += 'M';
      last = 'M';
      number(p.x());
      number(p.y());
      at = p;
    } else if (e.type == QPainterPath::MoveToElement) {
      command('m', {p});
    } else if (e.type == QPainterPath::LineToElement) {
      // Compares rounded points, so a line that is level on the grid becomes h even if its exact
      // ends differ slightly. A step that rounds to nothing is written as h0.
      command(p.y() == at.y() ? 'h' : p.x() == at.x() ? 'v' : 'l', {p});
    } else if (e.type == QPainterPath::CurveToElement && i + 2 < path.elementCount()) {
      // Qt stores a cubic as three elements: the first control point, then two data elements for
      // the second control point and the end. The element before it holds the start.
      const QPointF p0 = path.elementAt(i - 1), c1 = e, c2 = path.elementAt(i + 1),
                    p3 = path.elementAt(i + 2);
      // Raising a quadratic with control point q gives c1 = (p0 + 2q) / 3 and c2 = (p3 + 2q) / 3;
      // here each is solved for q. For p0 (0, 0), c1 (2, 4), c2 (4, 4) and p3 (6, 0) both give (3,
      // 6), so the curve is a quadratic. The limit below is half a grid step.
      const QPointF q1 = (3 * c1 - p0) / 2, q2 = (3 * c2 - p3) / 2;
      const QPoint end = grid(p3.x(), p3.y());
      // The relative steps of a curve all start at the current point.
      const QPoint from = at;
      if (QLineF(q1, q2).length() < 0.005) {
        d += last == 'q' ? QString() : QStringLiteral("q");
        last = 'q';
        const QPoint q = grid(q1.x(), q1.y());
        number(q.x() - from.x()); number(q.y() - from.y());
      } else {
        d += last == 'c' ? QString() : QStringLiteral("c");
        last = 'c';
        const QPoint a = grid(c1.x(), c1.y()), b = grid(c2.x(), c2.y());
        number(a.x() - from.x()); number(a.y() - from.y());
        number(b.x() - from.x()); number(b.y() - from.y());
      }
      number(end.x() - from.x()); number(end.y() - from.y());
      at = end;
      // Steps over the two data elements just used; the loop adds the third step.
      i += 2;
    }
  }
  return d;
}

QFont requireFont(const QString& family, bool bold, bool italic, const QString& text) {
  const QStringList families = QFontDatabase::families();
  if (std::none_of(families.begin(), families.end(),
                   [&](const QString& f) { return sameFamily(f, family); }))
    throw BuildError("the font \"" + family +
                     "\" is not installed (fonts-urw-base35 has Z003, fonts-liberation has "
                     "Liberation Serif and Sans)");
  QFont font(family);
  font.setBold(bold);
  font.setItalic(italic);
  font.setKerning(true);
  font.setHintingPreference(QFont::PreferNoHinting);
  // Without this Qt would quietly take a missing glyph from another font, and the picture would
  // mix typefaces.
  font.setStyleStrategy(QFont::NoFontMerging);
  // Asking for a font by name can yield a substitute, so the family Qt really matched is compared
  // as well as the list of installed ones.
  if (!sameFamily(QFontInfo(font).family(), family))
    throw BuildError("the font \"" + family + "\" was asked for but \"" +
                     QFontInfo(font).family() + "\" was found");
  const QRawFont raw = QRawFont::fromFont(font);
  for (const QChar c : text)
    if (!c.isSpace() && !raw.supportsCharacter(c))
      throw BuildError("the font \"" + family + "\" has no glyph for '" + QString(c) + "'");
  return font;
}

std::vector<Message> svgMessages(const QString& path, const QString& shown) {
  // Reads this one file and does not follow hrefs into part files, in step with prepareSvg, which
  // translates the texts of the main document alone.
  const QByteArray data = readFile(path);
  std::vector<Message> found;
  Reader r(data);
  while (!r.atEnd()) {
    r.readNext();
    if (!r.isStartElement() || r.qualifiedName() != u"text") continue;
    // Place and line are noted before the text is read, while the reader is still on the start
    // tag.
    const QString context = where(path, r);
    const int line = int(r.lineNumber());
    const QXmlStreamAttributes attrs = r.attributes();
    const QString text = r.readElementText().simplified();
    if (!isWord(attrs, text)) continue;
    const qreal room = widthOf(context, attrs);
    found.push_back({text, QStringLiteral("%1:%2").arg(shown).arg(line),
                     QStringLiteral("Drawn in a picture, at most %1 pixels wide at %2 px in %3; "
                                    "a longer text is set smaller.")
                         .arg(room)
                         .arg(attrs.value("font-size").toString(),
                              attrs.value("font-family").toString())});
  }
  if (r.hasError()) throw BuildError(where(path, r) + ": " + r.errorString());
  return found;
}

QByteArray prepareSvg(const QString& path, const Translate& translate, FitReport* fits) {
  const QByteArray data = readFile(path);
  const QString dir = QFileInfo(path).absolutePath();
  // A pass of its own, because the parts' definitions are written right after the root's start
  // tag, before the hrefs further down have been met.
  const QMap<QString, External> parts = externalFiles(path, data);

  QByteArray out;
  QXmlStreamWriter w(&out);
  w.writeStartDocument();
  Reader r(data);
  bool root = true;
  while (!r.atEnd()) {
    r.readNext();
    switch (r.tokenType()) {
      case QXmlStreamReader::StartElement: {
        if (r.qualifiedName() == u"text") {
          writeTextAsPath(r, w, path, {}, translate, fits);
          break;
        }
        w.writeStartElement(r.qualifiedName().toString());
        for (const auto& a : r.attributes()) {
          QString v = a.value().toString();
          const qsizetype hash = v.indexOf('#');
          if (isHref(a.qualifiedName()) && hash > 0) {
            // "gems.svg#ruby" becomes "#gems-ruby", the id that writePartDefs gives the same
            // element when it copies it into this document.
            v = '#' + parts.value(v.left(hash)).prefix + v.mid(hash + 1);
          }
          w.writeAttribute(a.qualifiedName().toString(), v);
        }
        // Must follow the loop over the attributes: once a child element is opened, the writer can
        // add none to the root. File names in hrefs are taken relative to the folder of this
        // picture.
        if (root) {
          root = false;
          if (!parts.isEmpty()) {
            w.writeStartElement("defs");
            for (const External& e : parts) writePartDefs(w, dir + '/' + e.file, e.prefix);
            w.writeEndElement();
          }
        }
        break;
      }
      case QXmlStreamReader::EndElement:
        w.writeEndElement();
        break;
      case QXmlStreamReader::Characters:
        if (!r.isWhitespace()) w.writeCharacters(r.text().toString());
        break;
      default:
        break;
    }
  }
  if (r.hasError()) throw BuildError(where(path, r) + ": " + r.errorString());
  w.writeEndDocument();
  return out;
}

QByteArray extractElement(const QByteArray& prepared, const QString& id, QRectF viewBox,
                          QSize size) {
  QByteArray out;
  QXmlStreamWriter w(&out);
  w.writeStartDocument();
  Reader r(prepared);
  // 0 before the root and 1 inside it. It goes no deeper, since each child is copied or skipped
  // whole and its end tag is passed by the next readNext(). The end tag seen in the loop is thus
  // the root's.
  int depth = 0;
  bool found = false;
  while (!r.atEnd()) {
    r.readNext();
    if (r.isEndElement()) {
      if (--depth == 0) w.writeEndElement();
      continue;
    }
    if (!r.isStartElement()) continue;
    if (depth == 0) {
      w.writeStartElement(r.qualifiedName().toString());
      for (const auto& a : r.attributes()) {
        const QStringView n = a.qualifiedName();
        // The caller's size and viewBox replace these three; the root's other attributes stay,
        // among them the xmlns declarations that names such as xlink:href depend on.
        if (n != u"width" && n != u"height" && n != u"viewBox")
          w.writeAttribute(n.toString(), a.value().toString());
      }
      w.writeAttribute("width", QString::number(size.width()));
      w.writeAttribute("height", QString::number(size.height()));
      w.writeAttribute("viewBox", QStringLiteral("%1 %2 %3 %4")
                                      .arg(num(viewBox.x()), num(viewBox.y()),
                                           num(viewBox.width()), num(viewBox.height())));
      ++depth;
      continue;
    }
    // The definitions come along because the element may refer to them. The element itself has to
    // be a direct child of the root: one inside a group is skipped with its group, and the call
    // ends in the error below.
    const bool wanted = r.qualifiedName() == u"defs" || r.attributes().value("id") == id;
    if (depth == 1 && wanted) {
      found = found || r.attributes().value("id") == id;
      copySubtree(r, w, {});
    } else {
      r.skipCurrentElement();
    }
  }
  if (r.hasError() || !found) throw BuildError("cannot extract element " + id);
  w.writeEndDocument();
  return out;
}

void writeContent(QXmlStreamWriter& w, const QByteArray& prepared, const QString& prefix) {
  // The root's tag and attributes are left out, so the caller must already have an element open in
  // w, with the xmlns declarations the copied names need. Each child of the root is copied with
  // its ids and references prefixed, which lets several documents share one file.
  Reader r(prepared);
  int depth = 0;
  while (!r.atEnd()) {
    r.readNext();
    if (r.isStartElement()) {
      if (depth == 0) {
        ++depth;  // the root: its children are what we copy
        continue;
      }
      copySubtree(r, w, {}, prefix);
    } else if (r.isEndElement()) {
      --depth;
    }
  }
  if (r.hasError()) throw BuildError("cannot copy a prepared document: " + r.errorString());
}
}  // namespace zaf::art::tool
