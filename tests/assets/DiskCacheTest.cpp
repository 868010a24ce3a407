// The drawings kept between runs: what a second start reads is what the first one drew,
// and a file that is not such a drawing is drawn again rather than shown.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <algorithm>
#include <set>

#include "DiskCache.h"
#include "Draw.h"

namespace zaf::art {
namespace {

QImage Panel(qreal scale) {
  QSvgRenderer svg(QStringLiteral(":/zaf/pictures/panel.svg"));
  return draw::whole(svg, {275, 750}, scale, Qt::white);
}

TEST(DiskCache, TheNextStartReadsThePixelsThisOneDrew) {
  QTemporaryDir dir;
  DiskCache cache(dir.path());
  for (qreal scale : {1.0, 0.78125, 1.875}) {
    const QImage drawn = Panel(scale);
    const QString path = cache.file("panel", "panel", scale);
    EXPECT_TRUE(DiskCache::load(path, drawn.size()).isNull());  // nothing yet
    cache.saveNow(path, "panel", drawn);
    const QImage read = DiskCache::load(path, drawn.size());
    EXPECT_EQ(read, drawn) << scale;
    EXPECT_EQ(read.format(), drawn.format());
  }
}

// The panel at scale 1, and where a cache in a folder of its own keeps it.
class StoredPanel : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  DiskCache cache{dir.path()};
  const QImage drawn = Panel(1);
  const QString path = cache.file("panel", "panel", 1);
};

TEST_F(StoredPanel, AFileThatIsNoSuchDrawingIsNone) {
  cache.saveNow(path, "panel", drawn);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  const QByteArray whole = f.readAll();
  struct Case {
    const char* what;
    QByteArray bytes;
  };
  const Case cases[] = {
      {"cut short", whole.left(whole.size() - 1)},
      {"a PNG", [&] {
         QByteArray png;
         QBuffer buf(&png);
         buf.open(QIODevice::WriteOnly);
         drawn.save(&buf, "PNG");
         return png;
       }()},
      {"another size's header", [&] {
         QByteArray b = whole;
         b[8] = char(b[8] + 1);
         return b;
       }()},
      {"empty", {}},
  };
  for (const Case& c : cases) {
    QFile w(path);
    ASSERT_TRUE(w.open(QIODevice::WriteOnly | QIODevice::Truncate));
    w.write(c.bytes);
    w.close();
    EXPECT_TRUE(DiskCache::load(path, drawn.size()).isNull()) << c.what;
  }
  // The size asked for must be the size stored.
  cache.saveNow(path, "panel", drawn);
  EXPECT_TRUE(DiskCache::load(path, QSize(275, 751)).isNull());
}

// A drawing from another build's source is left behind when this build stores its own.
TEST_F(StoredPanel, ADrawingOfAnotherSourceGoesWhenTheNewOneIsStored) {
  QFile stale(dir.filePath("panel-0000000000000000@1000.pixels"));
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.close();
  QFile other(dir.filePath("ok-0000000000000000@1000.pixels"));
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.close();
  cache.saveNow(path, "panel", drawn);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2) << QDir(dir.path()).entryList(QDir::Files).join(' ').toStdString();
  EXPECT_TRUE(QFile::exists(path));
  EXPECT_TRUE(other.exists());
}

// Only the scales this run uses stay: the drawings of another screen size go when this run
// stores one, whatever their picture; other files in the folder are left alone.
TEST_F(StoredPanel, DrawingsAtScalesThisRunDoesNotUseGo) {
  const QString kept = cache.file("tiles", "tile3", 1);
  const QStringList names = {"tile3-0000000000000000@1875.pixels", "panel-0000000000000000@1875.pixels",
                             "rules-0000000000000000@3000.pixels", "notes.txt"};
  for (const QString& name : names) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  QFile keptFile(kept);
  ASSERT_TRUE(keptFile.open(QIODevice::WriteOnly));
  keptFile.close();
  cache.saveNow(path, "panel", drawn);
  QStringList left = QDir(dir.path()).entryList(QDir::Files);
  left.sort();
  QStringList expected = {QFileInfo(kept).fileName(), QFileInfo(path).fileName(), "notes.txt"};
  expected.sort();
  EXPECT_EQ(left.join(' ').toStdString(), expected.join(' ').toStdString());
}

