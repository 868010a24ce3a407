// The game's pictures, rules picture, sounds and icon, rendered or decoded from embedded sources.
#include "Art.h"

#include <QFile>
#include <QHash>
#include <QSvgRenderer>
#include <functional>

#include "Draw.h"
#include "Jpeg.h"

namespace zaf::art {
namespace {
constexpr int kTiles = 35;
constexpr int kSoundPictures = 2;
const QStringList kCues{"bone", "kincs", "kispenz", "kozeli", "newgame", "rekord", "tavoli", "vege"};

// The renderers and pixmaps below live until the process ends and are never destroyed:
// pixmaps must not outlive the application object, and static destructors run after it.
QSvgRenderer& renderer(const QString& name) {
  static auto* loaded = new QHash<QString, QSvgRenderer*>;
  QSvgRenderer*& r = (*loaded)[name];
  if (!r) r = new QSvgRenderer(QStringLiteral(":/zaf/pictures/%1.svg").arg(name));
  return *r;
}

// Pixmaps by picture and device scale. The windows ask for the same few again and again
// (506 fields share 35 tiles), so each is drawn once per scale.
QPixmap cached(const QString& name, qreal scale, const std::function<QImage()>& draw) {
  static auto* cache = new QHash<QString, QPixmap>;
  const QString key = QStringLiteral("%1@%2").arg(name).arg(qRound(scale * 1000));
  auto it = cache->find(key);
  if (it == cache->end()) {
    QPixmap pm = QPixmap::fromImage(draw());
    pm.setDevicePixelRatio(scale);
    it = cache->insert(key, pm);
  }
  return *it;
}

const char* fileOf(Picture which) {
  switch (which) {
    case Picture::PanelBackground: return "panel";
    case Picture::NameBackground: return "name";
    case Picture::SummaryBackground: return "summary";
    case Picture::OkButton: return "ok";
    case Picture::ClockFace: return "clock";
  }
  return "";
}
}  // namespace

QPixmap tile(int index, qreal scale) {
  if (index < 0 || index >= kTiles || scale <= 0) return {};
  const QString id = draw::tileId(index);
  return cached(id, scale,
                [&] { return draw::element(renderer("tiles"), id, {32, 32}, scale, Qt::white); });
}

QPixmap soundButton(int index, qreal scale) {
  if (index < 0 || index >= kSoundPictures || scale <= 0) return {};
  const QString id = draw::soundId(index);
  return cached(id, scale,
                [&] { return draw::element(renderer("sound"), id, {58, 59}, scale, Qt::white); });
}

QSize logicalSize(Picture which) {
  switch (which) {
    case Picture::PanelBackground: return {275, 750};
    case Picture::NameBackground: return {400, 300};
    case Picture::SummaryBackground: return {400, 300};
    case Picture::OkButton: return {65, 65};
    case Picture::ClockFace: return {32, 31};
  }
  return {};
}

QPixmap picture(Picture which, qreal scale) {
  if (scale <= 0) return {};
  const QString name = fileOf(which);
  return cached(name, scale, [&] {
    return draw::whole(renderer(name), logicalSize(which), scale, Qt::white);
  });
}

QImage rulesPicture() {
  QFile f(QStringLiteral(":/zaf/rules.jpg"));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return decodeJpeg(f.readAll());
}

QByteArray cueWav(const QString& name) {
  // The cues are asked for in lower case and stored in upper case; any case finds them.
  if (!kCues.contains(name, Qt::CaseInsensitive)) return {};
  QFile f(QStringLiteral(":/zaf/sounds/%1.wav").arg(name.toUpper()));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList cueNames() { return kCues; }

QIcon programIcon() {
  static auto* icon = [] {
    QSvgRenderer svg(QStringLiteral(":/zaf/icon/zafirella.svg"));
    auto* i = new QIcon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
      i->addPixmap(QPixmap::fromImage(draw::whole(svg, {size, size}, 1, Qt::transparent)));
    return i;
  }();
  return *icon;
}
}  // namespace zaf::art
