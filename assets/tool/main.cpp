// zaf_art_render: the build step that makes every picture and sound of the game from its source.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QBuffer>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <cstdio>
#include <map>
#include <vector>

#include "ArtNames.h"
#include "BuildError.h"
#include "Catalogue.h"
#include "DiskCache.h"
#include "Draw.h"
#include "JpegWrite.h"
#include "Rules.h"
#include "Site.h"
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

// The pictures that carry words, drawn again for each language: the window pictures that
// ArtNames.h says do, and the rules.
bool carriesWords(const QString& name) {
  if (name == "rules") return true;
  for (Picture p : zaf::art::kPictures)
    if (name.toStdString() == pictureFile(p)) return hasWords(p);
  return false;
}

// A catalogue to draw the pictures in: its code and what it translates.
struct Language {
  QString code;
  QByteArray mo;  // the Catalogue reads it in place
  zaf::i18n::Catalogue catalogue;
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

// The words of every picture, and the rules text, as a piece of the catalogue's template.
QByteArray potFile(const QString& src) {
  std::vector<tool::Message> all;
  QStringList files = QDir(src + "/pictures").entryList({"*.svg"}, QDir::Files, QDir::Name);
  for (const QString& file : files) {
    const auto found = tool::svgMessages(src + "/pictures/" + file, "assets/pictures/" + file);
    const QString name = QFileInfo(file).completeBaseName();
    if (!found.empty() && !carriesWords(name))
      throw BuildError(src + "/pictures/" + file + ": has words, but ArtNames.h says it has none");
    if (found.empty() && carriesWords(name) && name != "rules")
      throw BuildError(src + "/pictures/" + file + ": has no words, but ArtNames.h says it has");
    all.insert(all.end(), found.begin(), found.end());
  }
  const auto rules = tool::rulesMessages(src + "/rules/rules.html", "assets/rules/rules.html");
  all.insert(all.end(), rules.begin(), rules.end());

  // One entry per text, with every place it is drawn, in the order first met.
  std::vector<tool::Message> entries;
  std::map<QString, std::size_t> seen;
  for (const tool::Message& m : all) {
    auto [it, fresh] = seen.emplace(m.text, entries.size());
    if (fresh) entries.push_back(m);
    else entries[it->second].where += ' ' + m.where;
  }
  auto quoted = [](QString s) {
    s.replace('\\', "\\\\").replace('"', "\\\"").replace('\t', "\\t").replace('\n', "\\n");
    return '"' + s + '"';
  };
  QString pot =
      "# The words inside the pictures and the rules text, gathered by zaf_art_render.\n"
      "msgid \"\"\nmsgstr \"\"\n"
      "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
      "\"Content-Transfer-Encoding: 8bit\\n\"\n";
  for (const tool::Message& m : entries) {
    pot += '\n';
    if (!m.comment.isEmpty()) pot += "#. " + m.comment + '\n';
    pot += "#: " + m.where + '\n';
    pot += "msgid " + quoted(m.text) + "\nmsgstr \"\"\n";
  }
  return pot.toUtf8();
}

// The pictures that the rules show copies of, by the names the rules give them.
QHash<QString, QByteArray> shownInRules(const QHash<QString, QByteArray>& prepared) {
  QHash<QString, QByteArray> shown;
  for (const char* name : {"tiles", "sound", "panel"}) shown.insert(name, prepared[name]);
  return shown;
}

// A place in the sources as the catalogue's template names it: "assets/pictures/panel.svg:51".
QString shownPlace(const QString& src, const QString& where) {
  return where.startsWith(src + '/') ? "assets/" + where.mid(src.size() + 1) : where;
}

// Draws the pictures with words in one language into dir: each window picture's SVG and the
// rules picture as JPEG and SVG, with previews (PNG at scale 1) where asked. Writes fit.txt,
// how every text was set, one a line: where, its size as a share of the source's, how many
// pixels past its room it reaches (0 or less: it fits), the text, between tabs. Says which
// texts it set smaller, and warns of any it could not fit at all. A text the catalogue lacks
// stays as it is.
void drawLanguage(const QString& src, const QHash<QString, QByteArray>& prepared, const Language& language,
                  const QString& dir, bool previews) {
  const tool::Translate translate = [&](const QString& text) {
    const char* found = language.catalogue.find(text.toStdString());
    return found ? QString::fromUtf8(found) : text;
  };
  tool::FitReport fits;
  for (const PictureFile& file : kPictures) {
    if (!carriesWords(file.name) || QString(file.name) == "rules") continue;
    const QString source = src + "/pictures/" + file.name + ".svg";
    const QByteArray data = tool::prepareSvg(source, translate, &fits);
    QSvgRenderer check(data);
    if (!check.isValid() || !svgWarnings.isEmpty())
      throw BuildError(source + " in " + language.code + ": does not draw:\n" + svgWarnings);
    writeFile(dir + "/pictures/" + file.name + ".svg", data);
    if (previews) {
      QByteArray png;
      QBuffer buf(&png);
      buf.open(QIODevice::WriteOnly);
      draw::whole(check, check.defaultSize(), 1, Qt::white).save(&buf, "PNG");
      writeFile(dir + '/' + file.name + ".png", png);
    }
  }
  const tool::RulesPicture local =
      tool::renderRules(prepared["rules"], src + "/rules/rules.html", shownInRules(prepared), translate);
  writeFile(dir + "/rules.jpg", tool::encodeJpeg(local.image, 92));
  QSvgRenderer check(local.svg);
  if (!check.isValid() || !svgWarnings.isEmpty())
    throw BuildError("the rules picture's SVG in " + language.code + " does not draw:\n" + svgWarnings);
  writeFile(dir + "/pictures/rules.svg", local.svg);
  fits.push_back(local.fit);

  QString report = "# How each text of the pictures was set: where, its size as a share of the source's,\n"
                   "# how many pixels past its room it reaches (0 or less: it fits), the text.\n";
  for (const tool::Fitted& f : fits) {
    const QString where = shownPlace(src, f.where);
    report += QStringLiteral("%1\t%2\t%3\t%4\n")
                  .arg(where).arg(f.scale, 0, 'f', 3).arg(f.over, 0, 'f', 2).arg(QString(f.text).replace('\t', ' '));
    const QString what = f.where.endsWith(".html") ? f.text : '"' + f.text + '"';
    if (f.over > 0.01)
      std::fprintf(stderr, "zaf_art_render: warning: %s: %s: %s is too long to fit even at %.0f %%: %.1f px over\n",
                   qPrintable(language.code), qPrintable(where), qPrintable(what), f.scale * 100, f.over);
    else if (f.scale < 1)
      std::printf("zaf_art_render: %s: %s: %s set at %.0f %% (%s)\n", qPrintable(language.code),
                  qPrintable(where), qPrintable(what), f.scale * 100, qPrintable(f.why));
  }
  writeFile(dir + "/fit.txt", report.toUtf8());
}

void run(const QString& src, const QString& out, const QString& icons,
         const std::vector<Language>& languages) {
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

  const tool::RulesPicture rules =
      tool::renderRules(prepared["rules"], src + "/rules/rules.html", shownInRules(prepared));
  writeFile(out + "/rules.jpg", tool::encodeJpeg(rules.image, 92));
  {
    // What QtSvg cannot draw of the generated picture is an error too.
    QSvgRenderer check(rules.svg);
    if (!check.isValid() || !svgWarnings.isEmpty())
      throw BuildError("the rules picture's SVG does not draw:\n" + svgWarnings);
  }
  writeFile(out + "/pictures/rules.svg", rules.svg);
  const qint64 rulesTime = clock.restart();

  // The pictures with words again in every language, in a folder of its own; the others are
  // shared.
  for (const Language& language : languages) drawLanguage(src, prepared, language, out + '/' + language.code, false);
  const qint64 languagesTime = clock.restart();

  std::vector<tool::SiteLanguage> site{
      {QString::fromLatin1(zaf::i18n::kSourceLanguage.data(), qsizetype(zaf::i18n::kSourceLanguage.size())), {}}};
  for (const Language& language : languages)
    site.push_back({language.code, [&language](const QString& text) {
                      const char* found = language.catalogue.find(text.toStdString());
                      return found ? QString::fromUtf8(found) : text;
                    }});
  tool::writeSite(out + "/site", prepared, out, src + "/rules/rules.html", site);

  std::printf("zaf_art_render: pictures %lld ms, icon %lld ms, sounds %lld ms, rules %lld ms, "
              "%zu more languages %lld ms\n",
              pictures, iconTime, sounds, rulesTime, languages.size(), languagesTime);
}

// Only the pictures with words, in each language, with previews to look at: for a language
// that is not built into the game (the tests' pseudo-language).
void drawWords(const QString& src, const QString& out, const std::vector<Language>& languages) {
  QElapsedTimer clock;
  clock.start();
  QHash<QString, QByteArray> prepared;
  for (const char* name : {"tiles", "sound", "panel", "rules"})
    prepared.insert(name, tool::prepareSvg(src + "/pictures/" + name + ".svg"));
  QStringList codes;
  for (const Language& language : languages) {
    drawLanguage(src, prepared, language, out + '/' + language.code, true);
    codes << language.code;
  }
  std::printf("zaf_art_render: the pictures with words in %s %lld ms\n", qPrintable(codes.join(", ")),
              clock.elapsed());
}
}  // namespace

