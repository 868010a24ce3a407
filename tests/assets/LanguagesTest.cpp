// The pictures in each language: those with words have a version of their own, the others
// are shared, and a language the build drew no pictures for shows the source language's.
#include <gtest/gtest.h>

#include <QFile>
#include <optional>
#include <string>

#include "Art.h"
#include "DevicePixels.h"
#include "ArtNames.h"
#include "Catalogue.h"

using namespace zaf::art;

namespace {
// What the game shows of one picture in a language: a window picture, or the rules picture
// as the JPEG and as drawn from its vector source.
struct Shown {
  QImage picture;
  QByteArray jpeg;
};
Shown shownIn(const std::string& language, const std::optional<Picture>& which, qreal scale) {
  EXPECT_TRUE(zaf::i18n::Use(language)) << language;
  Shown s;
  if (which) {
    s.picture = device(picture(*which, scale));
  } else {
    s.picture = device(rules(scale));
    s.jpeg = rulesJpeg();
  }
  zaf::i18n::Use(zaf::i18n::kSourceLanguage);
  return s;
}

struct Case {
  const char* name;
  std::optional<Picture> which;  // none: the rules picture
  bool words;
};
const Case kCases[] = {
    {"panel", Picture::PanelBackground, true},  {"name", Picture::NameBackground, true},
    {"summary", Picture::SummaryBackground, true}, {"ok", Picture::OkButton, false},
    {"clock", Picture::ClockFace, false},         {"rules", std::nullopt, true},
};
}  // namespace

TEST(PicturesByLanguage, WordsMakeAPictureOfItsOwnTheRestIsShared) {
  for (const Case& c : kCases) {
    for (qreal scale : {1.0, 1.5}) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(scale));
      if (c.which) {
        EXPECT_EQ(hasWords(*c.which), c.words);
      }
      const Shown hu = shownIn("hu", c.which, scale), en = shownIn("en", c.which, scale);
      ASSERT_FALSE(hu.picture.isNull());
      ASSERT_EQ(hu.picture.size(), en.picture.size());
      if (c.words) {
        EXPECT_NE(hu.picture, en.picture);
      } else {
        EXPECT_EQ(hu.picture, en.picture);
      }
      if (!c.which) {
        EXPECT_NE(hu.jpeg, en.jpeg);
      }
    }
  }
  // The tiles and the sound button carry no words either.
  zaf::i18n::Use("en");
  const QImage tileEn = device(tile(20, 1)), soundEn = device(soundButton(1, 1));
  zaf::i18n::Use(zaf::i18n::kSourceLanguage);
  EXPECT_EQ(tileEn, device(tile(20, 1)));
  EXPECT_EQ(soundEn, device(soundButton(1, 1)));
}

// The pseudo-language has a catalogue but no pictures of its own: the source language's stand in.
TEST(PicturesByLanguage, ALanguageWithoutPicturesShowsTheSourceLanguages) {
  static const QByteArray mo = [] {
    QFile f(QStringLiteral(ZAF_PSEUDO_MO));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  ASSERT_FALSE(mo.isEmpty());
  zaf::i18n::Add({"qps", std::string_view(mo.constData(), std::size_t(mo.size()))});
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const Shown hu = shownIn("hu", c.which, 1), qps = shownIn("qps", c.which, 1);
    EXPECT_EQ(hu.picture, qps.picture);
    EXPECT_EQ(hu.jpeg, qps.jpeg);
  }
}
