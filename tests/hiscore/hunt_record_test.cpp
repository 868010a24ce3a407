// The record of daily hunts: which finished run counts, the streak through gaps, practice
// runs and a day across a time-zone change, and the record's text with what it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HuntRecord.h"

namespace zaf {
namespace {

// Feeds finished runs to a hunt record in the order a player would make them, then takes records
// through their text form and back. The first tests check what count() accepts and how played, the
// streaks, the best score and the kept results move with it. The later ones pin the output of
// WriteHuntRecord and check that ReadHuntRecord gives either an equal record or an error, with
// newer set for a later format version. Each test builds its own record, but within a test the
// order of counts matters, because a hunt is judged against those counted before it.
HuntResult Finished(int hunt, int score, std::vector<int> arrows = {3, 1}) { return {hunt, score, std::move(arrows)}; }

// One player's days, in order. Days are named by their hunt numbers (day 10 is 2026-12-10,
// whose hunt is 10), as the caller tells them from the player's local date.
struct Step {
  const char* what;
  bool finished;  // false: dropped by a new game or by quitting, so never recorded
  // hunt is the run's own number and today the player's day; they differ for practice on another
  // day's hunt. score is unused when finished is false.
  int hunt, today, score;
  // Expected from both counts() and count(); not looked at for a dropped run.
  bool counted;
  // The state after the step, so each row builds on the rows above it. streakShown is what
  // currentStreak(today) gives, which falls to 0 after a missed day although nothing was recorded.
  int streakShown, played, bestStreak, bestScore;
};

// A run counts when its hunt is today's and higher than the last one counted; the streak grows
// only if that last one was the day before. So 10, 11 give 2, 13 restarts at 1, 14 and 15 reach 3,
// 17 restarts at 1 and 18 gives 2. Back on day 13 after hunt 14, the hunt matches the day but does
// not rise, so it is practice, and the streak of 2 still shows although today lies before the last
// hunt.
TEST(HuntRecord, AStreakCountsConsecutiveHuntsFinishedOnTheirDay) {
  const Step steps[] = {
      {"hunt 10 finished on its day", true, 10, 10, 1200, true, 1, 1, 1, 1200},
      {"a second run the same day is practice", true, 10, 10, 3000, false, 1, 1, 1, 1200},
      {"the next day, a run dropped by a new game", false, 11, 11, 0, false, 1, 1, 1, 1200},
      {"then a finished one counts", true, 11, 11, 900, true, 2, 2, 2, 1200},
      {"yesterday's hunt again is practice", true, 10, 11, 5000, false, 2, 2, 2, 1200},
      {"a past day's hunt never played is practice too", true, 9, 11, 5000, false, 2, 2, 2, 1200},
      {"the day after, not yet played: the streak still shows", false, 12, 12, 0, false, 2, 2, 2, 1200},
      {"a day missed: the streak shows 0", false, 13, 13, 0, false, 0, 2, 2, 1200},
      {"and starts again at 1", true, 13, 13, 1500, true, 1, 3, 2, 1500},
      {"hunt 14 at 8:00 in Tokyo", true, 14, 14, 800, true, 2, 4, 2, 1500},
      {"flown east over the date line, day 13 again in Honolulu: hunt 13 is practice", true, 13, 13, 4000, false, 2, 4, 2, 1500},
      {"and hunt 14 the next morning, counted in Tokyo already", true, 14, 14, 4000, false, 2, 4, 2, 1500},
      {"hunt 15 on its day", true, 15, 15, 700, true, 3, 5, 3, 1500},
      {"flown west over the date line, day 17 follows day 15: a gap", true, 17, 17, 600, true, 1, 6, 3, 1500},
      {"a run of a future hunt (a clock set wrong) is practice", true, 19, 18, 9000, false, 1, 6, 3, 1500},
      {"hunt 18 on its day", true, 18, 18, 100, true, 2, 7, 3, 1500},
  };
  HuntRecord record;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.finished) {
      // Asked before count(), which changes the answer: once hunt 10 is in, counts(10, 10) is
      // false.
      EXPECT_EQ(record.counts(s.hunt, s.today), s.counted);
      EXPECT_EQ(record.count(Finished(s.hunt, s.score), s.today), s.counted);
    }
    // Checked for dropped runs too, where only the day has moved on.
    EXPECT_EQ(record.currentStreak(s.today), s.streakShown);
    EXPECT_EQ(record.played, s.played);
    EXPECT_EQ(record.bestStreak, s.bestStreak);
    EXPECT_EQ(record.bestScore, s.bestScore);
    EXPECT_EQ(record.lastHunt(), record.results.empty() ? 0 : record.results.back().hunt);
  }
  std::vector<int> hunts;
  for (const auto& r : record.results) hunts.push_back(r.hunt);
  // Practice runs and dropped ones leave no result: 9, 12 and 19 are absent, and the second run of
  // 10 adds no duplicate.
  EXPECT_EQ(hunts, (std::vector<int>{10, 11, 13, 14, 15, 17, 18}));
}

