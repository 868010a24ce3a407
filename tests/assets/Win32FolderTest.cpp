// The Windows build's resource folder: the script names every picture at every scale once,
// each file decodes at its size and shows what zaf_art draws, the cues and the icon are there,
// and windres compiles the script into a program that carries all of it.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>
#include <map>
#include <set>
#include <tuple>

#include "Art.h"
#include "DevicePixels.h"
#include "ArtNames.h"
#include "Catalogue.h"

using namespace zaf::art;

namespace {
const QDir kFolder(QStringLiteral(ZAF_ART_WIN32_DIR));

struct Resource {
  QString type;      // RCDATA, WAVE or ICON
  QString name;
  QString file;      // relative to the folder
  QString language;  // as the LANGUAGE statement before it says
};

// The statements of the script; a line it cannot read is a failure of the test.
std::vector<Resource> script() {
  QFile f(kFolder.filePath("zafirella.rc"));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
  static const QRegularExpression statement(
      QStringLiteral(R"re(^(?:"([^"]+)"|(\w+)) (RCDATA|WAVE|ICON) ([\w.]+)$)re"));
  static const QRegularExpression language(QStringLiteral(R"(^LANGUAGE (\w+), (\w+)$)"));
  std::vector<Resource> out;
  QString lang;
  for (const QByteArray& raw : f.readAll().split('\n')) {
    const QString line = QString::fromUtf8(raw).trimmed();
    if (line.isEmpty() || line.startsWith("//") || line == "#include <winresrc.h>") continue;
    if (const auto m = language.match(line); m.hasMatch()) {
      lang = m.captured(1) + ", " + m.captured(2);
      continue;
    }
    const auto m = statement.match(line);
    EXPECT_TRUE(m.hasMatch()) << "cannot read: " << line.toStdString();
    if (!m.hasMatch()) continue;
    out.push_back({m.captured(3), m.captured(1) + m.captured(2), m.captured(4), lang});
  }
  return out;
}

QString q(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

QByteArray read(const QString& file) {
  QFile f(kFolder.filePath(file));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What zaf_art draws for a stored picture's name at a scale.
QPixmap drawn(const QString& name, qreal scale) {
  for (int i = 0; i < kTileCount; ++i) {
    if (name == q(tileName(i))) return tile(i, scale);
    if (name == q(tileName(i, TileLook::ColourSafe))) return tile(i, scale, TileLook::ColourSafe);
  }
  for (int i = 0; i < kSoundButtonCount; ++i)
    if (name == q(soundButtonName(i))) return soundButton(i, scale);
  for (Picture p : kPictures)
    if (name == q(pictureName(p))) return picture(p, scale);
  if (name == q(kRulesName)) return rules(scale);
  return {};
}

// A stored picture and the language it is drawn in.
struct Stored {
  std::string base;      // its name among storedPictures()
  std::string language;  // the source language for the shared ones
  Size size;
};
// By resource name without the scale: every picture in the source language, and those with
// words again in every other built-in language.
std::map<QString, Stored> everyStored() {
  std::map<QString, Stored> all;
  for (const StoredPicture& p : storedPictures()) {
    all[q(p.name)] = {p.name, std::string(zaf::i18n::kSourceLanguage), p.size};
    for (const std::string& language : zaf::i18n::Available())
      if (language != zaf::i18n::kSourceLanguage && storedHasWords(p.name))
        all[q(localName(p.name, language))] = {p.name, language, p.size};
  }
  return all;
}

// Draws in a language, and gives the source language back afterwards.
struct InLanguage {
  explicit InLanguage(const std::string& language) { zaf::i18n::Use(language); }
  ~InLanguage() { zaf::i18n::Use(zaf::i18n::kSourceLanguage); }
};
}  // namespace

TEST(Win32Folder, NamesEveryPictureAtEveryScaleOnce) {
  std::set<QString> want;
  for (const auto& [name, p] : everyStored())
    for (int percent : kScalePercents) want.insert(q(resourceName(name.toStdString(), percent)));
  // The picture names of the catalogue, spelt out once here as the front end will ask.
  for (const char* name : {"TILE0@100", "TILE34@300", "TILEC11@125", "TILEC19@150", "SOUND0@200",
                           "PANEL@150", "NAME@100", "SUMMARY@300", "OK@125", "CLOCK@200",
                           "RULES@100", "RULES@300", "PANEL_EN@100", "RULES_EN@100", "NAME_EN@300",
                           "SUMMARY_EN@125"})
    EXPECT_TRUE(want.count(name)) << name;
  EXPECT_FALSE(want.count("TILEC15@100"));  // the same as TILE15, so not stored twice
  for (const char* name : {"OK_EN@100", "TILE0_EN@100", "SOUND1_EN@100"})  // no words: shared
    EXPECT_FALSE(want.count(name)) << name;
  const std::size_t others = zaf::i18n::Available().size() - 1;
  EXPECT_EQ(want.size(), (35u + 8u + 2u + 5u + 1u + 4u * others) * 5u);

  std::set<QString> named;
  for (const Resource& r : script())
    if (r.type == "RCDATA") {
      EXPECT_TRUE(named.insert(r.name).second) << "twice: " << r.name.toStdString();
      EXPECT_EQ(r.language, "LANG_NEUTRAL, SUBLANG_NEUTRAL") << r.name.toStdString();
    }
  EXPECT_EQ(named, want);
}

// The stored scale a front end draws from: the next one up, so a picture is only shrunk; a
// scale a rounding error above a stored one keeps it rather than fetching the next.
TEST(Win32Folder, StoredScaleIsTheNextOneUp) {
  const struct {
    double scale;
    int percent;
  } cases[] = {{0.5, 100}, {1, 100}, {1.0 + 1e-9, 100}, {1.001, 125}, {1.25, 125}, {1.26, 150},
               {1.875, 200}, {2.8, 300}, {3, 300}, {4.5, 300}};
  for (const auto& c : cases) EXPECT_EQ(storedPercent(c.scale), c.percent) << c.scale;
}

// Every picture file decodes to logical size x scale device pixels, and is what the Qt
// program draws at that scale, pixel for pixel; RULES@100 is the JPEG itself.
TEST(Win32Folder, EachPictureIsWhatTheGameDrawsAtItsScale) {
  const std::map<QString, Stored> stored = everyStored();
  int checked = 0;
  for (const Resource& r : script()) {
    if (r.type != "RCDATA") continue;
    SCOPED_TRACE(r.name.toStdString());
    const QString name = r.name.section('@', 0, 0);
    const int percent = r.name.section('@', 1).toInt();
    ASSERT_TRUE(stored.count(name));
    const Stored& p = stored.at(name);
    const InLanguage language(p.language);
    EXPECT_EQ(r.file, q(resourceFile(name.toStdString(), percent)));
    const QByteArray data = read(r.file);
    ASSERT_FALSE(data.isEmpty()) << r.file.toStdString();
    if (p.base == kRulesName && percent == 100) {
      EXPECT_EQ(data, rulesJpeg());
      continue;
    }
    EXPECT_TRUE(data.startsWith("\x89PNG\r\n\x1a\n"));
    const QImage img = QImage::fromData(data, "PNG");
    const Size want = deviceSize(p.size, percent);
    ASSERT_EQ(img.size(), QSize(want.width, want.height));
    if (p.base != kRulesName) {  // the rules picture's own tests draw it; it is slow at 3
      EXPECT_EQ(img.convertToFormat(QImage::Format_RGB32), device(drawn(q(p.base), percent / 100.0)));
    }
    ++checked;
  }
  EXPECT_EQ(checked, int(stored.size() * kScalePercents.size()) - int(zaf::i18n::Available().size()));
}

TEST(Win32Folder, CuesAreHungarianWaveResources) {
  std::set<QString> want, named;
  for (zaf::Cue cue : zaf::kCues) want.insert(q(cueResourceName(cue)));
  for (const Resource& r : script()) {
    if (r.type != "WAVE") continue;
    named.insert(r.name);
    EXPECT_EQ(r.language, "LANG_HUNGARIAN, SUBLANG_DEFAULT");
    EXPECT_EQ(r.file, r.name + ".wav");
  }
  EXPECT_EQ(named, want);
  for (zaf::Cue cue : zaf::kCues) EXPECT_EQ(read(q(cueResourceName(cue)) + ".wav"), cueWav(cue));
}

// The icon file: six sizes, each 32 bits with alpha, its corners transparent and its middle
// the treasure button's grey-blue.
TEST(Win32Folder, IconHoldsItsSizesWithAlpha) {
  std::vector<Resource> icons;
  for (const Resource& r : script())
    if (r.type == "ICON") icons.push_back(r);
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].name, q(kIconName));
  const QByteArray ico = read(icons[0].file);
  ASSERT_GE(ico.size(), 6 + 16 * int(kIconSizes.size()));
  auto u16 = [&](int at) { return qFromLittleEndian<quint16>(ico.constData() + at); };
  EXPECT_EQ(u16(0), 0);
  EXPECT_EQ(u16(2), 1);  // an icon
  ASSERT_EQ(u16(4), kIconSizes.size());
  for (std::size_t i = 0; i < kIconSizes.size(); ++i) {
    const int entry = 6 + 16 * int(i);
    const int size = kIconSizes[i];
    EXPECT_EQ(static_cast<unsigned char>(ico[entry]), size % 256);  // 0 stands for 256
    EXPECT_EQ(u16(entry + 6), 32);                                 // bits per pixel
  }
  QByteArray copy = ico;
  QBuffer buf(&copy);
  QImageReader reader(&buf, "ico");
  ASSERT_EQ(reader.imageCount(), int(kIconSizes.size()));
  for (std::size_t i = 0; i < kIconSizes.size(); ++i) {
    SCOPED_TRACE(kIconSizes[i]);
    ASSERT_TRUE(reader.jumpToImage(int(i)));
    const QImage img = reader.read().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(img.size(), QSize(kIconSizes[i], kIconSizes[i]));
    EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
    const QRgb face = img.pixel(img.width() / 8, img.height() / 2);
    EXPECT_EQ(qAlpha(face), 255);
    EXPECT_GT(qBlue(face), qRed(face));
  }
}

// The script as the cross build will use it: windres compiles it with the folder as its only
// include path, MinGW links it into a program, and the program's resource directory holds
// every resource with the bytes of its file.
TEST(Win32Folder, CompilesAndLinksIntoAWindowsProgram) {
  const QString windres = QStringLiteral(ZAF_WINDRES), cxx = QStringLiteral(ZAF_MINGW_CXX),
                objdump = QStringLiteral(ZAF_MINGW_OBJDUMP);
  if (windres.isEmpty() || cxx.isEmpty() || objdump.isEmpty())
    GTEST_SKIP() << "needs the MinGW-w64 binutils and g++-mingw-w64-x86-64-posix";
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  auto run = [](const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    const bool ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    const QByteArray out = p.readAll();
    EXPECT_TRUE(ok) << program.toStdString() << ": " << out.toStdString();
    return ok ? out : QByteArray();
  };
  const QString object = tmp.filePath("resources.o"), source = tmp.filePath("main.cpp"),
                program = tmp.filePath("probe.exe");
  {
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("int main() { return 0; }\n");
  }
  run(windres, {"-I", kFolder.absolutePath(), kFolder.filePath("zafirella.rc"), "-O", "coff", "-o", object});
  run(cxx, {"-static", source, object, "-o", program});
  const QByteArray dump = run(objdump, {"-p", program});
  ASSERT_FALSE(dump.isEmpty());

  // objdump's listing of the resource directory: after each line's offset, types, names
  // and languages are indented by 3, 5 and 7 spaces, and under each language a leaf gives
  // the resource's size. IDs print as hex numbers, the neutral language as 00000000.
  static const QRegularExpression entry(QStringLiteral(
      R"(^[0-9a-f]+( +)Entry: (?:name: \[[^\]]*\]: (\S+)|ID: ((?:0x)?[0-9a-f]+)), Value)"));
  static const QRegularExpression leaf(QStringLiteral(R"(Leaf: Addr: 0x[0-9a-f]+, Size: (0x[0-9a-f]+))"));
  std::map<std::tuple<QString, QString, QString>, qint64> sizes;  // by type, name, language
  QString level[3];
  for (const QByteArray& raw : dump.split('\n')) {
    const QString line = QString::fromUtf8(raw);
    if (const auto m = entry.match(line); m.hasMatch()) {
      const qsizetype depth = (m.captured(1).size() - 3) / 2;
      ASSERT_TRUE(depth >= 0 && depth < 3) << line.toStdString();
      level[depth] = m.captured(2).isEmpty() ? m.captured(3) : m.captured(2);
    } else if (const auto l = leaf.match(line); l.hasMatch()) {
      sizes[{level[0], level[1], level[2]}] = l.captured(1).toLongLong(nullptr, 16);
    }
  }
  const QString rcdata = "0x00000a", neutral = "00000000", hungarian = "0x00040e";
  int found = 0;
  for (const Resource& r : script()) {
    SCOPED_TRACE(r.name.toStdString());
    const qint64 bytes = read(r.file).size();
    if (r.type == "RCDATA") {
      EXPECT_EQ((sizes[{rcdata, r.name, neutral}]), bytes);
      ++found;
    } else if (r.type == "WAVE") {
      EXPECT_EQ((sizes[{"WAVE", r.name, hungarian}]), bytes);
      ++found;
    }
  }
  EXPECT_EQ(found, int(everyStored().size() * kScalePercents.size() + zaf::kCues.size()));
  // The icon: a group under its name, and one icon image for each size.
  EXPECT_GT((sizes[{"0x00000e", q(kIconName), neutral}]), 0);
  int images = 0;
  for (const auto& [key, size] : sizes) images += std::get<0>(key) == "0x000003";
  EXPECT_EQ(images, int(kIconSizes.size()));
}
