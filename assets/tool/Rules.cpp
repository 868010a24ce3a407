// The rules picture: our text, Hungarian or translated, laid out over its frame, with copies of game pictures.
#include "Rules.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRegularExpression>
#include <QStringList>
#include <QSvgRenderer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextObjectInterface>
#include <QXmlStreamWriter>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "BuildError.h"
#include "Draw.h"
#include "SvgPrep.h"

namespace zaf::art::tool {
namespace {
constexpr QSize kSize{718, 750};

// A picture of the game that the text names as "art:KIND/ID/SIZE".
struct ArtRef {
  QString document;  // the prepared picture file it is taken from
  QString element;   // the element's id there
  int size = 0;      // the square it is drawn into, in pixels
};

ArtRef parseArt(const QString& name) {
  static const QRegularExpression form(QStringLiteral("^art:(tile|sound|panel)/([\\w-]+)/(\\d+)$"));
  const auto m = form.match(name);
  if (!m.hasMatch()) return {};
  const QString kind = m.captured(1), id = m.captured(2);
  ArtRef ref;
  ref.size = m.captured(3).toInt();
  if (kind == "panel") {
    ref = {"panel", id, ref.size};
  } else {
    bool ok = false;
    const int index = id.toInt(&ok);
    if (!ok) return {};
    ref.document = kind == "tile" ? "tiles" : "sound";
    ref.element = kind == "tile" ? draw::tileId(index) : draw::soundId(index);
  }
  return ref;
}

// Where an element with these bounds lands in a square of size at (0, 0): scaled to fit,
// centred.
QTransform placement(const QRectF& bounds, qreal size) {
  const qreal k = size / qMax(bounds.width(), bounds.height());
  const QPointF offset((size - bounds.width() * k) / 2, (size - bounds.height() * k) / 2);
  return QTransform(k, 0, 0, k, offset.x() - k * bounds.x(), offset.y() - k * bounds.y());
}

// A paint device that keeps what is painted on it as SVG: every shape as a filled outline
// (text too: an engine that draws no text itself gets it from QPaintEngine as the glyphs'
// outlines), and the game's pictures as references to their vector sources.
class SvgRecorder : public QPaintDevice {
 public:
  SvgRecorder() = default;
  QPaintEngine* paintEngine() const override { return &engine_; }

  // rect: the picture's square as drawn, which a text set smaller makes smaller.
  void placeArt(const QRectF& rect, const ArtRef& ref, const QRectF& bounds) {
    const QTransform t = placement(bounds, rect.width()) * QTransform::fromTranslate(rect.x(), rect.y());
    art_.push_back({ref.document + '-' + ref.element, t});
  }

  // The outlines and pictures as SVG elements; throws when something could not be kept.
  void write(QXmlStreamWriter& w) const {
    if (!engine_.error.isEmpty()) throw BuildError(engine_.error);
    w.writeStartElement("g");
    w.writeAttribute("id", "text");
    for (const Run& run : engine_.runs) {
      w.writeStartElement("path");
      w.writeAttribute("d", run.d);
      w.writeAttribute("fill", run.colour.name(QColor::HexRgb));
      if (run.colour.alphaF() < 1) w.writeAttribute("fill-opacity", QString::number(run.colour.alphaF(), 'f', 3));
      if (run.rule == Qt::OddEvenFill) w.writeAttribute("fill-rule", "evenodd");
      w.writeEndElement();
    }
    w.writeEndElement();
    for (const Art& a : art_) {
      const QTransform& t = a.transform;
      w.writeEmptyElement("use");
      w.writeAttribute("xlink:href", '#' + a.id);
      w.writeAttribute("transform", QStringLiteral("matrix(%1 %2 %3 %4 %5 %6)")
                                        .arg(t.m11(), 0, 'g', 6).arg(t.m12(), 0, 'g', 6)
                                        .arg(t.m21(), 0, 'g', 6).arg(t.m22(), 0, 'g', 6)
                                        .arg(t.dx(), 0, 'g', 8).arg(t.dy(), 0, 'g', 8));
    }
  }