int main(int argc, char** argv) {
  // The tool draws into images only; it needs no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  qInstallMessageHandler(onMessage);
  const QStringList args = app.arguments();
  const bool pot = args.size() == 4 && args[1] == "--pot";
  const bool words = args.size() >= 4 && args[1] == "--words";
  if (!pot && args.size() < 4) {
    std::fprintf(stderr,
                 "usage: zaf_art_render SOURCE-DIR DATA-DIR ICON-DIR [LANGUAGE=CATALOGUE.mo ...]\n"
                 "       zaf_art_render --pot SOURCE-DIR OUT.pot\n"
                 "       zaf_art_render --words SOURCE-DIR OUT-DIR LANGUAGE=CATALOGUE.mo ...\n");
    return 2;
  }
  try {
    if (pot) {
      writeFile(args[3], potFile(args[2]));
      return 0;
    }
    std::vector<Language> languages;
    languages.reserve(std::size_t(args.size()));  // the catalogues point into their bytes
    for (const QString& arg : args.mid(4)) {
      const qsizetype eq = arg.indexOf('=');
      const QString code = arg.left(eq);
      static const QRegularExpression form(QStringLiteral("^[A-Za-z]{2,3}(_[A-Za-z0-9]+)?$"));
      if (eq <= 0 || !form.match(code).hasMatch()) throw BuildError(arg + ": not LANGUAGE=FILE.mo");
      Language& language = languages.emplace_back(Language{code, readFile(arg.mid(eq + 1)), {}});
      const auto parsed = zaf::i18n::Catalogue::parse(
          std::string_view(language.mo.constData(), std::size_t(language.mo.size())));
      if (!parsed) throw BuildError(arg.mid(eq + 1) + ": not a message catalogue");
      language.catalogue = *parsed;
    }
    if (words)
      drawWords(args[2], args[3], languages);
    else
      run(args[1], args[2], args[3], languages);
  } catch (const BuildError& e) {
    std::fprintf(stderr, "zaf_art_render: %s\n", e.what());
    return 1;
  }
  return 0;
}
