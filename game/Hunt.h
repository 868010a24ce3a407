// Today's hunt: every player gets the same island on the same day. A day's number, the seed
// its island is dealt from, and a run's log that replays to the same score through the same
// rules, on the player's machine as on the server that ranks it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Board.h"

namespace zaf::hunt {

// The version of HuntSeed (how a day's number becomes a seed) and of the replay's rules (what
// a log must hold, the clock's tolerances). A log names the rules' version it was made by; a
// replay refuses a version it does not know.
inline constexpr int kSeedVersion = 1;
inline constexpr int kRulesVersion = 1;

// A calendar date, as the player's clock shows it where the player is.
struct Date {
  int year = 0, month = 0, day = 0;  // month 1..12, day 1..31
  friend constexpr bool operator==(const Date&, const Date&) = default;
};

// Hunt 1 is 2026-12-01; each later day is one more. A day before it gives 0 or less; an
// invalid date (2026-02-30) gives std::nullopt.
std::optional<int> HuntNumber(const Date& date);
// The date of hunt number (number >= 1, its year no later than 32767).
Date HuntDate(int number);
// The seed hunt number's island is dealt from: Random(HuntSeed(n)), then Game::newGame. Pinned
// by tests for the first hunts: never change it without raising kSeedVersion.
// Version 1: the first output of SplitMix64 (S. Vigna) started from 0x7A61662D68756E74
// ("zaf-hunt" in ASCII) + n, modulo 2^64:
//   z = 0x7A61662D68756E74 + n + 0x9E3779B97F4A7C15
//   z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9
//   z = (z ^ (z >> 27)) * 0x94D049BB133111EB
//   seed = z ^ (z >> 31)
std::uint64_t HuntSeed(int number);

// One thing the player did, or the clock did, in a run; ms counts from the deal (the moment
// Game::newGame ran), never backwards.
struct RunEvent {
  enum class Kind : std::uint8_t {
    Reveal,  // field (x, y) was revealed
    Tick,    // a second of the treasure's clock (Game::tick)
    Pause,   // the clock stopped (the rules cover the board, the page hidden, its menu open)
    Resume,  // the clock goes on, a fresh second starting
  };
  Kind kind = Kind::Tick;
  std::int64_t ms = 0;
  std::uint8_t x = 0, y = 0;  // Reveal only: 1..22, 1..23
  friend constexpr bool operator==(const RunEvent&, const RunEvent&) = default;
};

// Everything a replay needs: the hunt, the rules' version, the events in order.
struct RunLog {
  int hunt = 0;
  int rules = kRulesVersion;
  std::vector<RunEvent> events;
  friend bool operator==(const RunLog&, const RunLog&) = default;
};

// A log as one line of ASCII text, for storing and sending:
//   "zr<rules> <hunt>" then, space-separated, one token per event:
//   "r<ms>.<x>.<y>" a reveal, "t<ms>" a tick, "p<ms>" a pause, "c<ms>" a resume (continue).
// e.g. "zr1 18 r1520.5.7 t1000 t2000 r2410.6.7 p3000 c9000 t10000". Decimal numbers without
// signs or leading zeros. WriteLog(ReadLog(s)) == s for every s that ReadLog takes.
std::string WriteLog(const RunLog& log);
// Refuses anything else (with why, in English, for a log or a test): a malformed token, a
// number out of range, more than maxEvents events.
struct ReadResult {
  std::optional<RunLog> log;
  std::string error;  // empty when log holds the result
};
ReadResult ReadLog(std::string_view text, std::size_t maxEvents = 200000);

// Why a replay stopped at an event.
enum class Fault : std::uint8_t {
  None,
  UnknownRules,     // the log's rules version is not one this library replays
  NotAHunt,         // the hunt number is below 1
  TimeBackwards,    // an event's ms is below the one before it
  OffTheBoard,      // a reveal outside 1..22 x 1..23
  NotCovered,       // a reveal of a field that shows already (a palm, a rock, an open field)
  WhilePaused,      // a reveal or a tick while the clock was stopped
  TickTooEarly,     // a tick before its second of running time was over
  TicksMissing,     // the clock's ticks fell behind the running time
  PauseTwice,       // a pause while paused, or a resume while running
  AfterTheEnd,      // any event after the game ended
};
// The fault in plain English words, for the server's refusals and the tests.
std::string_view FaultText(Fault fault);

// The clock's tolerances (rules version 1). Running time is the time since the deal without
// the paused spans, with a resume starting a fresh second: at a resume the running time is
// set to 1000 ms times the ticks so far, as the front end's timer starts over and the part
// of a second before the pause never becomes a tick. The k-th tick comes at running time
// k * 1000 ms or later, kTickEarlyMs early at most (a timer may fire a little early); and at
// every event the ticks before it are at least (running time - kTickLateMs) / 1000, rounded
// down: a front end delivers the ticks that fell due before it handles a reveal, so only a
// tick that is due but not yet fired may be missing (and a tick is less than a second late).
// Reveals and ticks only while the clock runs; it runs from the deal on.
inline constexpr std::int64_t kTickEarlyMs = 50;
inline constexpr std::int64_t kTickLateMs = 1000;

// What a replay made of a log: the game as it stands after the last event it took, and
// where and why it stopped, if it did.
struct Replayed {
  Fault fault = Fault::None;
  std::size_t step = 0;         // index of the event refused (events.size() when none was)
  bool finished = false;        // the game reached its end (the 25th bag, or no covered field)
  std::int32_t score = 0;       // the score at the end (or so far)
  Totals totals;                // the counters after the last event taken
  std::int64_t runningMs = 0;   // running time at the last event taken
  std::int64_t lastMs = 0;      // ms of the last event taken
  // Hints revealed while each bag was hidden, bag 1 first: one entry per bag the rules
  // counted (totals.BagCount), the bags found and then the one still hunted, if any.
  std::vector<int> arrowsPerBag;
  int bagsFound = 0;            // treasures revealed, the 25th included
  bool ok() const { return fault == Fault::None; }
};
// Deals hunt log.hunt's island and plays the events through the rules, checking each. The
// log as a whole first (UnknownRules, NotAHunt at step 0), then each event: AfterTheEnd,
// TimeBackwards, then what its kind allows, TicksMissing last. A refused event changes
// nothing: the result stands as after the event before it.
Replayed Replay(const RunLog& log);

}  // namespace zaf::hunt
