// The pictures with words in the pseudo-language, every text two fifths longer than its
// source, as the build drew them: each text fits its room by the tool's own measure, still at
// a size a reader can take in, and the drawings differ from the Hungarian ones only inside
// the rooms, so no text runs into the picture around it or past the rules' area.
#include <gtest/gtest.h>

#include <QFile>
#include <QRect>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <map>
#include <optional>
#include <vector>

#include "Art.h"
#include "DevicePixels.h"
#include "Draw.h"

using namespace zaf::art;

namespace {
const QString kDrawn = QStringLiteral(ZAF_PSEUDO_PICTURES);
const QString kSources = QStringLiteral(ZAF_ASSETS_DIR);

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The rooms of a picture's words, from its source: zaf:width wide along the baseline, by its
// anchor, and a font size's height over it and a third of one under it, where the letters lie.
// The tool measures a word by its letters' advance; the script face's leaning letters reach
// past that by up to a tenth of their size, so the room is that much wider on either side.
std::vector<QRectF> wordRooms(const QString& source) {
  std::vector<QRectF> rooms;
  QXmlStreamReader r(readAll(source));
  r.setNamespaceProcessing(false);
  while (!r.atEnd()) {
    r.readNext();
    if (!r.isStartElement() || r.qualifiedName() != u"text") continue;
    const QXmlStreamAttributes a = r.attributes();
    if (!a.hasAttribute("zaf:width")) continue;
    const qreal x = a.value("x").toDouble(), y = a.value("y").toDouble();
    const qreal w = a.value("zaf:width").toDouble(), size = a.value("font-size").toDouble();
    const qreal left = a.value("text-anchor") == u"end" ? x - w : a.value("text-anchor") == u"middle" ? x - w / 2 : x;
    rooms.emplace_back(left - size / 10, y - size, w + size / 5, size * 4 / 3);
  }
  EXPECT_FALSE(r.hasError()) << source.toStdString();
  return rooms;
}

QImage drawn(const QString& svgFile, qreal scale) {
  QSvgRenderer svg(readAll(svgFile));
  EXPECT_TRUE(svg.isValid()) << svgFile.toStdString();
  return draw::whole(svg, svg.defaultSize(), scale, Qt::white).convertToFormat(QImage::Format_RGB32);
}

struct Case {
  const char* name;
  std::optional<Picture> which;  // none: the rules picture
};
const Case kCases[] = {{"panel", Picture::PanelBackground}, {"name", Picture::NameBackground},
                       {"summary", Picture::SummaryBackground}, {"rules", std::nullopt}};
constexpr qreal kScale = 2;
}  // namespace

// The tool's report (fit.txt): every word of the pictures and the rules text, each within its
// room, none set below 60 % of its size.
TEST(PseudoLanguagePictures, EveryTextFitsItsRoomByTheToolsMeasure) {
  const QStringList lines = QString::fromUtf8(readAll(kDrawn + "/fit.txt")).split('\n', Qt::SkipEmptyParts);
  std::map<QString, int> reported;  // by file
  for (const QString& line : lines) {
    if (line.startsWith('#')) continue;
    const QStringList f = line.split('\t');
    ASSERT_EQ(f.size(), 4) << line.toStdString();
    SCOPED_TRACE(line.toStdString());
    const qreal scale = f[1].toDouble(), over = f[2].toDouble();
    EXPECT_LE(over, 0.01);
    EXPECT_GE(scale, 0.6);
    EXPECT_LE(scale, 1);
    ++reported[f[0].section(':', 0, 0)];
  }
  for (const char* name : {"panel", "name", "summary"}) {
    const QString file = QStringLiteral("assets/pictures/%1.svg").arg(name);
    EXPECT_EQ(reported[file], int(wordRooms(kSources + "/pictures/" + name + ".svg").size())) << name;
  }
  EXPECT_EQ(reported["assets/rules/rules.html"], 1);
  EXPECT_EQ(reported.size(), 4u);
}

// Drawn beside the Hungarian pictures, the pseudo-language's differ inside the rooms of the
// words (the rules' text area) and nowhere else, and in every room.
TEST(PseudoLanguagePictures, DifferFromTheSourceLanguagesOnlyInsideTheRooms) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const QImage hu = c.which ? device(picture(*c.which, kScale)) : device(rules(kScale));
    const QImage qps = drawn(kDrawn + "/pictures/" + c.name + ".svg", kScale);
    ASSERT_EQ(hu.size(), qps.size());
    std::vector<QRectF> rooms;
    if (!c.which) {
      QSvgRenderer frame(QString(kSources + "/pictures/rules.svg"));
      rooms.push_back(frame.boundsOnElement("text-area"));
    } else {
      rooms = wordRooms(kSources + "/pictures/" + c.name + ".svg");
    }
    ASSERT_FALSE(rooms.empty());
    std::vector<int> changed(rooms.size());
    int outside = 0;
    QPoint first;
    for (int y = 0; y < hu.height(); ++y)
      for (int x = 0; x < hu.width(); ++x) {
        if (hu.pixel(x, y) == qps.pixel(x, y)) continue;
        // A pixel's square, in the picture's units, less the anti-aliasing's half pixel.
        const QRectF pixel(x / kScale, y / kScale, 1 / kScale, 1 / kScale);
        bool inside = false;
        for (std::size_t i = 0; i < rooms.size(); ++i)
          if (rooms[i].adjusted(-0.5, -0.5, 0.5, 0.5).intersects(pixel)) {
            inside = true;
            ++changed[i];
          }
        if (!inside && outside++ == 0) first = {x, y};
      }
    EXPECT_EQ(outside, 0) << "first at " << first.x() / kScale << ", " << first.y() / kScale;
    for (std::size_t i = 0; i < rooms.size(); ++i) EXPECT_GT(changed[i], 0) << "room " << i;
  }
}
