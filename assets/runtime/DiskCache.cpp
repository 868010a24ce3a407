// The drawings the game keeps between runs.
#include "DiskCache.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QResource>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace zaf::art {
namespace {

constexpr char kMagic[8] = {'Z', 'A', 'F', 'P', 'I', 'X', '1', '\0'};
// The scales of the last run that stored a drawing, in thousandths, one line.
constexpr char kScalesRecord[] = ".scales";

struct Header {
  char magic[8];
  quint32 width, height, format;
};

// The 32-bit formats the drawings come in: rows of whole pixels, nothing to convert.
bool Plain(QImage::Format f) {
  return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied;
}

// The format of the drawing the header announces, with its size in *stored; Format_Invalid
// when it is no such drawing, not of size (if given), or bodyBytes do not hold its rows.
QImage::Format CheckedHeader(const Header& h, QSize size, QSize* stored, qint64 bodyBytes) {
  if (std::memcmp(h.magic, kMagic, sizeof h.magic) != 0 || !Plain(QImage::Format(h.format)) || h.width == 0 ||
      h.height == 0 || h.width > 1u << 15 || h.height > 1u << 15)
    return QImage::Format_Invalid;
  *stored = QSize(int(h.width), int(h.height));
  if (size.isValid() && *stored != size) return QImage::Format_Invalid;
  if (bodyBytes != qint64(h.width) * qint64(h.height) * 4) return QImage::Format_Invalid;
  return QImage::Format(h.format);
}

}  // namespace

bool WritePixels(QIODevice& out, const QImage& image) {
  if (!Plain(image.format())) return false;
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof h.magic);
  h.width = quint32(image.width());
  h.height = quint32(image.height());
  h.format = quint32(image.format());
  return out.write(reinterpret_cast<const char*>(&h), sizeof h) == qint64(sizeof h) &&
         out.write(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()) == image.sizeInBytes();
}

QImage ReadPixels(QIODevice& in, QSize size) {
  Header h{};
  if (in.read(reinterpret_cast<char*>(&h), sizeof h) != sizeof h) return {};
  QSize stored;
  const QImage::Format format = CheckedHeader(h, size, &stored, in.size() - in.pos());
  if (format == QImage::Format_Invalid) return {};
  QImage image(stored, format);
  const qint64 bytes = image.sizeInBytes();
  if (image.isNull() || in.read(reinterpret_cast<char*>(image.bits()), bytes) != bytes) return {};
  return image;
}

QString DiskCache::DefaultFolder() {
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
  return base.isEmpty() ? QString() : base + QStringLiteral("/zafirella");
}

QString DiskCache::file(const QString& source, const QString& key, qreal scale) {
  if (dir_.isEmpty()) return {};
  const int thousandths = qRound(scale * 1000);
  scales_.insert(thousandths);
  return QStringLiteral("%1/%2-%3@%4.pixels").arg(dir_, key, hashOf(source)).arg(thousandths);
}

QImage DiskCache::load(const QString& path, QSize size) {
  if (path.isEmpty()) return {};
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return ReadPixels(f, size);
}

void DiskCache::save(const QString& path, const QString& key, const QImage& image) {
  if (path.isEmpty() || !QCoreApplication::instance() || !Plain(image.format())) return;
  QTimer::singleShot(0, QCoreApplication::instance(), [this, path, key, image] { saveNow(path, key, image); });
}

void DiskCache::saveNow(const QString& path, const QString& key, const QImage& image) {
  if (path.isEmpty() || !Plain(image.format()) || !QDir().mkpath(dir_)) return;
  const QString name = QFileInfo(path).fileName();
  const QString hashPart = name.left(name.indexOf(u'@'));
  const QSet<int> keep = scalesToKeep();
  for (const QString& old : QDir(dir_).entryList({QStringLiteral("*.pixels")}, QDir::Files)) {
    const qsizetype at = old.lastIndexOf(u'@');
    bool number = false;
    const int scale = at < 0 ? 0 : QStringView(old).sliced(at + 1).chopped(7).toInt(&number);
    const bool otherBuild = old.startsWith(key + u'-') && !old.startsWith(hashPart + u'@');
    if (otherBuild || !number || !keep.contains(scale)) QFile::remove(dir_ + u'/' + old);
  }
  QSaveFile out(path);
  if (out.open(QIODevice::WriteOnly) && WritePixels(out, image)) out.commit();
}

QSet<int> DiskCache::scalesToKeep() {
  const QString record = dir_ + u'/' + QLatin1String(kScalesRecord);
  if (!previous_) {
    // A record that cannot be read, or a word in it that is no scale, keeps nothing more.
    previous_.emplace();
    QFile in(record);
    if (in.open(QIODevice::ReadOnly)) {
      for (const QByteArray& word : in.readLine(256).simplified().split(' ')) {
        bool number = false;
        const int scale = word.toInt(&number);
        if (number && scale > 0) previous_->insert(scale);
      }
    }
  }
  if (recorded_ != scales_) {
    QList<int> sorted(scales_.begin(), scales_.end());
    std::sort(sorted.begin(), sorted.end());
    QByteArray line;
    for (int scale : sorted) line += (line.isEmpty() ? "" : " ") + QByteArray::number(scale);
    QSaveFile out(record);
    if (out.open(QIODevice::WriteOnly) && out.write(line + '\n') == line.size() + 1 && out.commit()) recorded_ = scales_;
  }
  QSet<int> keep = scales_;
  keep.unite(*previous_);
  return keep;
}

QString DiskCache::hashOf(const QString& source) {
  auto it = hashes_.find(source);
  if (it != hashes_.end()) return *it;
  // A picture's name, or the resource path of a language's own version of it.
  QResource res(source.startsWith(u':') ? source : QStringLiteral(":/zaf/pictures/%1.svg").arg(source));
  const auto* bytes = reinterpret_cast<const char*>(res.data());
  const std::uint64_t h = SourceHash(QByteArrayView(bytes, bytes ? res.size() : 0));
  return *hashes_.insert(source, QString::number(h, 16).rightJustified(16, u'0'));
}

// FNV-1a's step over eight bytes at a time, the high bits folded back at each (a word's upper
// bytes would otherwise reach only the hash's upper bits): a start hashes the source of every
// picture it shows, and a byte at a time cost it nearly a million instructions.
std::uint64_t SourceHash(QByteArrayView bytes) {
  constexpr std::uint64_t kPrime = 1099511628211ULL;
  std::uint64_t h = 14695981039346656037ULL;
  qsizetype i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + i, sizeof word);
    h = (h ^ word) * kPrime;
    h ^= h >> 29;
  }
  for (; i < bytes.size(); ++i) h = (h ^ static_cast<unsigned char>(bytes[i])) * kPrime;
  return h;
}

}  // namespace zaf::art
