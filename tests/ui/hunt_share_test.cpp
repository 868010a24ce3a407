// The share of a day's hunt in both languages: its line of numbers, its marks five to a line
// by the arrows each bag took, and no field's place anywhere in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "Catalogue.h"
#include "HuntShare.h"
#include "Random.h"

namespace zaf::ui {
namespace {

const std::string G = "\U0001F7E9", Y = "\U0001F7E8", O = "\U0001F7E7", R = "\U0001F7E5";

struct HuntShare : ::testing::Test {
  void TearDown() override { i18n::Use(i18n::kSourceLanguage); }
};

TEST_F(HuntShare, EachBagsMarkTellsItsArrowsBand) {
  const std::pair<int, std::string> bands[] = {{0, G}, {2, G}, {3, Y}, {5, Y}, {6, O}, {9, O}, {10, R}, {480, R}};
  for (const auto& [arrows, mark] : bands) EXPECT_EQ(ArrowMark(arrows), mark) << arrows << " arrows";
}

TEST_F(HuntShare, TextsInBothLanguages) {
  const std::vector<int> all = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 2, 2, 2, 3, 3, 3, 3, 3, 0, 0, 0, 0, 12};
  // An exhausted board: 12 bags found, the 13th was still hidden with 4 arrows taken.
  const std::vector<int> exhausted = {1, 1, 1, 1, 1, 7, 7, 7, 7, 7, 2, 10, 4};
  struct Case {
    const char* language;
    int hunt, score, bags, streak;
    std::vector<int> arrows;
    std::string text;
  };
  const Case cases[] = {
      {"hu", 18, 18450, 25, 7, all,
       "Zafirella – 18. napi vadászat: 18450 pont · 25 zsák · 7 napos sorozat\n" + G + G + G + Y + Y + "\n" + Y + O + O +
           O + O + "\n" + R + R + G + G + G + "\n" + Y + Y + Y + Y + Y + "\n" + G + G + G + G + R},
      {"en", 18, 18450, 25, 7, all,
       "Zafirella – daily hunt 18: score 18450 · bags 25 · 7-day streak\n" + G + G + G + Y + Y + "\n" + Y + O + O + O + O +
           "\n" + R + R + G + G + G + "\n" + Y + Y + Y + Y + Y + "\n" + G + G + G + G + R},
      {"hu", 1, 6230, 12, 1, exhausted,
       "Zafirella – 1. napi vadászat: 6230 pont · 12 zsák · 1 napos sorozat\n" + G + G + G + G + G + "\n" + O + O + O + O +
           O + "\n" + G + R},
      {"en", 1, 6230, 12, 1, exhausted,
       "Zafirella – daily hunt 1: score 6230 · bags 12 · 1-day streak\n" + G + G + G + G + G + "\n" + O + O + O + O + O +
           "\n" + G + R},
      {"hu", 400, -450, 0, 31, {6}, "Zafirella – 400. napi vadászat: -450 pont · 0 zsák · 31 napos sorozat"},
      {"en", 400, -450, 0, 31, {6}, "Zafirella – daily hunt 400: score -450 · bags 0 · 31-day streak"},
      {"en", 2, 900, 5, 2, {3, 3, 3, 3, 3}, "Zafirella – daily hunt 2: score 900 · bags 5 · 2-day streak\n" + Y + Y + Y + Y + Y},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " hunt " + std::to_string(c.hunt));
    ASSERT_TRUE(i18n::Use(c.language));
    EXPECT_EQ(HuntShareText(c.hunt, c.score, c.bags, c.streak, c.arrows), c.text);
  }
}

// A field's place is written as its column's letter and its row's number ("K12"); a pair of
// numbers ("11,12") would give one away as well.
TEST_F(HuntShare, NoTextHoldsAFieldsPlace) {
  const std::regex place("(^|[^A-Za-z])[A-Va-v] ?([1-9]|1[0-9]|2[0-3])([^0-9]|$)");
  const std::regex pair("[0-9] *[,;] *[0-9]");
  ASSERT_TRUE(std::regex_search("K12, covered", place));
  ASSERT_TRUE(std::regex_search("a23", place));
  ASSERT_TRUE(std::regex_search("(11, 12)", pair));
  zaf::Random random(5);
  for (const char* language : {"hu", "en"}) {
    ASSERT_TRUE(i18n::Use(language));
    for (int i = 0; i < 2000; ++i) {
      const int bags = static_cast<int>(random(26));
      std::vector<int> arrows;
      for (int b = 0; b <= bags; ++b) arrows.push_back(static_cast<int>(random(30)));
      const int hunt = 1 + static_cast<int>(random(1000));
      const int score = static_cast<int>(random(40000)) - 3000;
      const int streak = 1 + static_cast<int>(random(static_cast<std::uint32_t>(hunt)));
      const std::string text = HuntShareText(hunt, score, bags, streak, arrows);
      ASSERT_FALSE(std::regex_search(text, place)) << text;
      ASSERT_FALSE(std::regex_search(text, pair)) << text;
      // A line of numbers, then a line per five bags.
      const auto lines = 1 + std::count(text.begin(), text.end(), '\n');
      ASSERT_EQ(lines, 1 + (bags + 4) / 5) << text;
    }
  }
}

}  // namespace
}  // namespace zaf::ui