// A drawing made from other bytes is never taken for this one: a change of any one byte of a
// source, in a whole word or in the tail, or one byte more, gives another hash.
TEST(DiskCache, AnyOtherSourceHasAnotherHash) {
  const QByteArray source(37, 'a');
  std::set<std::uint64_t> seen = {SourceHash(source), SourceHash(source + '\0')};
  for (qsizetype i = 0; i < source.size(); ++i) {
    for (char c : {'b', '\x80'}) {
      QByteArray changed = source;
      changed[i] = c;
      EXPECT_TRUE(seen.insert(SourceHash(changed)).second) << "byte " << i;
    }
  }
  EXPECT_EQ(seen.size(), 2 + 2 * std::size_t(source.size()));
  EXPECT_EQ(SourceHash(source), SourceHash(QByteArray(37, 'a')));
}

// A small drawing and one run of the game that shows it at a scale: drawn and stored when
// the folder has none, read otherwise.
QImage Small() {
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}
void StartAt(const QString& folder, qreal scale) {
  DiskCache cache(folder);
  const QString path = cache.file("panel", "panel", scale);
  if (DiskCache::load(path, {4, 4}).isNull()) cache.saveNow(path, "panel", Small());
}
QString Scales(const QString& folder) {
  QStringList names = QDir(folder).entryList({QStringLiteral("*.pixels")}, QDir::Files);
  for (QString& name : names) name = name.sliced(name.lastIndexOf(u'@') + 1).chopped(7);
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
  return names.join(' ');
}

// A player who starts the game now in a window and now on the full screen keeps both sizes'
// drawings, rather than drawing everything again at every start; a third size pushes out
// the one that the last storing run did not use.
TEST(DiskCache, TheScalesOfTheLastRunThatStoredStayBesideThisRunsOnly) {
  QTemporaryDir dir;
  const struct {
    qreal scale;
    const char* left;
  } runs[] = {
      {1.40625, "1406"},      // the full screen of a 1920 x 1080 screen
      {1.0, "1000 1406"},     // a window: the full screen's drawings stay
      {1.40625, "1000 1406"}, // all read, nothing stored
      {1.0, "1000 1406"},
      {1.875, "1000 1875"},   // another screen: the last storing run's (1000) stay
      {2.5, "1875 2500"},
  };
  for (const auto& run : runs) {
    StartAt(dir.path(), run.scale);
    EXPECT_EQ(Scales(dir.path()).toStdString(), run.left) << "after a run at " << run.scale;
  }
}

// What the last storing run used is kept only as far as the record says it: a record that
// is damaged or missing keeps nothing but this run's scales.
TEST(DiskCache, ARecordThatNamesNoScaleKeepsNothingMore) {
  const struct {
    const char* record;  // nullptr: none
    const char* left;
  } cases[] = {
      {"1875\n", "1000 1875"}, {"1000 1875 3000\n", "1000 1875"},
      {nullptr, "1000"}, {"", "1000"}, {"x1875\n", "1000"}, {"1875.5\n", "1000"},
  };
  for (const auto& c : cases) {
    QTemporaryDir dir;
    QFile drawing(dir.filePath("tile3-0123456789abcdef@1875.pixels"));
    ASSERT_TRUE(drawing.open(QIODevice::WriteOnly));
    drawing.close();
    if (c.record) {
      QFile record(dir.filePath(".scales"));
      ASSERT_TRUE(record.open(QIODevice::WriteOnly));
      record.write(c.record);
    }
    StartAt(dir.path(), 1.0);
    EXPECT_EQ(Scales(dir.path()).toStdString(), c.left) << (c.record ? c.record : "no record");
  }
}

}  // namespace
}  // namespace zaf::art
