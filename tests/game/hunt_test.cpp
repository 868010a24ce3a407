// Today's hunt: the calendar of hunt numbers, the pinned seeds and islands that every
// platform must deal alike, a run's log as text, and the replay that ranks a run: whole
// recorded games replay to their score, broken logs are refused at the right step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "BoardText.h"
#include "Hunt.h"
#include "HuntTable.h"
#include "Player.h"

namespace zaf::hunt {
namespace {

// --- The calendar -------------------------------------------------------------------------

struct DateCase {
  Date date;
  std::optional<int> number;
};

TEST(HuntCalendar, DaysCountFromTheFirstOfDecember2026) {
  const DateCase cases[] = {
      {{2026, 12, 1}, 1},          {{2026, 12, 2}, 2},          {{2026, 12, 31}, 31},
      {{2027, 1, 1}, 32},          {{2027, 2, 28}, 90},         {{2027, 3, 1}, 91},
      {{2028, 2, 29}, 456},        {{2028, 3, 1}, 457},         {{2028, 12, 31}, 762},
      {{2029, 1, 1}, 763},         {{2100, 3, 1}, 26754},       {{2400, 2, 29}, 136326},
      {{9999, 12, 31}, 2912109},
      // Before hunt 1: zero or less, never a hunt.
      {{2026, 11, 30}, 0},         {{2026, 1, 1}, -333},        {{2000, 2, 29}, -9771},
      // Not dates at all.
      {{2027, 2, 29}, std::nullopt}, {{2100, 2, 29}, std::nullopt}, {{2026, 4, 31}, std::nullopt},
      {{2026, 13, 1}, std::nullopt}, {{2026, 0, 1}, std::nullopt},  {{2026, 1, 0}, std::nullopt},
      {{2026, 1, 32}, std::nullopt}, {{2026, 12, -1}, std::nullopt}, {{40000, 1, 1}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.date.year) + "-" + std::to_string(c.date.month) + "-" + std::to_string(c.date.day));
    EXPECT_EQ(HuntNumber(c.date), c.number);
    if (c.number && *c.number >= 1) {
      EXPECT_EQ(HuntDate(*c.number), c.date);
    }
  }
}

TEST(HuntCalendar, EachDayIsOneMoreThanTheDayBefore) {
  // Ten years day by day: every month's end and every leap day on the way.
  Date day{2026, 12, 1};
  for (int n = 1; n <= 3700; ++n) {
    ASSERT_EQ(HuntDate(n), day) << "hunt " << n;
    ASSERT_EQ(HuntNumber(day), n);
    Date next{day.year, day.month, day.day + 1};
    if (!HuntNumber(next)) next = {day.year, day.month + 1, 1};
    if (!HuntNumber(next)) next = {day.year + 1, 1, 1};
    day = next;
  }
}

// --- The islands ----------------------------------------------------------------------------

TEST(HuntSeed, PinnedForTheFirstHunts) {
  // Version 1 of the seed: raising kSeedVersion is the only way to change these.
  EXPECT_EQ(kSeedVersion, 1);
  EXPECT_EQ(HuntSeed(1), 0xF06A752190FA7BB4u);
  EXPECT_EQ(HuntSeed(2), 0x8E26267C125F0AF1u);
  EXPECT_EQ(HuntSeed(3), 0x2A68BD518B4A8D5Fu);
}

std::string DealtIsland(int number) {
  RecordingScreen screen(false);
  Random random(HuntSeed(number));
  const THiscoreTable table{};
  Game game(screen, random, table);
  game.newGame();
  return BoardText(game.board());
}

TEST(HuntSeed, TheFirstHuntsIslandsArePinned) {
  // Palms, rocks, money, bones and the first bag (*) of hunts 1 to 3, as every platform
  // deals them.
  const std::string islands[] = {
      "..P.R.P.RPPP..RP......\n.....PRPP..RPP.....P..\nP.PRP..RBP...PB.P.P..P\n....RP..P.P.R....R....\n"
      "$P...P.$..P....P..R..$\n...P...PP......P.PP...\n....P....$....P$P...P.\n..BP...RP.....P.......\n"
      "$.......P....P.....P..\nR..B.PB....P.......R.P\n.R...........B...R.P.B\n.P.P..$...BP....$P...$\n"
      "P......R.R...BRPPP...P\nP....PPRP...P.....BR..\n...R....P.........PR..\n....P..B$..$.P.$....P.\n"
      "..P.....P...P.PPP..$.P\n...BR...*P.....PPB...$\n.R.R.R.P...B.BB...PP..\n$.P......RBP....P.P.$.\n"
      ".P.P.P...P.PP..P....R.\nP.....P$$..$.PP..P...B\nP..PP.$.BP...R...BP...\n",
      "R..P$..R.PP..R.....PP.\nPP...PR....$....R...PR\n.BB..RP....RP.R.R.R.P.\n.PB.BP.....R.$...R....\n"
      "P..P...P..PP...P...PP.\n..P...RR....PB....P.R.\n...R..P...$.P.P.P.R.P.\n.BB..P$...P$.PPB....P.\n"
      "..P.....B...P....PP...\nBPB...B......P.......P\nP.R..$$P.P.P...$R.P*PP\nPP.....P.PP..$P......P\n"
      ".............$.....P.P\n$....PP..PP.PP........\nRPP....P.R.P..P..$....\nP.P..$....PPBR..P.P...\n"
      "..P......BP.......R...\nPP..PPP.R.P...P....$.$\nP.....P.$..........P.R\n$.......$...P.B.....P.\n"
      ".P.R.....P.P.B........\nPB..B..R....PBP.R....$\nPP.........P....PBPR..\n",
      ".P...$........R..P....\nR..RP*.P.BB..P.P..B.P.\nP....PP.RP.....PP..$..\nPPBRR..PPP..RP..B.P.$.\n"
      "P......BP.P.P...P..P..\n.P.R..P.P.P....P..P...\n.......$PP..P.$.......\n...PB..PP.R.P.........\n"
      "P......$......BRR.BP..\n.P.R.P$..P...PPP.P$...\n...P...P..B.P...P...$.\n.PP....P.BP$$R.P.B.$$.\n"
      "..PP.RP...P...PPB.P.P.\n.P..RRR......PPP.PP.$.\nR.P..PP.P........PBP.P\n............B..R......\n"
      "..P......$.....PR.....\nPR........R..RB......P\n.PP..P..P.$.......$B..\nP...$B..RR.P..P.......\n"
      "P.PB.......P.RP......B\nP...R..R.P.R.PP.R.$...\n..$..P........P.P.....\n",
  };
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(DealtIsland(n), islands[n - 1]) << "hunt " << n;
}

// --- The log as text ---------------------------------------------------------------------------

TEST(HuntLog, TextReadsAndWritesBackUnchanged) {
  const char* texts[] = {
      "zr1 1",
      "zr1 18 r1520.5.7 t1000 t2000 r2410.6.7 p3000 c9000 t10000",
      "zr0 0 t0",
      // The ranges' ends: the replay, not the reader, refuses what the rules forbid.
      "zr2147483647 2147483647 t9007199254740991 r0.0.0 r5.255.255",
  };
  for (const char* text : texts) {
    const ReadResult read = ReadLog(text);
    ASSERT_TRUE(read.log) << text << ": " << read.error;
    EXPECT_EQ(read.error, "");
    EXPECT_EQ(WriteLog(*read.log), text);
  }
  const ReadResult example = ReadLog("zr1 18 r1520.5.7 t1000 p3000 c9000");
  ASSERT_TRUE(example.log);
  const RunLog expected{18, 1,
                        {{RunEvent::Kind::Reveal, 1520, 5, 7},
                         {RunEvent::Kind::Tick, 1000},
                         {RunEvent::Kind::Pause, 3000},
                         {RunEvent::Kind::Resume, 9000}}};
  EXPECT_EQ(*example.log, expected);
}

TEST(HuntLog, MalformedTextIsRefusedWithItsReason) {
  struct Case {
    const char* text;
    const char* reason;  // a part of the error
  };
  const Case cases[] = {
      {"", "at byte 0: expected \"zr\""},
      {"ZR1 1", "at byte 0: expected \"zr\""},
      {"zr", "at byte 2: expected the rules' version"},
      {"zr1", "at byte 3: expected a space"},
      {"zr 1", "at byte 2: expected the rules' version"},
      {"zr1 ", "at byte 4: expected the hunt's number"},
      {"zr01 1", "at byte 2: the rules' version has a leading zero"},
      {"zr1 01", "at byte 4: the hunt's number has a leading zero"},
      {"zr1 2147483648", "the hunt's number out of range"},
      {"zr1 -1", "expected the hunt's number"},
      {"zr1 1 ", "at byte 6: expected an event"},
      {"zr1 1  t5", "at byte 6: expected an event"},
      {"zr1 1\tt5", "at byte 5: expected a space"},
      {"zr1 1 t5\n", "at byte 8: expected a space"},
      {"zr1 1 t5 ", "at byte 9: expected an event"},
      {"zr1 1 x5", "expected an event"},
      {"zr1 1 t", "expected a time in ms"},
      {"zr1 1 t-5", "expected a time in ms"},
      {"zr1 1 t+5", "expected a time in ms"},
      {"zr1 1 t05", "a time in ms has a leading zero"},
      {"zr1 1 t9007199254740992", "a time in ms out of range"},
      {"zr1 1 t99999999999999999999999", "a time in ms out of range"},
      {"zr1 1 r5", "expected '.'"},
      {"zr1 1 r5.1", "expected '.'"},
      {"zr1 1 r5.1.", "expected a row"},
      {"zr1 1 r5.256.1", "a column out of range"},
      {"zr1 1 r5.1.1.1", "expected a space"},
      {"zr1 1 t5.1.1", "expected a space"},
  };
  for (const auto& c : cases) {
    const ReadResult read = ReadLog(c.text);
    EXPECT_FALSE(read.log) << '"' << c.text << '"';
    EXPECT_NE(read.error.find(c.reason), std::string::npos) << '"' << c.text << "\": " << read.error;
  }
}

TEST(HuntLog, AtMostMaxEvents) {
  EXPECT_TRUE(ReadLog("zr1 1 t1000 t2000 t3000", 3).log);
  const ReadResult read = ReadLog("zr1 1 t1000 t2000 t3000 t4000", 3);
  EXPECT_FALSE(read.log);
  EXPECT_NE(read.error.find("more than 3 events"), std::string::npos) << read.error;
}

// --- Whole games ---------------------------------------------------------------------------------

struct Recorded {
  RunLog log;
  std::int32_t score = 0;
  Totals totals;
  std::vector<int> arrows;
  int bagsFound = 0;
};

// The headless player's whole game of a hunt on the simulated clock.
Recorded Record(int hunt, std::uint64_t playerSeed) {
  HuntTable table(hunt, playerSeed + 17);
  Player player;
  const GameResult result = player.play(table, playerSeed);
  for (const auto& v : result.violations) ADD_FAILURE() << "hunt " << hunt << ": " << v;
  return {table.log(), table.game().totals().Score, table.game().totals(), table.arrowsPerBag(), table.bagsFound()};
}

TEST(HuntReplay, RecordedGamesReplayToTheSameScore) {
  int pauses = 0, exhausted = 0, allBags = 0;
  for (int hunt = 1; hunt <= 40; ++hunt) {
    SCOPED_TRACE("hunt " + std::to_string(hunt));
    const Recorded run = Record(hunt, static_cast<std::uint64_t>(hunt) * 7919);
    // Stored and read back, as the server gets it.
    const ReadResult read = ReadLog(WriteLog(run.log));
    ASSERT_TRUE(read.log) << read.error;
    ASSERT_EQ(*read.log, run.log);

    const Replayed r = Replay(*read.log);
    EXPECT_TRUE(r.ok()) << FaultText(r.fault) << " at step " << r.step;
    EXPECT_EQ(r.step, run.log.events.size());
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.score, run.score);
    EXPECT_EQ(r.totals.Score, run.totals.Score);
    EXPECT_EQ(r.totals.BagCount, run.totals.BagCount);
    EXPECT_EQ(r.totals.ClockTicks, run.totals.ClockTicks);
    EXPECT_EQ(r.totals.ClockSum, run.totals.ClockSum);
    EXPECT_EQ(r.totals.StepSum, run.totals.StepSum);
    EXPECT_EQ(r.totals.FreeCount, run.totals.FreeCount);
    EXPECT_EQ(r.arrowsPerBag, run.arrows);
    EXPECT_EQ(r.bagsFound, run.bagsFound);
    EXPECT_EQ(r.arrowsPerBag.size(), run.totals.BagCount);
    EXPECT_EQ(r.lastMs, run.log.events.empty() ? 0 : run.log.events.back().ms);

    for (const auto& e : run.log.events) pauses += e.kind == RunEvent::Kind::Pause;
    (r.bagsFound == kTreasuresPerGame ? allBags : exhausted) += 1;
    if (HasFailure()) break;
  }
  // The runs reach both ends of a game, and the clock stops and goes on in them.
  EXPECT_GT(pauses, 0);
  EXPECT_GT(allBags, 0);
  EXPECT_GT(exhausted, 0);
}

