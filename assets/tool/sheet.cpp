// zaf_art_sheet: a contact sheet of every picture at 1x and 3x, for a person to review.
#include <QGuiApplication>
#include <QPainter>
#include <cstdio>

#include "Art.h"

using namespace zaf::art;

namespace {
// Serves as the outer margin, the space between neighbouring pictures and the starting y, in sheet
// pixels.
constexpr int kGap = 16;

// The painter p draws on img, and y is the top of the next free row. heading() moves y down
// itself, while label() and put() take explicit positions and leave y alone, so each block of
// pictures must add its own height before the next heading. img is declared before p, so p is
// destroyed first and does not outlive the image it paints on.
struct Sheet {
  QImage img{2900, 4300, QImage::Format_RGB32};
  QPainter p;
  int y = kGap;
  Sheet() {
    // A QImage made from a size starts with undefined pixels, so the grey must go down before
    // anything is painted.
    img.fill(QColor(226, 226, 226));
    p.begin(&img);
    p.setRenderHint(QPainter::TextAntialiasing);
  }
  void heading(const QString& text) {
    QFont f("Liberation Sans");
    f.setPixelSize(22);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    // drawText takes the baseline, not the top edge, hence y plus the font's 22 pixels.
    p.drawText(kGap, y + 22, text);
    y += 34;
  }
  void label(int x, int top, const QString& text) {
    QFont f("Liberation Sans");
    f.setPixelSize(12);
    p.setFont(f);
    p.setPen(QColor(60, 60, 60));
    p.drawText(x, top + 12, text);
  }
  // Draws at the pixmap's logical size times zoom, device pixel for device pixel.
  void put(int x, int top, const QPixmap& pm) {
    QImage device = pm.toImage();
    // With a ratio of 3 kept, an image 96 pixels wide would be drawn 32 wide; at 1 it covers all
    // 96.
    device.setDevicePixelRatio(1);
    p.drawImage(x, top, device);
  }
};

void tiles(Sheet& s, qreal scale) {
  // At 1x a cell is 32 + 24 = 56 pixels, at 3x it is 96 + 24 = 120.
  const int cell = qRound(32 * scale) + 24;
  for (int i = 0; i < 35; ++i) {
    const int x = kGap + (i % 10) * cell, top = s.y + (i / 10) * (cell + 16);
    s.label(x, top, QString::number(i));
    s.put(x, top + 16, tile(i, scale));
  }
  // 35 tiles at ten to a row need 4 rows, the last one half full. At 1x this moves y by 4 * 72 +
  // 16 = 304. The 4 is not computed, so it must change along with the tile count or the row
  // length.
  s.y += 4 * (cell + 16) + kGap;
}

// The panel as the main window shows it, with sample read-outs at their controls' places
// (less the panel's own offset of 9, 9), to check that the painted places agree.
QImage assembledPanel() {
  QImage img = picture(Picture::PanelBackground, 1).toImage();
  img.setDevicePixelRatio(1);
  QPainter p(&img);
  p.setRenderHint(QPainter::TextAntialiasing);
  auto label = [&p](QRect r, const char* face, int px, bool bold, bool italic, QColor c,
                    Qt::Alignment align, const QString& text, bool opaque = false) {
    QFont f(face);
    f.setPixelSize(px);
    f.setBold(bold);
    f.setItalic(italic);
    p.setFont(f);
    if (opaque) p.fillRect(r, Qt::white);
    p.setPen(c);
    p.drawText(r, int(align | Qt::AlignTop), text);
  };
  const char* serif = "Liberation Serif";
  const char* sans = "Liberation Sans";
  label({143, 225, 76, 42}, serif, 37, false, false, {115, 91, 77}, Qt::AlignRight, "1000");
  label({30, 349, 189, 55}, serif, 48, true, false, {119, 92, 83}, Qt::AlignHCenter, "12345");
  label({215, 291, 25, 23}, serif, 19, true, true, {194, 124, 54}, Qt::AlignHCenter, "25");
  label({29, 405, 189, 24}, serif, 13, true, false, {119, 92, 83}, Qt::AlignHCenter, "+200");
  for (int i = 0; i < 5; ++i) {
    const int y = 519 + 24 * i;
    label({31, y, 150, 13}, sans, 11, true, false, {92, 106, 160}, Qt::AlignLeft, "Kalandor", true);
    label({199, y, 24, 13}, sans, 11, false, false, {92, 106, 160}, Qt::AlignLeft, "3000", true);
  }
  label({2, 740, 265, 13}, sans, 11, false, false, {128, 128, 128}, Qt::AlignHCenter,
        "sample credit line");
  // The sound button draws its white as transparent and is cut to its 57 x 57 control.
  QImage sound = soundButton(1, 1).toImage().convertToFormat(QImage::Format_ARGB32);
  // Only opaque pure white matches; off-white pixels keep their colour. The conversion to ARGB32
  // comes first because the image needs an alpha channel to hold the transparent pixels.
  for (int y = 0; y < sound.height(); ++y)
    for (int x = 0; x < sound.width(); ++x)
      if (sound.pixel(x, y) == qRgb(255, 255, 255)) sound.setPixel(x, y, qRgba(0, 0, 0, 0));
  p.drawImage(QPoint(129, 673), sound, QRect(0, 0, 57, 57));
  return img;
}
}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: zaf_art_sheet OUT.png\n");
    return 2;
  }
  Sheet s;
  s.heading("ImageList1 at 1x");
  tiles(s, 1);
  s.heading("ImageList1 at 3x");
  tiles(s, 3);

  s.heading("ImageList2, OK button, clock face, program icon at 1x and 3x");
  int x = kGap;
  const int top = s.y;
  // x is not reset between the scales, so the 3x pictures follow the 1x ones in one row. A sound
  // button's step is 58 + 16 = 74 at 1x and 174 + 16 = 190 at 3x.
  for (qreal scale : {1.0, 3.0}) {
    for (int i = 0; i < 2; ++i) {
      s.label(x, top, QString::number(i));
      s.put(x, top + 16, soundButton(i, scale));
      x += qRound(58 * scale) + kGap;
    }
    s.put(x, top + 16, picture(Picture::OkButton, scale));
    x += qRound(65 * scale) + kGap;
    s.put(x, top + 16, picture(Picture::ClockFace, scale));
    x += qRound(32 * scale) + kGap;
  }
  for (int size : {16, 32, 48, 128, 256}) {
    s.p.drawPixmap(x, top + 16, programIcon().pixmap(size, size));
    x += size + kGap;
  }
  // The row is as high as its largest icon, 256, plus 16 for the labels.
  s.y = top + 16 + 256 + kGap;

  s.heading("Side panel, name window, summary window at 1x; rules picture");
  const int row = s.y;
  s.put(kGap, row, picture(Picture::PanelBackground, 1));
  s.put(kGap + 275 + kGap, row, picture(Picture::NameBackground, 1));
  s.put(kGap + 275 + kGap, row + 300 + kGap, picture(Picture::SummaryBackground, 1));
  s.p.drawImage(kGap + 275 + 400 + 3 * kGap, row, rulesPicture());
  s.label(kGap + 275 + 400 + 718 + 4 * kGap, row - 14, "panel with sample read-outs");
  s.p.drawImage(kGap + 275 + 400 + 718 + 4 * kGap, row, assembledPanel());
  s.y = row + 750 + kGap;

  s.heading("The same at 3x");
  const int row3 = s.y;
  // The offsets are those of the 1x row tripled: 275 becomes 825 and 300 becomes 900, while the
  // gaps stay at 16.
  s.put(kGap, row3, picture(Picture::PanelBackground, 3));
  s.put(kGap + 825 + kGap, row3, picture(Picture::NameBackground, 3));
  s.put(kGap + 825 + kGap, row3 + 900 + kGap, picture(Picture::SummaryBackground, 3));
  s.p.end();
  // No format is passed, so QImage takes it from the file name's suffix.
  if (!s.img.save(argv[1])) {
    std::fprintf(stderr, "zaf_art_sheet: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
