// Drawings kept between runs: parsing and drawing the SVG costs a start more than
// everything else the game does, so a second start at the same scale reads the pixels the
// first one drew. The files hold the pixels as they are (a small header, then the rows):
// decoding a PNG would cost a quarter of the start again. A file's name carries a hash of
// the picture's source, so a new build never meets an old drawing.
#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QSet>
#include <QImage>
#include <QString>
#include <cstdint>
#include <optional>

class QIODevice;

namespace zaf::art {

// Pixels as they are: a 20-byte header (magic, width, height, format), then the rows of a
// 32-bit image. Cheap to read back, and read without Qt's image plug-ins.
bool WritePixels(QIODevice& out, const QImage& image);
// The image, or a null one when the bytes are not such pixels (or not of size, if given).
QImage ReadPixels(QIODevice& in, QSize size = {});
// What a drawing's file name carries of its source: the same for the same bytes in every
// run, another when any one byte differs.
std::uint64_t SourceHash(QByteArrayView bytes);

class DiskCache {
 public:
  // folder: where the drawings go; empty keeps none.
  explicit DiskCache(QString folder) : dir_(std::move(folder)) {}
  // $XDG_CACHE_HOME/zafirella, or empty when the system names no cache folder.
  static QString DefaultFolder();

  // The file for the picture key drawn from source (a picture file of the program: "panel"
  // for pictures/panel.svg, or a resource path) at scale.
  // The scale counts as in use for the rest of the run.
  QString file(const QString& source, const QString& key, qreal scale);

  // The drawing, or a null image when there is none of that size (a damaged file is none).
  static QImage load(const QString& path, QSize size);

  // Written once the event in hand is done, so that drawing the first frame does not wait
  // for the disk; through a temporary file, so that no reader meets half a drawing.
  // Drawings of the same picture from other builds go, and so do the drawings at every scale
  // that neither this run nor the last run that stored one has used: a screen of another
  // size, or an old build's choice of scale, would otherwise leave its drawings behind for
  // good, while a player who starts the game now in a window and now on the full screen
  // keeps both sizes rather than drawing everything again at every start. The folder's
  // ".scales" holds the scales of the last run that stored a drawing. Without an event
  // loop, nothing is written.
  void save(const QString& path, const QString& key, const QImage& image);
  // The same, at once.
  void saveNow(const QString& path, const QString& key, const QImage& image);

 private:
  QString hashOf(const QString& source);
  // Keeps the record of this run's scales up to date; returns the scales to keep.
  QSet<int> scalesToKeep();

  QString dir_;
  QHash<QString, QString> hashes_;
  QSet<int> scales_;  // in thousandths, as in the file names
  std::optional<QSet<int>> previous_;  // the last storing run's, read at this run's first store
  QSet<int> recorded_;                 // what this run has written to the record
};

}  // namespace zaf::art
