// The headless player's strategy and its checks.
#include "Player.h"

#include <algorithm>
#include <optional>

#include "Cp1250.h"

namespace zaf {

// Where the current treasure can lie, from the hints revealed since it was hidden: the
// directions and near hints narrow a rectangle; far hints are checked field by field.
// Cheap enough that the rules, not the player, dominate a simulated game.
struct Player::Suspicion {
  // Inclusive bounds of the rectangle. They start as the whole board and only tighten until reset.
  int xlo = 1, xhi = kColumns, ylo = 1, yhi = kRows;
  std::vector<std::pair<FieldPos, std::uint8_t>> farHints;

  void reset() { *this = Suspicion{}; }
  // The last digit is a direction laid out as on a numeric keypad, with y growing downwards: 7 is
  // up and left, 6 is right. A code of 3 seen at (10, 10) gives xlo = ylo = 11, and being below 10
  // it also gives xhi = yhi = 13, which leaves nine fields.
  void learn(int hx, int hy, std::uint8_t code) {
    const int d = code % 10;
    if (d == 1 || d == 4 || d == 7) xhi = std::min(xhi, hx - 1);
    if (d == 3 || d == 6 || d == 9) xlo = std::max(xlo, hx + 1);
    // Straight up or down fixes the column, so both x bounds close on hx.
    if (d == 2 || d == 8) { xlo = std::max(xlo, hx); xhi = std::min(xhi, hx); }
    if (d == 1 || d == 2 || d == 3) ylo = std::max(ylo, hy + 1);
    if (d == 7 || d == 8 || d == 9) yhi = std::min(yhi, hy - 1);
    if (d == 4 || d == 6) { ylo = std::max(ylo, hy); yhi = std::min(yhi, hy); }
    // A near hint puts the treasure at most 3 fields away on each axis. A far hint has narrowed
    // the direction above, but the rest of what it says does not fit a rectangle, so it is kept
    // whole for fits.
    if (code < 10) {
      xlo = std::max(xlo, hx - 3); xhi = std::min(xhi, hx + 3);
      ylo = std::max(ylo, hy - 3); yhi = std::min(yhi, hy + 3);
    } else {
      farHints.push_back({{static_cast<std::uint8_t>(hx), static_cast<std::uint8_t>(hy)}, code});
    }
  }
  // Asks which hint each far field would carry if the treasure lay at (x, y); one mismatch rules
  // the field out.
  bool fits(int x, int y) const {
    for (const auto& [h, code] : farHints)
      if (HintCode(h.x, h.y, x, y) != code) return false;
    return true;
  }
};

namespace {

THiscoreTable DefaultTable() {
  THiscoreTable t{};
  for (int rank = 1; rank <= kHiscoreEntries; ++rank) t[static_cast<std::size_t>(rank - 1)] = DefaultEntry(rank, 0.0);
  return t;
}

}  // namespace

// Members are initialised in the order they are declared, so the screen, the generator and the
// table exist before game_ receives them. Keep game_ last.
RulesTable::RulesTable(bool keepLog)
    : screen_(keepLog), table_(DefaultTable()), game_(screen_, random_, table_) {}

// A click on a disarmed field changes nothing. Otherwise the field is disarmed first, as a board
// view would do, and reveal returns a value only when the click ended the game.
bool RulesTable::click(int x, int y) {
  if (!screen_.isArmed(x, y)) return false;
  screen_.disarmField(x, y);
  const auto over = game_.reveal(x, y);
  if (!over) return false;
  // The record goes in as the window layer would put it: under a name, at its rank.
  if (over->rank != 0) InsertRecord(table_, over->rank, *Utf8ToCp1250("Szimulátor"), over->score, 0.0);
  return true;
}

// Prefixes each broken invariant with the event that exposed it. Only these checks and the table's
// own depend on check_; play and click add their other violations regardless.
void Player::check(const Table& table, Phase phase, const char* event, GameResult& result) const {
  if (!check_) return;
  const Game& game = table.game();
  for (auto& v : CheckInvariants(game.board(), game.totals(), phase))
    result.violations.push_back(std::string(event) + ": " + v);
}

namespace {

// A field to click: a suspect when the player follows the arrows, else any field that
// takes a click.
template <class Suspicion>
std::optional<FieldPos> choose(const Table& table, const Suspicion& sus, Random& choice, bool follow) {
  // Player::Suspicion is private, so this free function gets the type through template deduction
  // instead of naming it.
  const Board& board = table.game().board();
  auto pos = [](int x, int y) { return FieldPos{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)}; };
  // Contradictory hints can leave an empty rectangle. Drawing from it would turn a size of zero or
  // less into a wrong unsigned range.
  if (follow && sus.xlo <= sus.xhi && sus.ylo <= sus.yhi) {
    // With bounds 11 to 13, choice(3) adds 0 to 2 to 11. After 16 misses the player stops
    // following the hints for this click.
    for (int i = 0; i < 16; ++i) {
      const int x = sus.xlo + static_cast<int>(choice(static_cast<std::uint32_t>(sus.xhi - sus.xlo + 1)));
      const int y = sus.ylo + static_cast<int>(choice(static_cast<std::uint32_t>(sus.yhi - sus.ylo + 1)));
      // Being covered is tested too, because a palm or a rock can take a click without hiding
      // anything.
      if (board.covered(x, y) && table.takesClick(x, y) && sus.fits(x, y)) return pos(x, y);
    }
  }
  // Revealed fields are allowed here, so clicks that reveal nothing get played as well.
  for (int i = 0; i < 32; ++i) {
    const int x = 1 + static_cast<int>(choice(kColumns));
    const int y = 1 + static_cast<int>(choice(kRows));
    if (table.takesClick(x, y)) return pos(x, y);
  }
  // Late in a game few fields are armed and random tries may all miss. The full scan finds one if
  // it exists, so an empty result means that no field takes a click.
  std::vector<FieldPos> armed;
  for (int x = 1; x <= kColumns; ++x)
    for (int y = 1; y <= kRows; ++y)
      if (table.takesClick(x, y)) armed.push_back(pos(x, y));
  if (armed.empty()) return std::nullopt;
  return armed[choice(static_cast<std::uint32_t>(armed.size()))];
}

}  // namespace

