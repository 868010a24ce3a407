// Drawing the windows with Qt: pictures from the game's art at the scale in use, and every
// text as plain text.
#include "QtPainter.h"

#include <QBitmap>
#include <QFontMetricsF>
#include <cmath>

#include "Art.h"

namespace zaf::ui::qt {
namespace {

// The length goes along because a string_view need not end in a zero byte.
QString Utf8(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

}  // namespace

// The height is taken as a pixel size in form pixels; the painter's own scale enlarges it on the
// screen. The colour of the description is not carried by the QFont, so whoever draws must set it
// apart.
QFont FontOf(const FontDesc& font) {
  QFont q(QString::fromLatin1(font.face == Face::TimesNewRoman ? "Liberation Serif" : "Liberation Sans"));
  q.setPixelSize(font.height);
  q.setBold(font.bold);
  q.setItalic(font.italic);
  return q;
}

// The parameter is the window layer's Picture; inside the body that name means the art's enum
// instead. An art that matches no case leaves the pixmap null, as None does, so callers must check
// for null.
QPixmap PixmapOf(Picture picture, qreal scale, bool whiteTransparent) {
  using zaf::art::Picture;
  QPixmap pm;
  switch (picture.art) {
    case Art::None: return {};
    case Art::Tile: pm = zaf::art::tile(picture.index, scale); break;
    case Art::SafeTile: pm = zaf::art::tile(picture.index, scale, zaf::art::TileLook::ColourSafe); break;
    case Art::Sound: pm = zaf::art::soundButton(picture.index, scale); break;
    case Art::PanelBackground: pm = zaf::art::picture(Picture::PanelBackground, scale); break;
    case Art::NameBackground: pm = zaf::art::picture(Picture::NameBackground, scale); break;
    case Art::SummaryBackground: pm = zaf::art::picture(Picture::SummaryBackground, scale); break;
    case Art::OkButton: pm = zaf::art::picture(Picture::OkButton, scale); break;
    case Art::ClockFace: pm = zaf::art::picture(Picture::ClockFace, scale); break;
    case Art::Help: pm = zaf::art::rules(scale); break;
  }
  if (!whiteTransparent || pm.isNull()) return pm;
  // Only the sound button is drawn so, and seldom: its mask is made when it is drawn.
  pm.setMask(pm.createMaskFromColor(Qt::white));
  return pm;
}

void QtPainter::fillRect(const Rect& r, Rgb c) {
  painter_.fillRect(QRectF(r.left, r.top, r.width, r.height), QColor(c.r, c.g, c.b));
}

// With a device scale of 1.5, a picture 40 form pixels wide comes as 60 device pixels and reports
// a width of 40, which the painter's scale brings back to 60: no resampling blurs it. It is laid
// at the top left corner of clip, never stretched or centred.
void QtPainter::drawPicture(Picture picture, const Rect& clip, bool whiteTransparent) {
  const QPixmap pm = PixmapOf(picture, deviceScale_, whiteTransparent);
  if (pm.isNull()) return;
  const QSizeF size = pm.deviceIndependentSize();
  const QPointF at(clip.left, clip.top);
  if (size.width() <= clip.width && size.height() <= clip.height) {
    painter_.drawPixmap(at, pm);
    return;
  }
  // Larger than its control: cut at the control's edges.
  painter_.save();
  // Intersecting keeps the clip already set on the painter; replacing it would let a picture spill
  // past the form's edge.
  painter_.setClipRect(QRectF(clip.left, clip.top, clip.width, clip.height), Qt::IntersectClip);
  painter_.drawPixmap(at, pm);
  painter_.restore();
}

void QtPainter::drawText(const Rect& r, std::string_view utf8, const FontDesc& font, Align align) {
  const int horizontal = align == Align::Left    ? int(Qt::AlignLeft)
                         : align == Align::Right ? int(Qt::AlignRight)
                                                 : int(Qt::AlignHCenter);
  // Single line: a line break in the text is drawn as a space.
  const int flags = horizontal | int(Qt::AlignTop) | int(Qt::TextSingleLine);
  painter_.save();
  painter_.setClipRect(QRectF(r.left, r.top, r.width, r.height), Qt::IntersectClip);
  painter_.setFont(FontOf(font));
  painter_.setPen(QColor(font.color.r, font.color.g, font.color.b));
  // drawText with a rectangle never reads markup or '&'.
  painter_.drawText(QRectF(r.left, r.top, r.width, r.height), flags, Utf8(utf8));
  painter_.restore();
}

int QtPainter::textWidth(std::string_view utf8, const FontDesc& font) {
  // Measured without the painter, so the width is in form pixels at any window scale. Rounded up,
  // 41.2 gives 42, so the width is never short of the text's advance.
  return int(std::ceil(QFontMetricsF(FontOf(font)).horizontalAdvance(Utf8(utf8))));
}

}  // namespace zaf::ui::qt
