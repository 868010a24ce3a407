// zaf_art_render: the build step that makes every picture and sound of the game from its source.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QBuffer>
#include <QGuiApplication>
#include <QSvgRenderer>
#include <cstdio>

#include "ArtNames.h"
#include "BuildError.h"
#include "DiskCache.h"
#include "Draw.h"
#include "JpegWrite.h"
#include "Rules.h"
#include "SvgPrep.h"
#include "Synth.h"

using namespace zaf::art;
using tool::BuildError;

namespace {
struct PictureFile {
  const char* name;
  QSize size;  // the whole document; 0 x 0 for a sheet whose elements are checked instead
};
constexpr PictureFile kPictures[] = {
    {"tiles", {}},          {"sound", {}},           {"panel", {275, 750}},
    {"name", {400, 300}},   {"summary", {400, 300}}, {"ok", {65, 65}},
    {"clock", {32, 31}},    {"rules", {718, 750}},
};

QString svgWarnings;

// QtSvg only warns about what it cannot draw; in our sources that is an error.
void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtDebugMsg && context.category && QByteArray(context.category).startsWith("qt.svg"))
    svgWarnings += message + '\n';
  else
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

void writeFile(const QString& path, const QByteArray& data) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
    throw BuildError(path + ": cannot write: " + f.errorString());
}

QByteArray readFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw BuildError(path + ": cannot read: " + f.errorString());
  return f.readAll();
}

void checkElement(const QString& source, QSvgRenderer& svg, const QString& id, QSize size) {
  if (!svg.elementExists(id)) throw BuildError(source + ": no element " + id);
  const QRectF b = svg.boundsOnElement(id);
  if (b.size() != QSizeF(size))
    throw BuildError(QStringLiteral("%1: %2 spans %3 x %4, not %5 x %6")
                         .arg(source, id)
                         .arg(b.width()).arg(b.height())
                         .arg(size.width()).arg(size.height()));
}

void run(const QString& src, const QString& out, const QString& icons) {
  QElapsedTimer clock;
  clock.start();
  QHash<QString, QByteArray> prepared;  // by picture name
  for (const PictureFile& file : kPictures) {
    const QString source = src + "/pictures/" + file.name + ".svg";
    const QByteArray data = tool::prepareSvg(source);
    QSvgRenderer svg(data);
    if (!svg.isValid()) throw BuildError(source + ": QtSvg cannot read the prepared document");
    if (!file.size.isEmpty() && svg.defaultSize() != file.size)
      throw BuildError(QStringLiteral("%1: is %2 x %3, not %4 x %5")
                           .arg(source)
                           .arg(svg.defaultSize().width()).arg(svg.defaultSize().height())
                           .arg(file.size.width()).arg(file.size.height()));
    if (QString(file.name) == "tiles")
      for (int i = 0; i < kTileCount; ++i)
        for (TileLook look : {TileLook::Catalogue, TileLook::ColourSafe})
          checkElement(source, svg, draw::tileId(i, look), {32, 32});
    if (QString(file.name) == "sound")
      for (int i = 0; i < kSoundButtonCount; ++i) checkElement(source, svg, draw::soundId(i), {58, 59});
    if (!svgWarnings.isEmpty()) throw BuildError(source + ": QtSvg warns:\n" + svgWarnings);
    prepared.insert(file.name, data);
    if (QString(file.name) != "rules") writeFile(out + "/pictures/" + file.name + ".svg", data);
  }
  const qint64 pictures = clock.restart();

  // The program icon is tile 20 on its own; its corners stay transparent.
  QSvgRenderer tiles(prepared["tiles"]);
  const QByteArray icon = tool::extractElement(prepared["tiles"], draw::tileId(20),
                                               tiles.boundsOnElement(draw::tileId(20)), {32, 32});
  writeFile(out + "/icon/zafirella.svg", icon);
  QSvgRenderer iconSvg(icon);
  for (int size : zaf::art::kDesktopIconSizes) {
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    const QImage image = draw::whole(iconSvg, {size, size}, 1, Qt::transparent);
    image.save(&buf, "PNG");
    writeFile(QStringLiteral("%1/%2/zafirella.png").arg(icons).arg(size), png);
    // The same pixels for the running program, which reads them without Qt's image plug-ins.
    QByteArray pixels;
    QBuffer raw(&pixels);
    raw.open(QIODevice::WriteOnly);
    WritePixels(raw, image);
    writeFile(QStringLiteral("%1/icon/%2.pixels").arg(out).arg(size), pixels);
  }
  const qint64 iconTime = clock.restart();

  // A source for every cue, and a cue for every source.
  QStringList synths = QDir(src + "/sounds").entryList({"*.synth"}, QDir::Files);
  for (zaf::Cue cue : zaf::kCues) {
    const QString name = QString::fromStdString(cueResourceName(cue));
    const QString source = src + "/sounds/" + name + ".synth";
    const tool::Recipe recipe = tool::parseRecipe(QString::fromUtf8(readFile(source)), source);
    writeFile(out + "/sounds/" + name + ".wav", tool::wavFile(recipe, tool::render(recipe)));
    synths.removeOne(name + ".synth");
  }
  if (!synths.isEmpty())
    throw BuildError(src + "/sounds: no cue plays " + synths.join(", ") + " (game/Cue.h)");
  const qint64 sounds = clock.restart();

  QHash<QString, QByteArray> shown;  // the pictures that the rules show copies of
  for (const char* name : {"tiles", "sound", "panel"}) shown.insert(name, prepared[name]);
  const tool::RulesPicture rules =
      tool::renderRules(prepared["rules"], src + "/rules/rules.html", shown);
  writeFile(out + "/rules.jpg", tool::encodeJpeg(rules.image, 92));
  {
    // What QtSvg cannot draw of the generated picture is an error too.
    QSvgRenderer check(rules.svg);
    if (!check.isValid() || !svgWarnings.isEmpty())
      throw BuildError("the rules picture's SVG does not draw:\n" + svgWarnings);
  }
  writeFile(out + "/pictures/rules.svg", rules.svg);
  const qint64 rulesTime = clock.restart();

  std::printf("zaf_art_render: pictures %lld ms, icon %lld ms, sounds %lld ms, rules %lld ms\n",
              pictures, iconTime, sounds, rulesTime);
}
}  // namespace

int main(int argc, char** argv) {
  // The tool draws into images only; it needs no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  qInstallMessageHandler(onMessage);
  const QStringList args = app.arguments();
  if (args.size() != 4) {
    std::fprintf(stderr, "usage: zaf_art_render SOURCE-DIR DATA-DIR ICON-DIR\n");
    return 2;
  }
  try {
    run(args[1], args[2], args[3]);
  } catch (const BuildError& e) {
    std::fprintf(stderr, "zaf_art_render: %s\n", e.what());
    return 1;
  }
  return 0;
}
