// The pseudo-language: every text is its source in brackets, two fifths longer, its markup
// and placeholders whole. Every word the windows show goes through the catalogue: in the
// pseudo-language no text on screen, no tooltip and no title is left without the brackets.
// Numbers and the players' names are no words of the program's.
#include <cstdint>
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

const std::string& PseudoMo() {
  static const std::string mo = [] {
    std::ifstream in(ZAF_PSEUDO_MO, std::ios::binary | std::ios::ate);
    std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
  }();
  return mo;
}

// Every message of a catalogue as (source, translation), read straight from the .mo (big-endian,
// as the build makes the pseudo-language); the header, whose source is empty, is left out.
std::vector<std::pair<std::string, std::string>> Messages(const std::string& mo) {
  const auto word = [&](std::size_t at) {
    std::uint32_t w = 0;
    for (std::size_t i = 0; i < 4; ++i) w = w << 8 | static_cast<unsigned char>(mo.at(at + i));
    return w;
  };
  const auto text = [&](std::uint32_t table, std::uint32_t i) {
    return mo.substr(word(table + 8 * i + 4), word(table + 8 * i));
  };
  std::vector<std::pair<std::string, std::string>> all;
  if (mo.size() < 20 || word(0) != 0x950412de) return all;
  for (std::uint32_t i = 0; i < word(8); ++i)
    if (!text(word(12), i).empty()) all.emplace_back(text(word(12), i), text(word(16), i));
  return all;
}

// The characters a reader sees of a text: markup shows none, a UTF-8 sequence is one.
std::size_t Shown(std::string_view text) {
  std::size_t n = 0;
  bool tag = false;
  for (const char c : text) {
    if (c == '<') tag = true;
    if (!tag && (static_cast<unsigned char>(c) & 0xc0) != 0x80) ++n;
    if (c == '>') tag = false;
  }
  return n;
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t from = 0;;) {
    const std::size_t end = text.find('\n', from);
    lines.push_back(text.substr(from, end == std::string_view::npos ? end : end - from));
    if (end == std::string_view::npos) return lines;
    from = end + 1;
  }
}

// Each line of a text is "[" + the source line + " " + filler words + "]": the source whole,
// its markup and placeholders with it, and at least two fifths more that a reader sees. The
// pictures' words, the rules, the help's columns and the error texts are among them.
TEST(PseudoLanguage, EveryTextIsItsSourceTwoFifthsLonger) {
  const auto messages = Messages(PseudoMo());
  ASSERT_GT(messages.size(), 50u);
  for (const auto& [source, pseudo] : messages) {
    SCOPED_TRACE(source);
    const auto sourceLines = Lines(source), pseudoLines = Lines(pseudo);
    ASSERT_EQ(sourceLines.size(), pseudoLines.size());
    for (std::size_t i = 0; i < sourceLines.size(); ++i) {
      const std::string_view line = sourceLines[i], shown = pseudoLines[i];
      ASSERT_TRUE(shown.size() >= 2 && shown.front() == '[' && shown.back() == ']') << shown;
      const std::string_view inside = shown.substr(1, shown.size() - 2);
      ASSERT_TRUE(inside.starts_with(line)) << shown;
      const std::string_view filler = inside.substr(line.size());
      EXPECT_EQ(filler.find_first_not_of(" abcdefghijklmnopqrstuvwxyz"), std::string_view::npos) << shown;
      if (!line.empty()) {
        EXPECT_TRUE(filler.starts_with(' ') && !filler.ends_with(' ')) << shown;
        EXPECT_GE(10 * Shown(inside), 14 * Shown(line)) << shown;
      }
    }
  }
}

class PseudoLanguageTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    const std::string& mo = PseudoMo();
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

// What a reader hears of a text: the catalogue's texts are in brackets; a field's place
// ("D7") and numbers are no words.
std::string Unheard(std::string_view text) {
  std::string rest;
  int depth = 0;
  for (const char c : text) {
    if (c == '[') ++depth;
    if (depth == 0) rest += c;
    if (c == ']' && depth > 0) --depth;
  }
  if (rest.size() >= 2 && rest[0] >= 'A' && rest[0] <= 'V' && rest[1] >= '0' && rest[1] <= '9') rest.erase(0, 1);
  return rest;
}

void UnheardNames(const AccessNode& node, const std::string& where, std::vector<std::string>& found) {
  if (HasLetters(Unheard(node.name)) && node.name != "Zafirella") found.push_back(where + ": " + node.name);
  for (const AccessNode& child : node.children) UnheardNames(child, where, found);
}

// A screen reader hears the same catalogue: every name of every window's description and
// every announcement through a whole game with a record goes through it.
TEST_F(PseudoLanguageTest, NoReaderHearsAWordOutsideTheCatalogue) {
  writeFile("HISCORE.DAT", TableBytes({{{"1", 30000}, {"2", 29999}, {"3", 0}, {"4", 0}, {"5", 0}}}));
  start();
  std::vector<std::string> found;
  UnheardNames(form().describe(), "first start", found);
  fe_.press(form(), Key::F1);
  UnheardNames(form().describe(), "help", found);
  fe_.press(form(), Key::F1);
  newGame(2024);
  UnheardNames(form().describe(), "new game", found);
  playToEnd();
  UnheardNames(form().describe(), "the end", found);
  ASSERT_EQ(fe_.top(), &form2());
  UnheardNames(form2().describe(), "name window", found);
  fe_.type(form2(), "7");
  click(form2(), form2().control(NameControl::Ok));
  ASSERT_EQ(fe_.top(), &form3());
  UnheardNames(form3().describe(), "summary", found);
  ASSERT_GT(fe_.said.size(), 100u);
  for (const std::string& said : fe_.said)
    if (HasLetters(Unheard(said))) found.push_back("said: " + said);
  EXPECT_EQ(found, std::vector<std::string>{});
}

}  // namespace
}  // namespace zaf::ui::test
