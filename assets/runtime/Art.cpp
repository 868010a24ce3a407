// The game's pictures, rules picture, sounds and icon, rendered or decoded from embedded sources.
#include "Art.h"

#include <QFile>
#include <QHash>
#include <QSvgRenderer>
#include <QUrl>
#include <functional>
#include <utility>

#include "Catalogue.h"
#include "DiskCache.h"
#include "Draw.h"
#include "Jpeg.h"

namespace zaf::art {
namespace {

// The renderers and pixmaps below live until the process ends and are never destroyed:
// pixmaps must not outlive the application object, and static destructors run after it.
QSvgRenderer& renderer(const QString& file) {
  static auto* loaded = new QHash<QString, QSvgRenderer*>;
  QSvgRenderer*& r = (*loaded)[file];
  if (!r) r = new QSvgRenderer(file);
  return *r;
}

QString shared(const QString& name) { return QStringLiteral(":/zaf/pictures/%1.svg").arg(name); }

// A rendered file in the language in use: its own version when the language has one (the
// pictures with words), the shared one otherwise. path: as under the data folder.
struct Local {
  QString file;      // the resource
  QString language;  // whose version it is; empty for the shared one
};
Local local(const QString& path) {
  const std::string_view language = i18n::InUse();
  if (language != i18n::kSourceLanguage) {
    const QString code = QString::fromLatin1(language.data(), qsizetype(language.size()));
    const QString own = QStringLiteral(":/zaf/%1/%2").arg(code, path);
    if (QFile::exists(own)) return {own, code};
  }
  return {QStringLiteral(":/zaf/") + path, {}};
}

DiskCache& disk() {
  static auto* cache = new DiskCache(DiskCache::DefaultFolder());
  return *cache;
}

// Pixmaps by picture and device scale. The windows ask for the same few again and again
// (506 fields share 35 tiles), so each is drawn once per scale, and kept on disk for the
// next start. source: the SVG it is drawn from; key: the picture's name.
QPixmap cached(const QString& source, const QString& key, QSize logical, qreal scale,
               const std::function<QImage()>& draw) {
  static auto* cache = new QHash<QString, QPixmap>;
  const QString memoryKey = QStringLiteral("%1@%2").arg(key).arg(qRound(scale * 1000));
  auto it = cache->find(memoryKey);
  if (it == cache->end()) {
    const QString path = disk().file(source, key, scale);
    QImage image = DiskCache::load(path, draw::deviceSize(logical, scale));
    if (image.isNull()) {
      image = draw();
      disk().save(path, key, image);
    }
    QPixmap pm = QPixmap::fromImage(image);
    pm.setDevicePixelRatio(scale);
    it = cache->insert(memoryKey, pm);
  }
  return *it;
}

QString cueFile(Cue cue) {
  return QStringLiteral(":/zaf/sounds/%1.wav").arg(QString::fromStdString(cueResourceName(cue)));
}

QString fileOf(Picture which) {
  const std::string_view name = pictureFile(which);
  return QString::fromLatin1(name.data(), qsizetype(name.size()));
}
}  // namespace

QPixmap tile(int index, qreal scale, TileLook look) {
  if (index < 0 || index >= kTileCount || scale <= 0) return {};
  // The looks share every tile but the far hints, and so do their cache entries.
  const QString id = draw::tileId(index, look);
  return cached(QStringLiteral("tiles"), id, {32, 32}, scale,
                [&] { return draw::element(renderer(shared("tiles")), id, {32, 32}, scale, Qt::white); });
}

QPixmap soundButton(int index, qreal scale) {
  if (index < 0 || index >= kSoundButtonCount || scale <= 0) return {};
  const QString id = draw::soundId(index);
  return cached(QStringLiteral("sound"), id, {58, 59}, scale,
                [&] { return draw::element(renderer(shared("sound")), id, {58, 59}, scale, Qt::white); });
}

QSize logicalSize(Picture which) {
  const Size s = logicalSizeOf(which);
  return {s.width, s.height};
}

QPixmap picture(Picture which, qreal scale) {
  if (scale <= 0) return {};
  const QString name = fileOf(which);
  const Local file = local(QStringLiteral("pictures/%1.svg").arg(name));
  // Each language's version is a picture of its own, on disk too ("panel_en").
  const QString key = file.language.isEmpty() ? name : name + '_' + file.language;
  return cached(file.language.isEmpty() ? name : file.file, key, logicalSize(which), scale, [&] {
    return draw::whole(renderer(file.file), logicalSize(which), scale, Qt::white);
  });
}

QImage rulesPicture() { return decodeJpeg(rulesJpeg()); }

QByteArray rulesJpeg() {
  QFile f(local(QStringLiteral("rules.jpg")).file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QPixmap rules(qreal scale) {
  if (scale <= 0) return {};
  // One scale at a time: at 3x the picture takes 19 MB, and a window shows it at one scale.
  struct Last {
    qreal scale = 0;
    QString file;
    QPixmap pm;
  };
  static auto* last = new Last;
  const Local file = local(QStringLiteral("pictures/rules.svg"));
  if (last->scale == scale && last->file == file.file) return last->pm;
  QPixmap pm;
  if (scale == 1) {
    pm = QPixmap::fromImage(rulesPicture());
  } else {
    const QSize logical(kRulesSize.width, kRulesSize.height);
    const QString key = file.language.isEmpty() ? QStringLiteral("rules") : "rules_" + file.language;
    const QString path = disk().file(file.language.isEmpty() ? QStringLiteral("rules") : file.file, key, scale);
    QImage image = DiskCache::load(path, draw::deviceSize(logical, scale));
    if (image.isNull()) {
      // Loaded for this one drawing: the text's outlines are large, and a new scale is rare.
      QSvgRenderer svg(file.file);
      image = draw::whole(svg, logical, scale, Qt::white);
      disk().save(path, key, image);
    }
    pm = QPixmap::fromImage(image);
    pm.setDevicePixelRatio(scale);
  }
  if (!pm.isNull()) *last = {scale, file.file, pm};
  return pm;
}

QByteArray cueWav(Cue cue) {
  QFile f(cueFile(cue));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QUrl cueUrl(Cue cue) { return QUrl(QStringLiteral("qrc") + cueFile(cue)); }

// Stored as plain pixels: reading a PNG would load every image plug-in of Qt first.
QImage programIconImage(int size) {
  QFile f(QStringLiteral(":/zaf/icon/%1.pixels").arg(size));
  return f.open(QIODevice::ReadOnly) ? ReadPixels(f, QSize(size, size)) : QImage();
}

// Drawn at build time. A window's icon goes to the window manager at every size it holds,
// decoded at once, so it holds those a title bar or a task switcher shows, up to 128.
QIcon programIcon() {
  static auto* icon = [] {
    auto* i = new QIcon;
    for (int size : kDesktopIconSizes)
      if (size <= 128) i->addPixmap(QPixmap::fromImage(programIconImage(size)));
    return i;
  }();
  return *icon;
}
}  // namespace zaf::art