GameResult Player::play(Table& table, std::uint64_t seed, std::vector<Event>* trace) {
  GameResult result;
  result.seed = seed;
  // The table is seeded with seed itself; the changed value gives the player's choices a different
  // starting point from the deal.
  Random choice(seed ^ 0x9E3779B97F4A7C15ULL);
  // Taken once and read after every event, so the table must keep the same totals object through
  // newGame.
  const Totals& totals = table.game().totals();

  // Seeding must come before the deal. A restart further down does not seed again.
  table.seed(seed);
  if (trace) trace->push_back({Event::NewGame});
  table.newGame();
  check(table, Phase::JustHidden, "new game", result);
  int revealed = 0;
  // Some players follow the arrows closely, others click about: the latter exhaust boards.
  const std::uint32_t skill = choice(100);
  Suspicion sus;

  bool ended = false;
  for (int event = 0; !ended; ++event) {
    // A guard against rules that never report an end, which would otherwise hang the run.
    if (event > 100000) {
      result.violations.push_back("the game never ended");
      break;
    }
    // Of 1000 values, 0 restarts the game, 1 to 399 tick the clock and 400 to 999 click a field.
    const std::uint32_t roll = choice(1000);
    if (roll < 1) {
      // Now and then the player starts over in the middle of a game.
      ++result.restarts;
      // The StepSum check below compares against this count, so it starts again with the new game,
      // and the old island's hints go with it.
      revealed = 0;
      sus.reset();
      if (trace) trace->push_back({Event::NewGame});
      table.newGame();
      if (!table.clockOn()) result.violations.push_back("a new game without the clock");
      check(table, Phase::JustHidden, "new game", result);
    } else if (roll < 400) {
      if (!table.clockOn()) result.violations.push_back("the clock is off during a game");
      if (trace) trace->push_back({Event::Tick});
      table.tick();
      check(table, Phase::Running, "tick", result);
    } else {
      if (click(table, choice, skill, sus, result, trace, ended)) ++revealed;
      // Each reveal must cost exactly kStepPenalty; clicks on fields already showing must leave
      // StepSum alone.
      if (totals.StepSum != kStepPenalty * revealed)
        result.violations.push_back("StepSum " + std::to_string(totals.StepSum) + " after " +
                                    std::to_string(revealed) + " reveals");
    }
  }

  result.score = totals.Score;
  result.treasures = totals.BagCount;
  result.money = totals.moneyFound();
  result.bones = totals.bonesFound();
  result.steps = totals.fieldsRevealed();
  result.ticks = totals.ClockTicks;
  return result;
}

