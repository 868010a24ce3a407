// The browser's pictures: the sheet holds each small picture in the cell ArtNames.h gives it,
// the same picture the game draws; every file's ids begin with its own, so that a page holds
// them inline side by side; the rules' text is there in every language.
#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <set>

#include "Art.h"
#include "Catalogue.h"
#include "DevicePixels.h"

using namespace zaf::art;

namespace {
QByteArray siteFile(const QString& path) {
  QFile f(QStringLiteral(ZAF_ART_SITE_DIR "/") + path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// How far apart two pictures are: the mean difference of their channels, 0 to 255.
double distance(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return 255;
  double sum = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
    }
  return sum / (3.0 * a.width() * a.height());
}
}  // namespace

TEST(SiteSheet, EachCellIsThePictureTheGameDraws) {
  QSvgRenderer sheet(siteFile("art/sheet.svg"));
  ASSERT_TRUE(sheet.isValid());
  EXPECT_EQ(sheet.defaultSize(), QSize(kSheetSize.width, kSheetSize.height));
  // At 2, on white, as the game draws a tile onto white.
  QImage all(kSheetSize.width * 2, kSheetSize.height * 2, QImage::Format_RGB32);
  all.fill(Qt::white);
  QPainter p(&all);
  p.setRenderHint(QPainter::Antialiasing);
  sheet.render(&p);
  p.end();
  auto cellOf = [&](SheetCell c) {
    return all.copy(c.left * 2, c.top * 2, c.size.width * 2, c.size.height * 2);
  };
  for (int i = 0; i < kTileCount; ++i)
    for (TileLook look : {TileLook::Catalogue, TileLook::ColourSafe}) {
      SCOPED_TRACE(i);
      EXPECT_LT(distance(cellOf(sheetTile(i, look)), device(tile(i, 2, look))), 1.0);
    }
  for (int i = 0; i < kSoundButtonCount; ++i)
    EXPECT_LT(distance(cellOf(sheetSoundButton(i)), device(soundButton(i, 2))), 1.0) << i;
  for (Picture which : {Picture::OkButton, Picture::ClockFace})
    EXPECT_LT(distance(cellOf(sheetPicture(which)), device(picture(which, 2))), 1.0) << pictureFile(which);
  // A far hint's two looks lie in different cells, the other tiles' in the same.
  EXPECT_NE(sheetTile(12).left + sheetTile(12).top * 1000,
            sheetTile(12, TileLook::ColourSafe).left + sheetTile(12, TileLook::ColourSafe).top * 1000);
  EXPECT_EQ(sheetTile(15).left, sheetTile(15, TileLook::ColourSafe).left);
}

// Every id of a file begins with the file's own, so no two files inline in one page share one.
TEST(SiteFiles, IdsBeginWithTheirFilesId) {
  const std::string source(zaf::i18n::kSourceLanguage);
  std::vector<SiteFile> files{sheetFile(), {"art/rules.svg", "rules"}};
  for (const std::string& language : zaf::i18n::Available())
    for (Picture p : kPictures)
      if (!onSheet(p)) files.push_back(siteFile(p, language, source));
  static const QRegularExpression idForm(QStringLiteral("\\bid=\"([^\"]*)\""));
  std::set<QString> roots;
  for (const SiteFile& file : files) {
    SCOPED_TRACE(file.path);
    const QByteArray svg = siteFile(QString::fromStdString(file.path));
    ASSERT_FALSE(svg.isEmpty());
    const QString root = QString::fromStdString(file.id);
    roots.insert(root);
    int ids = 0;
    for (const auto& m : idForm.globalMatch(QString::fromUtf8(svg))) {
      ++ids;
      const QString id = m.captured(1);
      EXPECT_TRUE(id == root || id.startsWith(root + '-')) << id.toStdString();
    }
    EXPECT_GT(ids, 1);
  }
  // No file's id is another's prefix: "panel-en" is the English panel, never a panel's part.
  EXPECT_EQ(roots.size(), files.size());
}

TEST(SiteRules, AreTextInEveryLanguageWithTheirPictures) {
  const QString css = QString::fromUtf8(siteFile("rules/rules.css"));
  EXPECT_TRUE(css.contains(".rules-text h2"));
  for (const std::string& language : zaf::i18n::Available()) {
    SCOPED_TRACE(language);
    const QString html = QString::fromUtf8(siteFile(QStringLiteral("rules/%1.html").arg(QString::fromStdString(language))));
    ASSERT_FALSE(html.isEmpty());
    zaf::i18n::Use(language);
    for (const char* heading : {"Játékmenet", "Pontozás", "Kezelés"})
      EXPECT_TRUE(html.contains(QStringLiteral("<h2>%1</h2>").arg(QString::fromUtf8(zaf::i18n::tr(heading))))) << heading;
    // The pictures are viewports on the sheet's cells and the panel's parts, never art: addresses.
    EXPECT_FALSE(html.contains("art:"));
    const SheetCell bag = sheetTile(20);
    EXPECT_TRUE(html.contains(QStringLiteral("viewBox=\"%1 %2 32 32\"").arg(bag.left).arg(bag.top)));
    EXPECT_TRUE(html.contains("<image href=\"art/sheet.svg\""));
    EXPECT_TRUE(html.contains("<image href=\"art/panel.svg\""));
  }
  zaf::i18n::Use(zaf::i18n::kSourceLanguage);
}

TEST(SiteIcons, AreThereAtTheSizesAnInstalledAppAsks) {
  for (const auto& [file, size] : {std::pair{"icons/zafirella-192.png", 192}, {"icons/zafirella-512.png", 512},
                                   {"icons/zafirella-maskable-512.png", 512}}) {
    const QImage image = QImage::fromData(siteFile(file));
    EXPECT_EQ(image.size(), QSize(size, size)) << file;
  }
  // The maskable one leaves its edge to the launcher's cut: white there, the button inside.
  const QImage maskable = QImage::fromData(siteFile("icons/zafirella-maskable-512.png"));
  int edge = 0, face = 0;
  for (int i = 0; i < 512; ++i) {
    edge += maskable.pixel(i, 10) == qRgb(255, 255, 255) && maskable.pixel(10, i) == qRgb(255, 255, 255);
    face += maskable.pixel(i, 256) != qRgb(255, 255, 255);
  }
  EXPECT_EQ(edge, 512);
  EXPECT_GT(face, 120);  // the button on both sides of its white bag
}
