// zaf_art_win32: the pictures, cues and icon as the Windows build links them in: a folder of
// PNG, JPEG, WAV and ICO files and the resource script that names them, all drawn through
// zaf_art, so that Windows shows exactly what the Qt program shows.
#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QSaveFile>
#include <QSet>
#include <cstdio>
#include <functional>

#include "Art.h"
#include "ArtNames.h"
#include "BuildError.h"
#include "Catalogue.h"
#include "Ico.h"

using namespace zaf::art;
using tool::BuildError;

namespace {
// Tracks what one run writes to the output folder. The calls have an order: the constructor
// removes the old script, write() stores each file and notes its name, the script is written after
// the files it names, and removeStale() comes last, since it deletes whatever has not been noted
// by then.
class Folder {
 public:
  // The script goes first and comes back last, so that no script names a half-written folder.
  Folder(const QString& path, const QString& script) : dir_(path) {
    // mkpath also succeeds when the folder is already there, so a repeated run passes.
    if (!QDir().mkpath(path)) throw BuildError(path + ": cannot make the folder");
    if (dir_.exists(script) && !dir_.remove(script)) throw BuildError(path + ": cannot remove " + script);
  }

  void write(const QString& name, const QByteArray& data) {
    // QSaveFile writes to a temporary file and puts it in place on commit(). If opening, writing
    // or committing fails, the throw leaves any earlier file of that name as it was.
    QSaveFile f(dir_.filePath(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit())
      throw BuildError(dir_.filePath(name) + ": cannot write: " + f.errorString());
    written_.insert(name);
  }

  // Files of ours left from an earlier run that the script no longer names.
  void removeStale() {
    // Any file with one of these suffixes that this run did not write is deleted, whoever put it
    // there; files with other suffixes stay.
    const QStringList ours{"*.png", "*.jpg", "*.wav", "*.ico", "*.rc"};
    for (const QString& name : dir_.entryList(ours, QDir::Files))
      if (!written_.contains(name)) dir_.remove(name);
  }

 private:
  QDir dir_;
  QSet<QString> written_;
};

// what serves only to name the picture in the error messages.
QByteArray png(const QPixmap& pm, const QString& what) {
  if (pm.isNull()) throw BuildError("no picture " + what);
  QByteArray data;
  QBuffer buf(&data);
  buf.open(QIODevice::WriteOnly);
  if (!pm.toImage().save(&buf, "PNG")) throw BuildError("cannot encode " + what + " as PNG");
  return data;
}

// A string_view need not end in a zero byte, so the length is passed along.
QString q(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// Draws a stored picture at a scale, as the Qt program would get it.
QPixmap draw(const std::string& name, qreal scale) {
  for (int i = 0; i < kTileCount; ++i) {
    if (name == tileName(i)) return tile(i, scale);
    if (name == tileName(i, TileLook::ColourSafe)) return tile(i, scale, TileLook::ColourSafe);
  }
  for (int i = 0; i < kSoundButtonCount; ++i)
    if (name == soundButtonName(i)) return soundButton(i, scale);
  for (Picture p : kPictures)
    if (name == pictureName(p)) return picture(p, scale);
  if (name == kRulesName) return rules(scale);
  // An unknown name gives a null pixmap, 0 x 0, which the size check in run() turns into an error.
  return {};
}

// Writes the files while collecting the script's text in rc, which reaches the disk only once
// every picture has succeeded. A throw on the way leaves the folder without a script and the stale
// files still in place.
void run(const QString& out) {
  const QString script = "zafirella.rc";
  Folder folder(out, script);
  QString rc;
  rc += "// The pictures, cues and icon of Zafirella, written by zaf_art_win32. Every file is named\n"
        "// bare, relative to this folder: windres -I <this folder> zafirella.rc\n"
        "#include <winresrc.h>\n\n";

  rc += "// The cues, played by name with PlaySound(SND_RESOURCE); RIFF WAVE files.\n"
        "LANGUAGE LANG_HUNGARIAN, SUBLANG_DEFAULT\n";
  // The script's LANGUAGE line is plain text that the compiler cannot compare with kCueLanguage;
  // this stops the build if the constant changes alone.
  static_assert(kCueLanguage == 0x040e, "the script says LANG_HUNGARIAN, SUBLANG_DEFAULT");
  for (zaf::Cue cue : zaf::kCues) {
    const QString name = q(cueResourceName(cue));
    const QByteArray wav = cueWav(cue);
    if (wav.isEmpty()) throw BuildError("no sound for the cue " + name);
    folder.write(name + ".wav", wav);
    rc += QStringLiteral("%1 %2 %1.wav\n").arg(name, q(kCueResourceType));
  }

  // A LANGUAGE line holds for the resources after it, so without this one the icon and pictures
  // would be filed as Hungarian like the cues.
  rc += "\nLANGUAGE LANG_NEUTRAL, SUBLANG_NEUTRAL\n";
  std::vector<QImage> icons;
  for (int size : kIconSizes) icons.push_back(programIconImage(size));
  folder.write("zafirella.ico", tool::icoFile(icons));
  rc += QStringLiteral("%1 ICON zafirella.ico\n\n").arg(q(kIconName));

  rc += "// The pictures, \"NAME@PERCENT\": logical size x scale device pixels, drawn on white;\n"
        "// PNG files, but RULES@100, which is the rules picture's JPEG. Those with words come\n"
        "// again for each other language, \"PANEL_EN@100\".\n";
  // Draws a picture at every scale in the language in use, stored as name.
  auto store = [&](const StoredPicture& picture, const std::string& name) {
    for (int percent : kScalePercents) {
      const QString file = q(resourceFile(name, percent));
      if (picture.name == kRulesName && percent == 100) {
        const QByteArray jpeg = rulesJpeg();
        if (jpeg.isEmpty()) throw BuildError("no JPEG of the rules picture");
        folder.write(file, jpeg);
      } else {
        // draw() knows only the base names, so it gets picture.name even when the file is stored
        // under a localised name. The language comes from the last i18n::Use(), which must
        // therefore precede store(). A percent of 150 would arrive as scale 1.5.
        const QPixmap pm = draw(picture.name, percent / 100.0);
        const Size want = deviceSize(picture.size, percent);
        if (pm.width() != want.width || pm.height() != want.height)
          throw BuildError(QStringLiteral("%1 is drawn %2 x %3 at %4%, not %5 x %6")
                               .arg(q(name)).arg(pm.width()).arg(pm.height()).arg(percent)
                               .arg(want.width).arg(want.height));
        folder.write(file, png(pm, file));
      }
      rc += QStringLiteral("\"%1\" RCDATA %2\n").arg(q(resourceName(name, percent)), file);
    }
  };
  zaf::i18n::Use(zaf::i18n::kSourceLanguage);
  for (const StoredPicture& picture : storedPictures()) store(picture, picture.name);
  for (const std::string& language : zaf::i18n::Available()) {
    // The source language was stored just above under the plain names.
    if (language == zaf::i18n::kSourceLanguage) continue;
    if (!zaf::i18n::Use(language)) throw BuildError("no catalogue for " + q(language));
    for (const StoredPicture& picture : storedPictures())
      if (storedHasWords(picture.name)) store(picture, localName(picture.name, language));
  }
  zaf::i18n::Use(zaf::i18n::kSourceLanguage);
  // Going through write() also notes the script's name; otherwise removeStale() would delete it
  // through the *.rc pattern.
  folder.write(script, rc.toUtf8());
  folder.removeStale();
}
}  // namespace

int main(int argc, char** argv) {
  // The platform plugin is chosen when QGuiApplication is constructed, so this must come first. It
  // lets the tool run without a display, and a value set by the caller wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: zaf_art_win32 OUT-DIR\n");
    return 2;
  }
  try {
    run(QString::fromLocal8Bit(argv[1]));
  } catch (const BuildError& e) {
    std::fprintf(stderr, "zaf_art_win32: %s\n", e.what());
    return 1;
  }
  return 0;
}