 protected:
  // As a QImage of the same size would answer, so that fonts resolve the same on both.
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth: return kSize.width();
      case PdmHeight: return kSize.height();
      case PdmWidthMM: return qRound(kSize.width() * 25.4 / 96);
      case PdmHeightMM: return qRound(kSize.height() * 25.4 / 96);
      case PdmNumColors: return INT_MAX;
      case PdmDepth: return 32;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return 96;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
      default: return QPaintDevice::metric(m);
    }
  }

 private:
  struct Run {
    QColor colour;
    Qt::FillRule rule;
    QString d;
    int elements = 0;  // the path's points, as QPainterPath counts them
  };
  struct Art {
    QString id;
    QTransform transform;
  };

  class Engine : public QPaintEngine {
   public:
    Engine() : QPaintEngine(AllFeatures) {}
    std::vector<Run> runs;
    QString error;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    void updateState(const QPaintEngineState& s) override {
      if (s.state() & DirtyTransform) transform_ = s.transform();
      if (s.state() & DirtyBrush) brush_ = s.brush();
      if (s.state() & DirtyPen) pen_ = s.pen();
      if (s.state() & DirtyOpacity) opacity_ = s.opacity();
    }
    void drawPath(const QPainterPath& path) override {
      if (brush_.style() != Qt::NoBrush) fill(path, brush_);
      if (pen_.style() != Qt::NoPen) {
        QPainterPath outline = QPainterPathStroker(pen_).createStroke(path);
        outline.setFillRule(Qt::WindingFill);
        fill(outline, pen_.brush());
      }
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
      QPainterPath path;
      path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
      QPolygonF polygon;
      for (int i = 0; i < count; ++i) polygon << points[i];
      path.addPolygon(polygon);
      if (mode == PolylineMode) {
        const QBrush brush = brush_;
        brush_ = Qt::NoBrush;
        drawPath(path);
        brush_ = brush;
      } else {
        path.closeSubpath();
        drawPath(path);
      }
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {
      if (error.isEmpty()) error = "the rules text draws a raster picture; only art: pictures are kept";
    }

   private:
    void fill(const QPainterPath& path, const QBrush& brush) {
      if (brush.style() != Qt::SolidPattern) {
        if (error.isEmpty()) error = "the rules text paints with a pattern or gradient";
        return;
      }
      QColor colour = brush.color();
      colour.setAlphaF(colour.alphaF() * float(opacity_));
      const QPainterPath mapped = transform_.map(path);
      // QtSvg refuses a path of more than 32767 points, which a long translation's text in
      // one colour would reach: such a run goes on in a path of its own.
      constexpr int kMostElements = 20000;
      if (!runs.empty() && runs.back().colour == colour && runs.back().rule == mapped.fillRule() &&
          runs.back().elements + mapped.elementCount() <= kMostElements) {
        runs.back().d += pathData(mapped);
        runs.back().elements += mapped.elementCount();
      } else {
        runs.push_back({colour, mapped.fillRule(), pathData(mapped), mapped.elementCount()});
      }
    }
    QTransform transform_;
    QBrush brush_;
    QPen pen_;
    qreal opacity_ = 1;
  };
  mutable Engine engine_;  // QPaintDevice hands its engine out from a const function
  std::vector<Art> art_;
};

// Draws the text's pictures: from the game's own pictures into pixels, or onto the recorder
// as references to them. Registered as the document's handler of images, in place of Qt's,
// which would only know their pixels.
class ArtObjects : public QObject, public QTextObjectInterface {
 public:
  explicit ArtObjects(const QHash<QString, QByteArray>& pictures) : pictures_(pictures) {}
  QString error;  // the first picture that could not be made

  QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat& format) override {
    const ArtRef ref = find(format);
    return QSizeF(ref.size, ref.size);
  }
  void drawObject(QPainter* p, const QRectF& rect, QTextDocument*, int,
                  const QTextFormat& format) override {
    const ArtRef ref = find(format);
    if (ref.size <= 0) return;
    QSvgRenderer& svg = renderer(ref.document);
    const QRectF bounds = svg.boundsOnElement(ref.element);
    if (auto* recorder = dynamic_cast<SvgRecorder*>(p->device())) {
      recorder->placeArt(p->transform().mapRect(rect), ref, bounds);
      return;
    }
    // Drawn at the pixels it covers, also where the text is set smaller.
    const int pixels = qRound(ref.size * p->transform().m11());
    QImage img(pixels, pixels, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter q(&img);
    q.setRenderHint(QPainter::Antialiasing);
    q.setRenderHint(QPainter::SmoothPixmapTransform);
    q.setTransform(placement(bounds, pixels));
    svg.render(&q, ref.element, bounds);
    q.end();
    if (pixels == ref.size) {
      p->drawImage(rect.topLeft(), img);
    } else {
      p->drawImage(rect, img);
    }
  }
  // qobject_cast finds an interface through qt_metacast, which moc would write for a class
  // with Q_OBJECT; this one answer spares the tool a moc step.
  void* qt_metacast(const char* name) override {
    if (name && std::strcmp(name, qobject_interface_iid<QTextObjectInterface*>()) == 0)
      return static_cast<QTextObjectInterface*>(this);
    return QObject::qt_metacast(name);
  }

 private:
  ArtRef find(const QTextFormat& format) {
    const QString name = format.toImageFormat().name();
    const ArtRef ref = parseArt(name);
    const bool known = ref.size > 0 && pictures_.contains(ref.document) &&
                       renderer(ref.document).elementExists(ref.element);
    if (known) return ref;
    if (error.isEmpty()) error = "no picture " + name;
    return {};
  }
  QSvgRenderer& renderer(const QString& document) {
    auto it = renderers_.find(document);
    if (it == renderers_.end())
      it = renderers_.emplace(document, std::make_unique<QSvgRenderer>(pictures_.value(document))).first;
    return *it->second;
  }
  QHash<QString, QByteArray> pictures_;
  std::map<QString, std::unique_ptr<QSvgRenderer>> renderers_;
};

// A unit of the text: a block that holds words and no other block.
const QRegularExpression& unitForm() {
  static const QRegularExpression form(QStringLiteral("<(p|h2|li|td)\\b[^>]*>(.*?)</\\1>"),
                                       QRegularExpression::DotMatchesEverythingOption);
  return form;
}

bool hasWords(const QString& html) {
  static const QRegularExpression markup(QStringLiteral("<[^>]*>|&\\w+;"));
  const QString plain = QString(html).remove(markup);
  return std::any_of(plain.begin(), plain.end(), [](QChar c) { return c.isLetter(); });
}

QString readText(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw BuildError(path + ": cannot read");
  return QString::fromUtf8(f.readAll());
}

// The text with each unit through translate; HTML takes runs of whitespace as one space, so
// a unit is looked up with its whitespace joined.
QString translated(const QString& html, const Translate& translate) {
  if (!translate) return html;
  QString out;
  qsizetype done = 0;
  for (const auto& m : unitForm().globalMatch(html)) {
    const QString unit = m.captured(2).simplified();
    if (!hasWords(unit)) continue;
    out += html.mid(done, m.capturedStart(2) - done) + translate(unit);
    done = m.capturedEnd(2);
  }
  return out + html.mid(done);
}

QString plainText(const QString& html) {
  QTextDocument doc;
  doc.setHtml(html);
  return doc.toPlainText().remove(QChar::ObjectReplacementCharacter);  // the pictures
}

// How far the text reaches past its area when set at scale: laid out in the area's width over
// scale and drawn scaled by it. A word is never broken: a line too narrow for its word is
// widened to it, which widens the document, and a table widens when a cell's word needs it.
struct Overflow {
  qreal height = 0;  // below the area's foot, in pixels of the picture
  qreal width = 0;   // past its right edge
  QString line;      // where too wide: the widest line that was widened to its words
  qreal most() const { return qMax(height, width); }
};

Overflow measure(QTextDocument& doc, const QRectF& area, qreal scale) {
  const qreal width = area.width() / scale;
  doc.setTextWidth(width);
  Overflow o;
  o.height = doc.size().height() * scale - area.height();
  // The document's size is in whole pixels: wider than the width rounded up, a line or a
  // table grew.
  if (doc.size().width() <= std::ceil(width)) return o;
  o.width = (doc.size().width() - width) * scale;
  qreal widest = 0;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    const QTextLayout* layout = b.layout();
    for (int i = 0; layout && i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      if (line.naturalTextWidth() < line.width() || line.naturalTextWidth() <= widest) continue;
      widest = line.naturalTextWidth();
      o.line = b.text().mid(line.textStart(), line.textLength()).remove(QChar::ObjectReplacementCharacter).trimmed();
    }
  }
  return o;
}

