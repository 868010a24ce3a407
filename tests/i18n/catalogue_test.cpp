// The catalogue reader on compiled catalogues, whole and damaged, and the choice of language
// from what the system and the player ask for.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "Catalogue.h"
#include "Form.h"

namespace zaf::i18n {
namespace {

std::string Read(const char* path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

std::string_view English() {
  for (const Embedded& e : EmbeddedCatalogues())
    if (e.language == "en") return e.mo;
  return {};
}

// Resets the language after each test: it is the program's one setting.
class LanguageTest : public testing::Test {
 protected:
  void TearDown() override { Use(kSourceLanguage); }
};

TEST(Catalogue, FindsTranslationsAndNothingElse) {
  const auto en = Catalogue::parse(English());
  ASSERT_TRUE(en);
  EXPECT_STREQ(en->find("Kilépés"), "Exit");
  EXPECT_STREQ(en->find("Új rekord!"), "New record!");
  EXPECT_EQ(en->find("Nincs ilyen"), nullptr);
  // The header is the empty message: never a text to show.
  EXPECT_EQ(en->find(""), nullptr);
  EXPECT_EQ(en->find("some context", "Kilépés"), nullptr);
}

// A damaged catalogue is refused whole, never read past its end.
TEST(Catalogue, RefusesDamagedBytes) {
  const std::string good(English());
  ASSERT_TRUE(Catalogue::parse(good));
  std::string wrongMagic = good;
  wrongMagic[0] = 'x';
  std::string newerRevision = good;
  newerRevision[6] = 1;
  std::string hugeCount = good;
  hugeCount[11] = '\x7f';
  std::string offsetOutside = good;
  // The first original's offset (table at word 3) pointed past the end.
  const auto table = static_cast<unsigned char>(good[12]) | static_cast<unsigned char>(good[13]) << 8;
  offsetOutside[static_cast<std::size_t>(table) + 7] = '\x7f';
  const std::map<std::string, std::string> damaged{
      {"empty", ""},
      {"short header", good.substr(0, 12)},
      {"wrong magic", wrongMagic},
      {"newer revision", newerRevision},
      {"count beyond the tables", hugeCount},
      {"string outside", offsetOutside},
      {"cut short", good.substr(0, good.size() - 3)},
  };
  for (const auto& [what, bytes] : damaged) EXPECT_FALSE(Catalogue::parse(bytes)) << what;
}

TEST(Catalogue, ReadsTheOtherByteOrder) {
  // The pseudo-language compiled by msgfmt for the other byte order reads the same.
  const std::string little = Read(ZAF_PSEUDO_MO);
  const auto c = Catalogue::parse(little);
  ASSERT_TRUE(c);
  ASSERT_NE(c->find("Kilépés"), nullptr);
  const std::string_view exit = c->find("Kilépés");
  EXPECT_TRUE(exit.starts_with("[Kilépés ") && exit.ends_with("]")) << exit;
}

TEST_F(LanguageTest, ChoosesTheFirstAvailableLanguage) {
  struct Case {
    std::vector<std::string> wanted;
    const char* chosen;
  };
  const Case cases[] = {
      {{}, "hu"},
      {{"en_US.UTF-8"}, "en"},
      {{"en-GB"}, "en"},
      {{"EN"}, "en"},
      {{"fi_FI.UTF-8", "en_GB.UTF-8@euro"}, "en"},
      {{"hu_HU.UTF-8", "en"}, "hu"},
      {{"C", "en"}, "hu"},
      {{"C.UTF-8", "en"}, "hu"},
      {{"POSIX"}, "hu"},
      {{"", "fi", "de-AT"}, "hu"},
  };
  for (const Case& c : cases) EXPECT_EQ(Choose(c.wanted), c.chosen) << testing::PrintToString(c.wanted);
}

TEST(Language, ReadsTheEnvironmentInGettextsOrder) {
  struct Case {
    std::map<std::string, std::string> environment;
    std::vector<std::string> wanted;
  };
  const Case cases[] = {
      {{}, {}},
      {{{"LANG", "en_US.UTF-8"}}, {"en_US.UTF-8"}},
      {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "hu_HU.UTF-8"}}, {"hu_HU.UTF-8"}},
      {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "de_DE"}, {"LC_ALL", "hu_HU"}}, {"hu_HU"}},
      {{{"LANG", "hu_HU.UTF-8"}, {"LANGUAGE", "de:en::fr"}}, {"de", "en", "fr", "hu_HU.UTF-8"}},
      // The C locale turns LANGUAGE off, as gettext does.
      {{{"LC_ALL", "C"}, {"LANGUAGE", "en"}}, {"C"}},
      {{{"LANGUAGE", "en"}}, {"en"}},
      {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "en"}}, {"C.UTF-8"}},
  };
  for (const Case& c : cases) {
    static const std::map<std::string, std::string>* environment = nullptr;
    environment = &c.environment;
    const auto wanted = WantedByEnvironment([](const char* name) -> const char* {
      const auto found = environment->find(name);
      return found == environment->end() ? nullptr : found->second.c_str();
    });
    EXPECT_EQ(wanted, c.wanted);
  }
}

TEST_F(LanguageTest, UsesOnlyALanguageItHas) {
  EXPECT_TRUE(Use("en"));
  EXPECT_EQ(InUse(), "en");
  EXPECT_STREQ(tr("Kilépés"), "Exit");
  EXPECT_STREQ(tr("Nincs ilyen"), "Nincs ilyen");
  EXPECT_FALSE(Use("fi"));
  EXPECT_EQ(InUse(), "hu");
  EXPECT_STREQ(tr("Kilépés"), "Kilépés");
}

TEST(Language, FormatsItsArgumentsInTurn) {
  EXPECT_EQ(Format("%s of %d%%", {"3", "5"}), "3 of 5%");
  EXPECT_EQ(Format("%s and %s", {"one"}), "one and %s");
  EXPECT_EQ(Format("ends in %", {}), "ends in %");
}

// Errors are raised in their source texts; the box shows them translated, codes and the
// system's own words kept.
TEST_F(LanguageTest, ErrorBoxesAreTranslatedAroundTheirCodes) {
  Add({"qps", {}});  // no catalogue: Use refuses it, as for a damaged one
  EXPECT_FALSE(Use("qps"));
  static const std::string pseudo = Read(ZAF_PSEUDO_MO);
  Add({"qps", pseudo});
  ASSERT_TRUE(Use("qps"));
  const auto qps = [](const char* source) { return std::string(tr(source)); };
  const std::pair<std::string, std::string> cases[] = {
      {"Disk full", qps("Disk full") + "."},
      {"I/O error 32", qps("I/O error") + " 32."},
      {"System Error.  Code: 5.\nAccess is denied", qps("System Error.  Code:") + " 5.\nAccess is denied."},
      {"A call to an OS function failed", qps("A call to an OS function failed") + "."},
      {"Something else 12", "Something else 12."},
      {"", ""},
  };
  EXPECT_NE(qps("Disk full"), "Disk full");
  for (const auto& [raised, shown] : cases) EXPECT_EQ(ui::ErrorText(raised), shown) << raised;
}

}  // namespace
}  // namespace zaf::i18n
