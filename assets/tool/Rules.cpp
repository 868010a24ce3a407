// The rules picture: our Hungarian text laid out over its frame, with copies of game pictures.
#include "Rules.h"

#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTextDocument>
#include <QUrl>

#include "BuildError.h"
#include "SvgPrep.h"

namespace zaf::art::tool {
namespace {
constexpr QSize kSize{718, 750};

class RulesDocument : public QTextDocument {
 public:
  RulesDocument(const QString& source, PictureSource art) : source_(source), art_(std::move(art)) {}
  QString error;  // the first picture that could not be made

 protected:
  // Called from inside Qt, so a failure is kept and reported afterwards, not thrown.
  QVariant loadResource(int type, const QUrl& name) override {
    const QStringList p = name.path().split('/');
    bool ok = false;
    const int size = p.size() == 3 ? p[2].toInt(&ok) : 0;
    QImage img;
    if (type == QTextDocument::ImageResource && name.scheme() == "art" && ok && size > 0)
      img = art_(p[0], p[1], size);
    if (img.isNull() && error.isEmpty()) error = source_ + ": no picture " + name.toString();
    return img;
  }

 private:
  QString source_;
  PictureSource art_;
};

QString plainText(const QString& html) {
  QTextDocument doc;
  doc.setHtml(html);
  return doc.toPlainText().remove(QChar::ObjectReplacementCharacter);  // the pictures
}

// Every face the text names must be installed and cover the characters it draws; the
// headings are in the script face, the rest in the text faces.
void checkFonts(const QString& path, const QString& html) {
  const QRegularExpression heading(QStringLiteral("<h\\d[^>]*>(.*?)</h\\d>"),
                                   QRegularExpression::DotMatchesEverythingOption);
  QString headings;
  for (const auto& m : heading.globalMatch(html)) headings += plainText(m.captured(1));
  const QString all = plainText(html);
  try {
    requireFont("Z003", false, false, headings);
    requireFont("Liberation Serif", false, false, all);
    requireFont("Liberation Serif", true, false, all);
    requireFont("Liberation Sans", false, false, all);
    requireFont("Liberation Sans", true, false, all);
  } catch (const BuildError& e) {
    throw BuildError(path + ": " + QString::fromStdString(e.what()));
  }
}
}  // namespace

QImage renderRules(const QByteArray& frame, const QString& htmlPath, const PictureSource& art) {
  QFile f(htmlPath);
  if (!f.open(QIODevice::ReadOnly)) throw BuildError(htmlPath + ": cannot read");
  const QString html = QString::fromUtf8(f.readAll());
  checkFonts(htmlPath, html);

  QSvgRenderer svg(frame);
  if (!svg.isValid() || svg.defaultSize() != kSize)
    throw BuildError(htmlPath + ": the rules frame must be a valid 718 x 750 SVG");
  const QRectF area = svg.boundsOnElement("text-area");
  if (area.isEmpty()) throw BuildError(htmlPath + ": the rules frame has no text-area");

  QImage img(kSize, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  svg.render(&p, QRectF(QPointF(0, 0), QSizeF(kSize)));

  RulesDocument doc(htmlPath, art);
  doc.setDocumentMargin(0);
  doc.setDefaultFont(requireFont("Liberation Serif", false, false, {}));
  doc.setTextWidth(area.width());
  doc.setHtml(html);
  if (doc.size().height() > area.height())
    throw BuildError(QStringLiteral("%1: the text is %2 px too tall for its area")
                         .arg(htmlPath)
                         .arg(doc.size().height() - area.height()));
  p.translate(area.topLeft());
  doc.drawContents(&p);
  if (!doc.error.isEmpty()) throw BuildError(doc.error);
  return img;
}
}  // namespace zaf::art::tool