TEST(HuntReplay, AnEventAfterTheEndIsRefused) {
  RunLog log = Record(2, 5).log;
  ASSERT_TRUE(Replay(log).finished);
  const std::int64_t last = log.events.back().ms;
  log.events.push_back({RunEvent::Kind::Tick, last});
  const Replayed r = Replay(log);
  EXPECT_EQ(r.fault, Fault::AfterTheEnd);
  EXPECT_EQ(r.step, log.events.size() - 1);
  EXPECT_TRUE(r.finished);
}

// --- Broken logs -----------------------------------------------------------------------------------

// Hunt 1's island (pinned above): (1,1) is covered and plain, (3,1) a palm, (5,1) a rock,
// the first bag lies at (9,18).
struct BrokenCase {
  const char* log;
  Fault fault;
  std::size_t step;
};

void PrintTo(const BrokenCase& c, std::ostream* os) { *os << '"' << c.log << '"'; }

class BrokenLogs : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenLogs, AreRefusedAtTheStepWithTheFault) {
  const BrokenCase& c = GetParam();
  const ReadResult read = ReadLog(c.log);
  ASSERT_TRUE(read.log) << read.error;
  const Replayed r = Replay(*read.log);
  EXPECT_EQ(r.fault, c.fault) << FaultText(r.fault);
  EXPECT_EQ(r.step, c.step);
  EXPECT_FALSE(FaultText(r.fault).empty());
  // The refused event changed nothing: the result is the replay of the events before it.
  RunLog before = *read.log;
  before.events.resize(std::min(c.step, before.events.size()));
  if (r.fault != Fault::UnknownRules && r.fault != Fault::NotAHunt) {
    const Replayed prefix = Replay(before);
    EXPECT_TRUE(prefix.ok());
    EXPECT_EQ(r.score, prefix.score);
    EXPECT_EQ(r.totals.ClockTicks, prefix.totals.ClockTicks);
    EXPECT_EQ(r.totals.StepSum, prefix.totals.StepSum);
    EXPECT_EQ(r.lastMs, prefix.lastMs);
    EXPECT_EQ(r.runningMs, prefix.runningMs);
  }
}

