// Windows-1250 text: every byte round-trips, and what the code page can't hold is refused.
#include <gtest/gtest.h>

#include "Cp1250.h"
#include "HiscoreRec.h"

namespace zaf {
namespace {

TEST(Cp1250, EveryByteRoundTrips) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  const auto back = Utf8ToCp1250(Cp1250ToUtf8(all));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, all);
}

TEST(Cp1250, HungarianLettersAndSigns) {
  struct Case { const char* utf8; const char* bytes; };
  const Case cases[] = {
      {"őŐűŰ", "\xF5\xD5\xFB\xDB"},
      {"Árvíztűrő tükörfúrógép", "\xC1rv\xEDzt\xFBr\xF5 t\xFCk\xF6rf\xFAr\xF3g\xE9p"},
      {"×", "\xD7"},
      {"€", "\x80"},
      {"Kalandor", "Kalandor"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToCp1250(c.utf8), std::optional<std::string>(c.bytes)) << c.utf8;
    EXPECT_EQ(Cp1250ToUtf8(c.bytes), c.utf8);
  }
}

TEST(Cp1250, RefusesWhatItCannotHold) {
  const char* refused[] = {
      "Ωmega",          // Greek
      "😀",             // beyond the basic plane
      "ñ",              // Spanish: not in this code page
      "\xC0\x80",       // overlong NUL
      "\x80",           // a lone continuation byte
      "\xED\xA0\x80",   // a surrogate
      "\xE2\x82",       // cut short
  };
  for (const char* s : refused) EXPECT_FALSE(Utf8ToCp1250(s).has_value()) << s;
  EXPECT_TRUE(IsCp1250(U'ő'));
  EXPECT_FALSE(IsCp1250(U'ñ'));
}

// The rule a record's name keeps outside the game too: what the name box would refuse is refused.
TEST(RecordName, AsTheNameBoxTakesIt) {
  struct Case { const char* utf8; bool taken; };
  const Case cases[] = {
      {"", true},
      {"Kalandor", true},
      {"Árvíztűrő tükörfúró", true},
      {"12345678901234567890", true},     // 20 characters
      {"123456789012345678901", false},   // 21
      {"őőőőőőőőőőőőőőőőőőőő", true},     // 20 characters, 40 bytes of UTF-8
      {"€ ‚„…†‡‰Š‹ŚŤŽŹ", true},            // the code page's signs above 0x7F
      {"tab\there", false},
      {"line\n", false},
      {"del\x7F", false},
      {"\xC2\x81", false},                // U+0081: a C1 control, an undefined byte of the code page
      {"\xC2\x9F", false},                // U+009F
      {"Ωmega", false},
      {"😀", false},
      {"\xFF", false},                     // not UTF-8
  };
  for (const auto& c : cases) EXPECT_EQ(IsRecordName(c.utf8), c.taken) << c.utf8;
}

TEST(Stamp, DaysSinceTheEndOf1899) {
  EXPECT_DOUBLE_EQ(StampOf(1899, 12, 30, 0), 0.0);
  EXPECT_DOUBLE_EQ(StampOf(1900, 1, 1, 0), 2.0);
  EXPECT_DOUBLE_EQ(StampOf(1970, 1, 1, 0), 25569.0);
  EXPECT_DOUBLE_EQ(StampOf(2000, 1, 1, 43200), 36526.5);
  EXPECT_DOUBLE_EQ(StampOf(2024, 2, 29, 0), 45351.0);
}

}  // namespace
}  // namespace zaf