// Returns whether the click revealed a field.
bool Player::click(Table& table, Random& choice, std::uint32_t skill, Suspicion& sus, GameResult& result,
                   std::vector<Event>* trace, bool& ended) {
  const Game& game = table.game();
  const Board& board = game.board();
  const Totals& t = game.totals();
  const auto chosen = choose(table, sus, choice, choice(100) < skill);
  // Setting ended stops the loop in play, which could otherwise only spin on a board without
  // clickable fields.
  if (!chosen) {
    result.violations.push_back("no field takes a click, yet the game has not ended");
    ended = true;
    return false;
  }
  const FieldPos f = *chosen;
  // Copied before the click, because board and t are references that show the new state
  // afterwards.
  const bool covered = board.covered(f.x, f.y);
  const int bagBefore = t.BagCount;
  const int freeBefore = t.FreeCount;

  if (trace) trace->push_back({Event::Click, f.x, f.y});
  ended = table.click(f.x, f.y);

  // The end test reads the treasure's place and the counts as the find left them.
  const bool atTreasure = f.x == t.TreasureX && f.y == t.TreasureY;
  // A find that hides another treasure moves TreasureX and TreasureY away from the clicked field,
  // so atTreasure stays true only when none followed. Uncovering the last covered field ends the
  // game as well.
  const bool shouldEnd = covered && ((atTreasure && t.BagCount == kTreasuresPerGame) || t.FreeCount == 0);
  if (ended != shouldEnd) result.violations.push_back(ended ? "the game ended too soon" : "the game did not end");
  if (table.takesClick(f.x, f.y)) result.violations.push_back("a clicked field still takes clicks");
  if (t.FreeCount != freeBefore - (covered ? 1 : 0)) result.violations.push_back("FreeCount off after a click");
  // BagCount rises when a find leads to the next treasure. The hints learnt so far pointed at the
  // old one and must be dropped.
  const bool hidden = !ended && t.BagCount > bagBefore;
  if (hidden) sus.reset();
  else if (covered && board.code(f.x, f.y) < Tile::Treasure) sus.learn(f.x, f.y, board.code(f.x, f.y));
  // When no plain field was left, the find hid nothing and the hint map cannot match a treasure,
  // so the looser Running checks apply.
  const Phase phase = ended ? Phase::Ended
                      : hidden && board.covered(t.TreasureX, t.TreasureY) ? Phase::JustHidden
                                                                           : Phase::Running;
  check(table, phase, "click", result);
  if (check_) table.check(result.violations);
  return covered;
}

// Restarts and violations are left out of the line.
std::string FormatResult(const GameResult& r) {
  return "seed " + std::to_string(r.seed) + " score " + std::to_string(r.score) + " treasures " +
         std::to_string(r.treasures) + " money " + std::to_string(r.money) + " bones " + std::to_string(r.bones) +
         " steps " + std::to_string(r.steps) + " ticks " + std::to_string(r.ticks);
}

}  // namespace zaf