constexpr auto None = Fault::None;

INSTANTIATE_TEST_SUITE_P(
    Hunt1, BrokenLogs,
    ::testing::Values(
        // The log as a whole.
        BrokenCase{"zr2 1 t1000", Fault::UnknownRules, 0}, BrokenCase{"zr0 1", Fault::UnknownRules, 0},
        BrokenCase{"zr1 0 t1000", Fault::NotAHunt, 0},
        // Reveals.
        BrokenCase{"zr1 1 r10.1.1", None, 1}, BrokenCase{"zr1 1 r10.1.1 r20.1.1", Fault::NotCovered, 1},
        BrokenCase{"zr1 1 r10.3.1", Fault::NotCovered, 0}, BrokenCase{"zr1 1 r10.5.1", Fault::NotCovered, 0},
        BrokenCase{"zr1 1 r10.0.1", Fault::OffTheBoard, 0}, BrokenCase{"zr1 1 r10.23.1", Fault::OffTheBoard, 0},
        BrokenCase{"zr1 1 r10.1.0", Fault::OffTheBoard, 0}, BrokenCase{"zr1 1 r10.1.24", Fault::OffTheBoard, 0},
        BrokenCase{"zr1 1 p10 r20.1.1", Fault::WhilePaused, 1},
        // Time.
        BrokenCase{"zr1 1 t1000 t900", Fault::TimeBackwards, 1},
        BrokenCase{"zr1 1 t1000 r999.1.1", Fault::TimeBackwards, 1},
        BrokenCase{"zr1 1 p10 c5", Fault::TimeBackwards, 1},
        BrokenCase{"zr1 1 r0.1.1 r0.2.1", None, 2},
        // A tick up to 50 ms early, less than a second late.
        BrokenCase{"zr1 1 t949", Fault::TickTooEarly, 0}, BrokenCase{"zr1 1 t950", None, 1},
        BrokenCase{"zr1 1 t950 t1949", Fault::TickTooEarly, 1}, BrokenCase{"zr1 1 t950 t1950", None, 2},
        BrokenCase{"zr1 1 t1999", None, 1}, BrokenCase{"zr1 1 t2000", Fault::TicksMissing, 0},
        BrokenCase{"zr1 1 p10 t1000", Fault::WhilePaused, 1},
        // Ticks behind the running time at a reveal or a pause.
        BrokenCase{"zr1 1 r1999.1.1", None, 1}, BrokenCase{"zr1 1 r2000.1.1", Fault::TicksMissing, 0},
        BrokenCase{"zr1 1 t1000 r2999.1.1", None, 2}, BrokenCase{"zr1 1 t1000 r3000.1.1", Fault::TicksMissing, 1},
        BrokenCase{"zr1 1 p2000", Fault::TicksMissing, 0},
        // Paused spans do not run the clock; a resume starts a fresh second.
        BrokenCase{"zr1 1 p1999 c90000 r90000.1.1 t90950", None, 4},
        BrokenCase{"zr1 1 t1000 p1900 c5000 t5949", Fault::TickTooEarly, 3},
        BrokenCase{"zr1 1 t1000 p1900 c5000 t5950", None, 4},
        BrokenCase{"zr1 1 t1000 p1900 c5000 r6999.1.1", None, 4},
        BrokenCase{"zr1 1 t1000 p1900 c5000 r7000.1.1", Fault::TicksMissing, 3},
        // Pausing.
        BrokenCase{"zr1 1 p10 p20", Fault::PauseTwice, 1}, BrokenCase{"zr1 1 c10", Fault::PauseTwice, 0},
        BrokenCase{"zr1 1 p10 c20 c30", Fault::PauseTwice, 2}),
    // The log's text names the case: "zr1 1 t949" runs as zr1_1_t949.
    [](const auto& p) {
      std::string name = p.param.log;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST(HuntReplay, ArrowsCountPerBag) {
  // Hunt 1: the first bag at (9,18). Two arrows, a palm's field never revealed, money (8,5)
  // in between (no arrow), then the bag: bag 2 starts with no arrows.
  const ReadResult read = ReadLog("zr1 1 r100.1.1 r200.2.1 r300.8.5 r400.9.18");
  ASSERT_TRUE(read.log) << read.error;
  const Replayed r = Replay(*read.log);
  ASSERT_TRUE(r.ok()) << FaultText(r.fault);
  EXPECT_EQ(r.arrowsPerBag, (std::vector<int>{2, 0}));
  EXPECT_EQ(r.bagsFound, 1);
  EXPECT_EQ(r.score, 200 + 1000 - 2 * kStepPenalty);
  EXPECT_FALSE(r.finished);
}

}  // namespace
}  // namespace zaf::hunt