// Every face the text names must be installed and cover the characters it draws; the
// headings are in the script face, the rest in the text faces.
void checkFonts(const QString& path, const QString& html) {
  const QRegularExpression heading(QStringLiteral("<h\\d[^>]*>(.*?)</h\\d>"),
                                   QRegularExpression::DotMatchesEverythingOption);
  QString headings;
  for (const auto& m : heading.globalMatch(html)) headings += plainText(m.captured(1));
  const QString all = plainText(html);
  try {
    requireFont("Z003", false, false, headings);
    requireFont("Liberation Serif", false, false, all);
    requireFont("Liberation Serif", true, false, all);
    requireFont("Liberation Sans", false, false, all);
    requireFont("Liberation Sans", true, false, all);
  } catch (const BuildError& e) {
    throw BuildError(path + ": " + QString::fromStdString(e.what()));
  }
}
}  // namespace

QString rulesText(const QString& htmlPath, const Translate& translate) {
  return translated(readText(htmlPath), translate);
}

std::vector<Message> rulesMessages(const QString& htmlPath, const QString& shown) {
  const QString html = readText(htmlPath);
  std::vector<Message> found;
  for (const auto& m : unitForm().globalMatch(html)) {
    const QString unit = m.captured(2).simplified();
    if (!hasWords(unit)) continue;
    const int line = int(html.left(m.capturedStart(2)).count('\n')) + 1;
    QString comment;
    if (m.captured(1) == "h2")
      comment = "A heading of the rules picture, in the script face.";
    else if (unit.contains('<'))
      comment = "A piece of the rules picture, in HTML: keep the tags as they are; "
                "<img src=\"art:...\"> shows a picture of the game there, <br> breaks the line.";
    found.push_back({unit, QStringLiteral("%1:%2").arg(shown).arg(line), comment});
  }
  return found;
}

