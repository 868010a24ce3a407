// Every word the windows show goes through the catalogue: in the pseudo-language, where each
// translation is its source text in brackets, no text on screen, no tooltip and no title is
// left without them. Numbers and the players' names are no words of the program's.
#include <fstream>

#include "Catalogue.h"
#include "WindowTest.h"

namespace zaf::ui::test {
namespace {

// Letters, Latin or accented; the counts' "×" is a sign, not a word.
bool HasLetters(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.substr(i).starts_with("×")) continue;
    const char c = text[i];
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || static_cast<unsigned char>(c) >= 0xc0) return true;
  }
  return false;
}

// The game's name is the same in every language.
bool Marked(std::string_view text) {
  return text == "Zafirella" || (text.size() >= 2 && text.front() == '[' && text.back() == ']');
}

class PseudoLanguageTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    static const std::string mo = [] {
      std::ifstream in(ZAF_PSEUDO_MO, std::ios::binary | std::ios::ate);
      std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
      in.seekg(0);
      in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      return bytes;
    }();
    i18n::Add({"qps", mo});
    ASSERT_TRUE(i18n::Use("qps"));
  }
  void TearDown() override {
    i18n::Use(i18n::kSourceLanguage);
    WindowTest::TearDown();
  }

  // What a player reads on a window now: its title, its texts and its tooltips. Each
  // unmarked one is reported with where it stands.
  std::vector<std::string> unmarked(const Form& form) {
    std::vector<std::string> found;
    if (!Marked(form.caption())) found.push_back(FormName(form) + " title: " + form.caption());
    RecordingPainter painter;
    form.paint(painter, {0, 0, form.desc().width, form.desc().height});
    for (const std::string& line : painter.log) {
      if (!line.starts_with("text ")) continue;
      const std::string text = line.substr(line.find(' ', 5) + 1);
      if (HasLetters(text) && !Marked(text)) found.push_back(FormName(form) + " " + line);
    }
    for (const Control& c : form.controls()) {
      if (!c.visible) continue;
      const char* tip = form.tooltipAt(Centre(c));
      if (tip && !Marked(tip)) found.push_back(FormName(form) + " tooltip: " + tip);
    }
    return found;
  }
};

TEST_F(PseudoLanguageTest, NoWindowShowsAWordOutsideTheCatalogue) {
  // Names without letters, so that every letter on screen is the program's.
  writeFile("HISCORE.DAT", TableBytes({{{"1", 30000}, {"2", 29999}, {"3", 0}, {"4", 0}, {"5", 0}}}));
  start();
  EXPECT_EQ(unmarked(form()), std::vector<std::string>{});
  newGame(2024);
  playToEnd();
  ASSERT_EQ(fe_.top(), &form2());
  EXPECT_EQ(unmarked(form2()), std::vector<std::string>{});
  fe_.type(form2(), "7");
  click(form2(), form2().control(NameControl::Ok));
  ASSERT_EQ(fe_.top(), &form3());
  EXPECT_EQ(unmarked(form3()), std::vector<std::string>{});
  click(form3(), Named(form3(), "Image2"));
  EXPECT_EQ(unmarked(form()), std::vector<std::string>{});
}

}  // namespace
}  // namespace zaf::ui::test