TEST(HuntRecord, NothingCountsBeforeHuntOneOrForAnotherDay) {
  HuntRecord record;
  // Hunt 0 on day 0 matches its day, as does -3 below, so only the lower bound of 1 refuses them.
  // Hunt 5 on day 6 is in range and fails on the day.
  EXPECT_FALSE(record.count(Finished(0, 100), 0));
  EXPECT_FALSE(record.count(Finished(-3, 100), -3));
  EXPECT_FALSE(record.count(Finished(5, 100), 6));
  EXPECT_EQ(record, HuntRecord{});
  EXPECT_EQ(record.currentStreak(1), 0);
}

TEST(HuntRecord, TheBestScoreMayBeBelowZero) {
  HuntRecord record;
  // The first score becomes the best as it is. Comparing it with the 0 of an empty record would
  // leave 0 here.
  ASSERT_TRUE(record.count(Finished(1, -450, {}), 1));
  EXPECT_EQ(record.bestScore, -450);
  ASSERT_TRUE(record.count(Finished(2, -900, {}), 2));
  EXPECT_EQ(record.bestScore, -450);
}

TEST(HuntRecord, TheLastThirtyResultsAreKept) {
  HuntRecord record;
  // Consecutive days, so the streak reaches 35 while the five oldest results drop out, leaving 6
  // to 35.
  for (int day = 1; day <= 35; ++day) ASSERT_TRUE(record.count(Finished(day, day * 10), day));
  ASSERT_EQ(record.results.size(), kHuntResultsKept);
  EXPECT_EQ(record.results.front().hunt, 6);
  EXPECT_EQ(record.results.back().hunt, 35);
  EXPECT_EQ(record.played, 35);
  EXPECT_EQ(record.streak, 35);
  // Day 36 is not played yet, but day 35 was, so the streak still stands.
  EXPECT_EQ(record.currentStreak(36), 35);
  // A streak longer than the results kept reads back as it was.
  const HuntRecordRead read = ReadHuntRecord(WriteHuntRecord(record));
  ASSERT_TRUE(read.record) << read.error;
  EXPECT_EQ(*read.record, record);
}

// --- The text -----------------------------------------------------------------------------

HuntRecord Sample() {
  // Hunts 3 and 4 make a streak of 2 and the gap before 6 cuts it to 1, so streak and best streak
  // differ in the text. The results also cover a negative score, no bags at all, and 25 bags, the
  // most a result may hold.
  HuntRecord record;
  record.count(Finished(3, 18450, {4, 0, 12, 7, 2}), 3);
  record.count(Finished(4, -150, {}), 4);
  record.count(Finished(6, 21000, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}), 6);
  return record;
}

TEST(HuntRecordText, IsPinned) {
  // Compared with literal text because a round trip would not notice a change made to writer and
  // reader alike. A result line holds the hunt, the score, the number of bags and then one arrow
  // count per bag.
  EXPECT_EQ(WriteHuntRecord(Sample()),
            "ZAFIRELLA-VADASZAT 1\n"
            "played 3\n"
            "streak 1\n"
            "best-streak 2\n"
            "best-score 21000\n"
            "result 3 18450 5 4 0 12 7 2\n"
            "result 4 -150 0\n"
            "result 6 21000 25 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25\n");
  EXPECT_EQ(WriteHuntRecord(HuntRecord{}), "ZAFIRELLA-VADASZAT 1\nplayed 0\nstreak 0\nbest-streak 0\nbest-score 0\n");
}

TEST(HuntRecordText, ReadsBackWhatItWrote) {
  for (const HuntRecord& record : {HuntRecord{}, Sample()}) {
    const HuntRecordRead read = ReadHuntRecord(WriteHuntRecord(record));
    ASSERT_TRUE(read.record) << read.error;
    EXPECT_EQ(*read.record, record);
    EXPECT_EQ(read.error, "");
  }
}

