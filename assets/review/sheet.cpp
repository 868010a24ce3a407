// zaf_art_sheet: pictures for a person to review: a contact sheet of every picture, a board as
// a player sees it, and how a picture looks to players who cannot tell red from green.
//
//   zaf_art_sheet OUT.png                                      the contact sheet
//   zaf_art_sheet --board [--colour-safe] OUT.png              a board in play, at 1x
//   zaf_art_sheet --panel OUT.png                              the side panel, sound off, at 1x
//   zaf_art_sheet --simulate deuteranopia|protanopia IN OUT    a colour-vision simulation
#include <QGuiApplication>
#include <QPainter>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "Art.h"
#include "Catalogue.h"
#include "ColourVision.h"
#include "Game.h"

using namespace zaf::art;

namespace {
constexpr int kGap = 16;

// A pixmap's device pixels as an image of device pixel ratio 1, to draw one to one.
QImage device(const QPixmap& pm) {
  QImage img = pm.toImage();
  img.setDevicePixelRatio(1);
  return img;
}

struct Sheet {
  QImage img{3400, 8000, QImage::Format_RGB32};
  QPainter p;
  int y = kGap;
  Sheet() {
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
  // Draws at the pixmap's logical size times its scale, device pixel for device pixel.
  void put(int x, int top, const QPixmap& pm) { p.drawImage(x, top, device(pm)); }
  void put(int x, int top, const QImage& picture) { p.drawImage(x, top, picture); }
  // The part of the sheet drawn on.
  QImage used() {
    p.end();
    return img.copy(0, 0, img.width(), y);
  }
};

// ImageList1, ten to a row, and under it the far hints of the colour-safe look in the
// columns of their catalogue pictures.
void tiles(Sheet& s, qreal scale) {
  const int cell = qRound(32 * scale) + 24;
  for (int i = 0; i < kTileCount; ++i) {
    const int x = kGap + (i % 10) * cell, top = s.y + (i / 10) * (cell + 16);
    s.label(x, top, QString::number(i));
    s.put(x, top + 16, tile(i, scale));
  }
  const int top = s.y + 4 * (cell + 16);
  for (int i = 0; i < kTileCount; ++i) {
    if (!differsInColourSafeLook(i)) continue;
    const int x = kGap + (i % 10) * cell;
    s.label(x, top, QStringLiteral("%1c").arg(i));
    s.put(x, top + 16, tile(i, scale, TileLook::ColourSafe));
  }
  s.y += 5 * (cell + 16) + kGap;
}

// The panel as the main window shows it at scale, with sample read-outs at their controls'
// places (less the panel's own offset of 9, 9) and the sound button in one of its states, to
// check that the painted places agree and that the value stays clear of the ring.
QImage assembledPanel(qreal scale, int sound) {
  QImage img = device(picture(Picture::PanelBackground, scale));
  img.setDevicePixelRatio(scale);  // so that the painter below works in logical pixels
  QPainter p(&img);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setRenderHint(QPainter::Antialiasing);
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
  QImage button = device(soundButton(sound, scale)).convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < button.height(); ++y)
    for (int x = 0; x < button.width(); ++x)
      if (button.pixel(x, y) == qRgb(255, 255, 255)) button.setPixel(x, y, qRgba(0, 0, 0, 0));
  p.drawImage(QRectF(129, 673, 57, 57), button, QRectF(0, 0, 57 * scale, 57 * scale));
  p.end();
  img.setDevicePixelRatio(1);
  return img;
}

QImage contactSheet() {
  Sheet s;
  s.heading("ImageList1 at 1x; 11c-19c: the far hints of the colour-safe look");
  tiles(s, 1);
  s.heading("ImageList1 at 3x; 11c-19c: the far hints of the colour-safe look");
  tiles(s, 3);

  s.heading("ImageList2, OK button, clock face, program icon at 1x and 3x");
  int x = kGap;
  const int top = s.y;
  for (qreal scale : {1.0, 3.0}) {
    for (int i = 0; i < kSoundButtonCount; ++i) {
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
  s.y = top + 16 + 256 + kGap;

  s.heading("Side panel, name window, summary window at 1x; rules picture (the JPEG); "
            "panel with sample read-outs, sound on and off");
  const int row = s.y;
  x = kGap;
  s.put(x, row, picture(Picture::PanelBackground, 1));
  x += 275 + kGap;
  s.put(x, row, picture(Picture::NameBackground, 1));
  s.put(x, row + 300 + kGap, picture(Picture::SummaryBackground, 1));
  x += 400 + kGap;
  s.put(x, row, rules(1));
  x += 718 + kGap;
  for (int sound : {1, 0}) {
    s.put(x, row, assembledPanel(1, sound));
    x += 275 + kGap;
  }
  s.y = row + 750 + kGap;

  // The rules picture beside the panel at the same scale: both must be equally sharp.
  s.heading("At 3x: panel with read-outs (sound off), name and summary windows, the rules "
            "picture's left part");
  const int row3 = s.y;
  x = kGap;
  s.put(x, row3, assembledPanel(3, 0));
  x += 825 + kGap;
  s.put(x, row3, picture(Picture::NameBackground, 3));
  s.put(x, row3 + 900 + kGap, picture(Picture::SummaryBackground, 3));
  x += 1200 + kGap;
  s.put(x, row3, device(rules(3)).copy(0, 0, s.img.width() - kGap - x, 2250));
  s.y = row3 + 2250 + kGap;

  s.heading("At 1.875 (2560 x 1440): panel with read-outs and the rules picture");
  const int row2 = s.y;
  s.put(kGap, row2, assembledPanel(1.875, 1));
  s.put(kGap + 516 + kGap, row2, rules(1.875));
  s.y = row2 + 1406 + kGap;
  return s.used();
}

// A board in play, as the player sees it: the current treasure hidden near the middle, with
// near and far hints revealed around it in a loose pattern, old hints of a treasure found
// before, obstacles, money and bones, the rest covered.
QImage board(TileLook look) {
  constexpr int kCols = 22, kRows = 23, tx = 14, ty = 11, oldX = 5, oldY = 18;
  QImage img(kCols * 32, kRows * 32, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  for (int x = 1; x <= kCols; ++x)
    for (int y = 1; y <= kRows; ++y) {
      // A fixed scatter without the stripes of a plain sum.
      const unsigned h = (unsigned(x * 73856093) ^ unsigned(y * 19349663)) * 2654435761u >> 16 & 0xff;
      int code = 0;
      if (h < 90) code = zaf::HintCode(x, y, tx, ty);  // 0 on the treasure: still covered
      else if (h < 120) code = 20 + zaf::HintCode(x, y, oldX, oldY) % 10;  // old hints: 21-29
      else if (h < 150) code = h % 2 ? 31 : 32;
      else if (h < 160) code = h % 2 ? 33 : 34;
      if (x == oldX && y == oldY) code = 20;
      p.drawImage((x - 1) * 32, (y - 1) * 32, device(tile(code, 1, look)));
    }
  return img;
}

bool save(const QImage& img, const char* path) {
  if (img.save(path)) return true;
  std::fprintf(stderr, "zaf_art_sheet: cannot write %s\n", path);
  return false;
}

int usage() {
  std::fprintf(stderr,
               "usage: zaf_art_sheet OUT.png\n"
               "       zaf_art_sheet --lang LANGUAGE OUT.png   (the sheet in a built-in language)\n"
               "       zaf_art_sheet --board [--colour-safe] OUT.png\n"
               "       zaf_art_sheet --panel OUT.png\n"
               "       zaf_art_sheet --simulate deuteranopia|protanopia IN.png OUT.png\n");
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (argc == 2 && !mode.starts_with("--")) return save(contactSheet(), argv[1]) ? 0 : 1;
  if (mode == "--lang" && argc == 4) {
    if (!zaf::i18n::Use(argv[2])) {
      std::fprintf(stderr, "zaf_art_sheet: no catalogue for %s\n", argv[2]);
      return 1;
    }
    return save(contactSheet(), argv[3]) ? 0 : 1;
  }
  if (mode == "--board" && (argc == 3 || (argc == 4 && std::strcmp(argv[2], "--colour-safe") == 0)))
    return save(board(argc == 4 ? TileLook::ColourSafe : TileLook::Catalogue), argv[argc - 1]) ? 0 : 1;
  if (mode == "--panel" && argc == 3) return save(assembledPanel(1, 0), argv[2]) ? 0 : 1;
  review::Deficiency d{};
  if (mode == "--simulate" && argc == 5 && review::parseDeficiency(argv[2], d)) {
    const QImage in(QString::fromLocal8Bit(argv[3]));
    if (in.isNull()) {
      std::fprintf(stderr, "zaf_art_sheet: cannot read %s\n", argv[3]);
      return 1;
    }
    return save(review::simulate(in, d), argv[4]) ? 0 : 1;
  }
  return usage();
}