RulesPicture renderRules(const QByteArray& frame, const QString& htmlPath,
                         const QHash<QString, QByteArray>& pictures, const Translate& translate) {
  const QString html = translated(readText(htmlPath), translate);
  checkFonts(htmlPath, html);

  QSvgRenderer svg(frame);
  if (!svg.isValid() || svg.defaultSize() != kSize)
    throw BuildError(htmlPath + ": the rules frame must be a valid 718 x 750 SVG");
  const QRectF area = svg.boundsOnElement("text-area");
  if (area.isEmpty()) throw BuildError(htmlPath + ": the rules frame has no text-area");

  ArtObjects art(pictures);
  QTextDocument doc;
  doc.documentLayout()->registerHandler(QTextFormat::ImageObject, &art);
  doc.setDocumentMargin(0);
  doc.setDefaultFont(requireFont("Liberation Serif", false, false, {}));
  QTextOption wrap = doc.defaultTextOption();
  wrap.setWrapMode(QTextOption::WordWrap);
  doc.setDefaultTextOption(wrap);
  doc.setHtml(html);

  // A thousandth of a pixel over is rounding, not a word that does not fit.
  constexpr qreal kTolerance = 1e-3;
  // Below this a text would be no text; a catalogue that needs less is drawn at it, too long.
  constexpr qreal kSmallest = 0.2;
  const Overflow full = measure(doc, area, 1);
  qreal scale = 1;
  if (full.most() > kTolerance) {
    if (!translate) {
      if (full.height >= full.width)
        throw BuildError(QStringLiteral("%1: the text is %2 px too tall for its area").arg(htmlPath).arg(full.height));
      throw BuildError(QStringLiteral("%1: \"%2\" is %3 px too wide for its line")
                           .arg(htmlPath, full.line).arg(full.width));
    }
    // The largest scale that fits, to a thousandth; the layout's line breaks make the fit
    // step, not slide, with the scale, so the search keeps a scale it has seen fit.
    qreal fits = kSmallest, overflows = 1;
    if (measure(doc, area, kSmallest).most() <= kTolerance) {
      while (overflows - fits > 1e-3) {
        const qreal mid = (fits + overflows) / 2;
        (measure(doc, area, mid).most() <= kTolerance ? fits : overflows) = mid;
      }
    }
    scale = fits;
  }
  const Overflow set = measure(doc, area, scale);
  RulesPicture out;
  out.fit = {htmlPath, QStringLiteral("the whole text"), scale, set.most(), {}};
  if (scale != 1) {
    QStringList why;
    if (full.height > kTolerance) why << QStringLiteral("%1 px too tall for its area").arg(full.height, 0, 'f', 1);
    if (full.width > kTolerance)
      why << (full.line.isEmpty() ? QStringLiteral("%1 px too wide").arg(full.width, 0, 'f', 1)
                                  : QStringLiteral("\"%1\" %2 px too wide for its line").arg(full.line).arg(full.width, 0, 'f', 1));
    out.fit.why = why.join(", ");
  }

  out.image = QImage(kSize, QImage::Format_RGB32);
  out.image.fill(Qt::white);
  QPainter p(&out.image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  svg.render(&p, QRectF(QPointF(0, 0), QSizeF(kSize)));
  p.translate(area.topLeft());
  if (scale != 1) p.scale(scale, scale);
  doc.drawContents(&p);
  p.end();
  if (!art.error.isEmpty()) throw BuildError(htmlPath + ": " + art.error);

  SvgRecorder recorder;
  QPainter r(&recorder);
  r.translate(area.topLeft());
  if (scale != 1) r.scale(scale, scale);
  doc.drawContents(&r);
  r.end();

  QXmlStreamWriter w(&out.svg);
  w.writeStartDocument();
  w.writeComment(" The rules picture, drawn from rules/rules.html by zaf_art_render. ");
  w.writeStartElement("svg");
  w.writeAttribute("xmlns", "http://www.w3.org/2000/svg");
  w.writeAttribute("xmlns:xlink", "http://www.w3.org/1999/xlink");
  w.writeAttribute("width", QString::number(kSize.width()));
  w.writeAttribute("height", QString::number(kSize.height()));
  w.writeAttribute("viewBox", QStringLiteral("0 0 %1 %2").arg(kSize.width()).arg(kSize.height()));
  w.writeStartElement("defs");
  // By name: a QHash's order changes from run to run, and the same sources must give the same file.
  QStringList names = pictures.keys();
  names.sort();
  for (const QString& name : names) writeContent(w, pictures[name], name + '-');
  w.writeEndElement();
  writeContent(w, frame, {});
  recorder.write(w);
  w.writeEndElement();
  w.writeEndDocument();
  return out;
}
}  // namespace zaf::art::tool
