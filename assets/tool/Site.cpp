// The browser's site files: the prepared pictures again, each id given its file's prefix, the
// small pictures gathered on the sheet that ArtNames.h lays out, the rules as HTML, the icons.
#include "Site.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QXmlStreamWriter>

#include "ArtNames.h"
#include "BuildError.h"
#include "Catalogue.h"
#include "Draw.h"
#include "Rules.h"

namespace zaf::art::tool {
namespace {
QString q(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

QString num(qreal v) { return QString::number(v, 'g', 8); }

void write(const QString& path, const QByteArray& data) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
    throw BuildError(path + ": cannot write: " + f.errorString());
}

QByteArray read(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw BuildError(path + ": cannot read: " + f.errorString());
  return f.readAll();
}

// The root of a site SVG: its size and its id, which every id inside begins with.
void startRoot(QXmlStreamWriter& w, const QString& id, Size size) {
  w.writeStartElement("svg");
  w.writeAttribute("xmlns", "http://www.w3.org/2000/svg");
  w.writeAttribute("xmlns:xlink", "http://www.w3.org/1999/xlink");
  w.writeAttribute("id", id);
  w.writeAttribute("width", QString::number(size.width));
  w.writeAttribute("height", QString::number(size.height));
  w.writeAttribute("viewBox", QStringLiteral("0 0 %1 %2").arg(size.width).arg(size.height));
}

// A whole prepared picture under the id of its site file.
QByteArray wholeFile(const QByteArray& prepared, const QString& id) {
  QSvgRenderer svg(prepared);
  if (!svg.isValid() || svg.viewBox().topLeft() != QPoint(0, 0))
    throw BuildError(id + ": the prepared picture does not start at (0, 0)");
  QByteArray out;
  QXmlStreamWriter w(&out);
  startRoot(w, id, {svg.defaultSize().width(), svg.defaultSize().height()});
  writeContent(w, prepared, id + '-');
  w.writeEndElement();
  return out;
}

// The sheet: each document's content once among the definitions, and a cell per picture
// that shows its element (or the whole document) with its corner at the cell's.
QByteArray sheet(const QHash<QString, QByteArray>& prepared) {
  const QString id = q(sheetFile().id);
  QByteArray out;
  QXmlStreamWriter w(&out);
  startRoot(w, id, kSheetSize);
  w.writeStartElement("defs");
  for (const char* name : {"tiles", "sound", "ok", "clock"}) {
    w.writeStartElement("g");
    w.writeAttribute("id", id + '-' + name);
    writeContent(w, prepared[name], id + '-' + name + '-');
    w.writeEndElement();
  }
  w.writeEndElement();

  QSvgRenderer tiles(prepared["tiles"]), sound(prepared["sound"]);
  // An element of a document, or the whole (empty element), placed in its cell.
  auto cell = [&](SheetCell at, const QString& document, QSvgRenderer* svg,
                  const QString& element) {
    QPointF corner(0, 0);
    if (svg) {
      const QRectF bounds = svg->boundsOnElement(element);
      if (bounds.size() != QSizeF(at.size.width, at.size.height))
        throw BuildError(QStringLiteral("the sheet: %1 spans %2 x %3").arg(element).arg(bounds.width()).arg(bounds.height()));
      corner = bounds.topLeft();
    }
    w.writeEmptyElement("use");
    w.writeAttribute("xlink:href", '#' + id + '-' + document + (element.isEmpty() ? QString() : '-' + element));
    w.writeAttribute("transform", QStringLiteral("translate(%1 %2)").arg(num(at.left - corner.x()), num(at.top - corner.y())));
  };
  for (int i = 0; i < kTileCount; ++i) {
    cell(sheetTile(i), "tiles", &tiles, draw::tileId(i));
    if (differsInColourSafeLook(i))
      cell(sheetTile(i, TileLook::ColourSafe), "tiles", &tiles,
           draw::tileId(i, TileLook::ColourSafe));
  }
  for (int i = 0; i < kSoundButtonCount; ++i)
    cell(sheetSoundButton(i), "sound", &sound, draw::soundId(i));
  cell(sheetPicture(Picture::OkButton), "ok", nullptr, {});
  cell(sheetPicture(Picture::ClockFace), "clock", nullptr, {});
  w.writeEndElement();
  return out;
}

// The rules' style, each selector kept to the rules' text ("body" is the text itself).
QString scopedStyle(const QString& html) {
  static const QRegularExpression styleForm(QStringLiteral("<style>(.*?)</style>"),
                                            QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression ruleForm(QStringLiteral("([^{}]+)\\{([^}]*)\\}"));
  const auto style = styleForm.match(html);
  QString out;
  for (const auto& m : ruleForm.globalMatch(style.captured(1))) {
    QStringList selectors;
    for (const QString& s : m.captured(1).split(',')) {
      const QString selector = s.trimmed();
      selectors << (selector == "body" ? QStringLiteral(".rules-text") : ".rules-text " + selector);
    }
    out += selectors.join(", ") + " {" + m.captured(2).simplified() + "}\n";
  }
  return out;
}

// The text's small pictures ("art:KIND/ID/SIZE") SIZE pixels square, the picture scaled to
// fit and centred as the rules picture has it: a viewport on the sheet's cell (a tile, the
// sound button) or on the side panel's element, the whole file an image behind it, so that
// every picture of a file is one image the page reads once.
QString withPictures(QString body, const QByteArray& panel) {
  static const QRegularExpression imgForm(QStringLiteral("<img\\s+src=\"art:(tile|sound|panel)/([\\w-]+)/(\\d+)\"([^>]*)>"));
  QSvgRenderer panelSvg(panel);
  QString out;
  qsizetype done = 0;
  for (const auto& m : imgForm.globalMatch(body)) {
    const QString kind = m.captured(1), id = m.captured(2);
    const int size = m.captured(3).toInt();
    QRectF box;
    QString file;
    QSize fileSize;
    if (kind == "panel") {
      box = panelSvg.boundsOnElement(id);
      if (box.isEmpty()) throw BuildError("the rules name art:panel/" + id + ", which the panel lacks");
      file = q(siteFile(Picture::PanelBackground, {}, {}).path);
      fileSize = panelSvg.defaultSize();
    } else {
      const int index = id.toInt();
      const bool tile = kind == "tile";
      if (index < 0 || index >= (tile ? kTileCount : kSoundButtonCount))
        throw BuildError("the rules name art:" + kind + '/' + id + ", which is no picture");
      const SheetCell at = tile ? sheetTile(index) : sheetSoundButton(index);
      box = QRectF(at.left, at.top, at.size.width, at.size.height);
      file = q(sheetFile().path);
      fileSize = QSize(kSheetSize.width, kSheetSize.height);
    }
    out += body.mid(done, m.capturedStart(0) - done);
    out += QStringLiteral("<svg class=\"art\" width=\"%1\" height=\"%1\" viewBox=\"%2 %3 %4 %5\" aria-hidden=\"true\"%6>"
                          "<image href=\"%7\" width=\"%8\" height=\"%9\"/></svg>")
               .arg(size)
               .arg(num(box.x()), num(box.y()), num(box.width()), num(box.height()), m.captured(4).trimmed().prepend(' '),
                    file)
               .arg(fileSize.width())
               .arg(fileSize.height());
    done = m.capturedEnd(0);
  }
  return out + body.mid(done);
}

// The rules of one language: the frame drawn from its file, the text set in the frame's area.
QByteArray rulesFragment(const QString& code, const QString& html, const QRectF& area, const QByteArray& panel) {
  static const QRegularExpression bodyForm(QStringLiteral("<body>(.*)</body>"),
                                           QRegularExpression::DotMatchesEverythingOption);
  const auto body = bodyForm.match(html);
  if (!body.hasMatch()) throw BuildError("the rules text has no body");
  QString out = QStringLiteral("<div class=\"rules\" lang=\"%1\">").arg(QString(code).replace('_', '-'));
  out += "<img class=\"rules-frame\" src=\"art/rules.svg\" alt=\"\">";
  out += QStringLiteral("<div class=\"rules-text\" style=\"left:%1px;top:%2px;width:%3px;height:%4px\">")
             .arg(num(area.x()), num(area.y()), num(area.width()), num(area.height()));
  out += withPictures(body.captured(1).trimmed(), panel);
  out += "</div></div>\n";
  return out.toUtf8();
}

QByteArray png(const QImage& image) {
  QByteArray data;
  QBuffer buf(&data);
  buf.open(QIODevice::WriteOnly);
  if (!image.save(&buf, "PNG")) throw BuildError("cannot encode an icon as PNG");
  return data;
}
}  // namespace

void writeSite(const QString& out, const QHash<QString, QByteArray>& prepared, const QString& data,
               const QString& html, const std::vector<SiteLanguage>& languages) {
  write(out + "/art/sheet.svg", sheet(prepared));
  const std::string source(zaf::i18n::kSourceLanguage);
  for (const SiteLanguage& language : languages) {
    for (Picture p : kPictures) {
      if (onSheet(p)) continue;
      const SiteFile file = siteFile(p, language.code.toStdString(), source);
      const QString name = q(pictureFile(p));
      // The source language's pictures, and those without words, are the shared ones.
      if (language.code != q(source) && !hasWords(p)) continue;
      const QByteArray picture = language.code == q(source)
                                     ? prepared[name]
                                     : read(QStringLiteral("%1/%2/pictures/%3.svg").arg(data, language.code, name));
      write(out + '/' + q(file.path), wholeFile(picture, q(file.id)));
    }
  }

  // The rules' frame, and their text in each language over it.
  write(out + "/art/rules.svg", wholeFile(prepared["rules"], QStringLiteral("rules")));
  QSvgRenderer frame(prepared["rules"]);
  const QRectF area = frame.boundsOnElement("text-area");
  if (area.isEmpty()) throw BuildError("the rules frame has no text-area");
  const QByteArray& panel = prepared["panel"];
  bool styled = false;
  for (const SiteLanguage& language : languages) {
    const QString text = rulesText(html, language.translate);
    if (!styled) write(out + "/rules/rules.css", scopedStyle(text).toUtf8());
    styled = true;
    write(QStringLiteral("%1/rules/%2.html").arg(out, language.code), rulesFragment(language.code, text, area, panel));
  }

  // The icons an installed web app asks for: the program icon at 192 and 512, and once more
  // for a launcher that cuts it to its own shape, inside the middle 80 % on white.
  QSvgRenderer tiles(prepared["tiles"]);
  const QByteArray iconSvg = extractElement(prepared["tiles"], draw::tileId(20),
                                            tiles.boundsOnElement(draw::tileId(20)), {32, 32});
  QSvgRenderer icon(iconSvg);
  for (int size : {192, 512})
    write(QStringLiteral("%1/icons/zafirella-%2.png").arg(out).arg(size),
          png(draw::whole(icon, {size, size}, 1, Qt::transparent)));
  QImage maskable(512, 512, QImage::Format_RGB32);
  maskable.fill(Qt::white);
  QPainter p(&maskable);
  p.setRenderHint(QPainter::Antialiasing);
  p.drawImage(QPointF(512 * 0.12, 512 * 0.12), draw::whole(icon, {394, 394}, 1, Qt::transparent));
  p.end();
  write(out + "/icons/zafirella-maskable-512.png", png(maskable));
}
}  // namespace zaf::art::tool