TEST(HuntRecordText, RefusesWhatNoCopyOfTheGameWrote) {
  const std::string head = "ZAFIRELLA-VADASZAT 1\n";
  // Claims one hunt played but has no result line, so it is refused by itself; the cases below
  // append one to reach the later checks.
  const std::string one = head + "played 1\nstreak 1\nbest-streak 1\nbest-score 500\n";
  struct Case {
    std::string text;
    const char* reason;
  };
  // Faults within a line are reported with its number; contradictions between lines have none. In
  // the last case hunts 6 and 7 form a run of 2, which a best streak of 1 cannot cover, while the
  // current streak of 1 does fit hunt 9 after its gap.
  const Case cases[] = {
      {"", "line 1: expected \"ZAFIRELLA-VADASZAT <version>\""},
      {"HISCORE", "line 1: the last line has no line feed"},
      {std::string(160, '\0'), "line 1: the last line has no line feed"},
      {"ZAFIRELLA-VADASZAT\n", "line 1: not a record of daily hunts"},
      {"ZAFIRELLA-VADASZAT 0\n", "line 1: not a record of daily hunts"},
      {"zafirella-vadaszat 1\n", "line 1: not a record of daily hunts"},
      {head, "line 2: expected \"played\""},
      {head + "played 1", "line 2: the last line has no line feed"},
      {head + "played 1\r\nstreak 1\n", "line 2: played: not a number in range"},
      {head + "played 01\n", "line 2: played: not a number in range"},
      {head + "played -1\n", "line 2: played: not a number in range"},
      {head + "played 2147483648\n", "line 2: played: not a number in range"},
      {head + "played  1\n", "line 2: expected \"played <number>\""},
      {head + "streak 1\n", "line 2: expected \"played <number>\""},
      {head + "played 1\nbest-streak 1\n", "line 3: expected \"streak <number>\""},
      {head + "played 1\nstreak 1\nbest-streak 1\n", "line 5: expected \"best-score\""},
      {head + "played 1\nstreak 1\nbest-streak 1\nbest-score -0\n", "line 5: expected \"best-score <number>\""},
      {one, "the results kept are not the last 30 played"},
      {one + "result 7 500 1 3\n\n", "line 7: expected \"result"},
      {one + "result 7 500 2 3\n", "line 6: result: not one arrow count per bag found"},
      {one + "result 7 500 26" + std::string(26 * 2, ' ') + "\n", "line 6: result: the bags found are not 0 to 25"},
      {one + "result 0 500 0\n", "line 6: result: the hunt is not a number in range"},
      {one + "result 7 5x0 0\n", "line 6: result: the score is not a number in range"},
      {one + "result 7 500 1 -3\n", "line 6: result: an arrow count is not a number in range"},
      {one + "result 7 500 1 3 \n", "line 6: result: not one arrow count per bag found"},
      {one + "result 7 501 0\n", "the best score is below a result's"},
      {head + "played 0\nstreak 1\nbest-streak 1\nbest-score 0\n", "nothing played, yet a streak"},
      {head + "played 2\nstreak 1\nbest-streak 1\nbest-score 9\nresult 8 1 0\nresult 7 1 0\n", "the results' hunts do not rise"},
      {head + "played 2\nstreak 1\nbest-streak 1\nbest-score 9\nresult 7 1 0\nresult 8 1 0\n",
       "the streak does not fit the last results"},
      {head + "played 2\nstreak 2\nbest-streak 2\nbest-score 9\nresult 7 1 0\nresult 9 1 0\n",
       "the streak does not fit the last results"},
      {head + "played 2\nstreak 2\nbest-streak 1\nbest-score 9\nresult 7 1 0\nresult 8 1 0\n",
       "the streaks do not fit the hunts played"},
      {head + "played 3\nstreak 1\nbest-streak 1\nbest-score 9\nresult 6 1 0\nresult 7 1 0\nresult 9 1 0\n",
       "the best streak is shorter than a run of the results"},
  };
  for (const auto& c : cases) {
    const HuntRecordRead read = ReadHuntRecord(c.text);
    EXPECT_FALSE(read.record) << c.text;
    EXPECT_FALSE(read.newer);
    // The reason need only occur in the error, so a case may give just the start of a message.
    EXPECT_NE(read.error.find(c.reason), std::string::npos) << c.text << "\n-> " << read.error;
  }
}

TEST(HuntRecordText, ALaterVersionIsToldApart) {
  const HuntRecordRead read = ReadHuntRecord("ZAFIRELLA-VADASZAT 2\nwhatever comes next\n");
  EXPECT_FALSE(read.record);
  EXPECT_TRUE(read.newer);
  EXPECT_EQ(read.error, "line 1: format version 2 is newer than this game reads");
}

}  // namespace
}  // namespace zaf
