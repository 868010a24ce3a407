// The headless player's strategy and its checks.
#include "Player.h"

#include <algorithm>
#include <optional>

#include "Invariants.h"

namespace zaf {

// Where the current treasure can lie, from the hints revealed since it was hidden: the
// directions and near hints narrow a rectangle; far hints are checked field by field.
// Cheap enough that the rules, not the player, dominate a simulated game.
struct Suspicion {
  // Both ranges are inclusive and start as the whole board. Contradicting hints can leave a low
  // bound above its high one, which choose tests before it draws.
  int xlo = 1, xhi = kColumns, ylo = 1, yhi = kRows;
  std::vector<std::pair<FieldPos, std::uint8_t>> farHints;

  // Needed whenever the treasure moves: hints about the old place would rule out the new one.
  void reset() { *this = Suspicion{}; }
  // The last digit of code gives the direction from the hint at (hx, hy), and each hint can only
  // shrink the rectangle. Code 7 at (10, 8) caps x at 9 and y at 7; being below 10 it also raises
  // the lows to 7 and 5, leaving at most 7..9 by 5..7.
  void learn(int hx, int hy, std::uint8_t code) {
    const int d = code % 10;
    if (d == 1 || d == 4 || d == 7) xhi = std::min(xhi, hx - 1);
    if (d == 3 || d == 6 || d == 9) xlo = std::max(xlo, hx + 1);
    // Straight above or below, so x is pinned to the hint's own column; 4 and 6 pin y likewise.
    if (d == 2 || d == 8) { xlo = std::max(xlo, hx); xhi = std::min(xhi, hx); }
    if (d == 1 || d == 2 || d == 3) ylo = std::max(ylo, hy + 1);
    if (d == 7 || d == 8 || d == 9) yhi = std::min(yhi, hy - 1);
    if (d == 4 || d == 6) { ylo = std::max(ylo, hy); yhi = std::min(yhi, hy); }
    if (code < 10) {
      xlo = std::max(xlo, hx - 3); xhi = std::min(xhi, hx + 3);
      ylo = std::max(ylo, hy - 3); yhi = std::min(yhi, hy + 3);
    } else {
      // A far code narrows the rectangle by direction alone, so it is kept whole for fits to
      // compare.
      farHints.push_back({{static_cast<std::uint8_t>(hx), static_cast<std::uint8_t>(hy)}, code});
    }
  }
  // Asks what each far hint would have read with the treasure at (x, y); a single different code
  // rules the field out.
  bool fits(int x, int y) const {
    for (const auto& [h, code] : farHints)
      if (HintCode(h.x, h.y, x, y) != code) return false;
    return true;
  }
};

namespace {

bool clickable(const Game& game, const RecordingScreen& screen, int x, int y) {
  return game.open(x, y) == 0 && screen.isArmed(x, y);
}

// A field to click: a suspect when the player follows the arrows, else any armed field.
std::optional<FieldPos> choose(const Game& game, const RecordingScreen& screen, const Suspicion& sus,
                               Random& choice, bool follow) {
  auto pos = [](int x, int y) { return FieldPos{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)}; };
  // An empty rectangle would turn the widths below into zero or a huge unsigned number.
  if (follow && sus.xlo <= sus.xhi && sus.ylo <= sus.yhi) {
    // Suspects are sampled, not listed: after 16 misses the pick falls through to any armed field,
    // even if a suspect exists.
    for (int i = 0; i < 16; ++i) {
      const int x = sus.xlo + static_cast<int>(choice(static_cast<std::uint32_t>(sus.xhi - sus.xlo + 1)));
      const int y = sus.ylo + static_cast<int>(choice(static_cast<std::uint32_t>(sus.yhi - sus.ylo + 1)));
      if (clickable(game, screen, x, y) && sus.fits(x, y)) return pos(x, y);
    }
  }
  for (int i = 0; i < 32; ++i) {
    const int x = 1 + static_cast<int>(choice(kColumns));
    const int y = 1 + static_cast<int>(choice(kRows));
    if (screen.isArmed(x, y)) return pos(x, y);
  }
  // Only this full scan can prove that no field is armed, so an empty result is never just bad
  // luck in the draws.
  std::vector<FieldPos> armed;
  for (int x = 1; x <= kColumns; ++x)
    for (int y = 1; y <= kRows; ++y)
      if (screen.isArmed(x, y)) armed.push_back(pos(x, y));
  if (armed.empty()) return std::nullopt;
  return armed[choice(static_cast<std::uint32_t>(armed.size()))];
}

}  // namespace

// Silences only the CheckInvariants findings; the direct tests in play and click add violations
// even when check_ is off.
void Player::check(const Game& game, Phase phase, const char* event, GameResult& result) const {
  if (!check_) return;
  for (auto& v : CheckInvariants(game, phase))
    result.violations.push_back(std::string(event) + ": " + v);
}

GameResult Player::play(std::uint64_t seed, std::vector<Event>* trace) {
  GameResult result;
  result.seed = seed;
  RecordingScreen screen(false);
  screen.typedName = "Szimulátor";
  Random random(seed);
  // A stream of its own, so the player's draws don't shift those of the game; the XOR keeps the
  // two seeds different.
  Random choice(seed ^ 0x9E3779B97F4A7C15ULL);
  Game game(screen, random);
  game.HiscoreTable = table_;
  game.SoundOn = 1;

  if (trace) trace->push_back({Event::NewGame});
  game.Button2Click();
  check(game, Phase::JustHidden, "new game", result);
  // Reveals since the last new game, not since the start of play: StepSum is compared with it, so
  // a restart must zero it.
  int revealed = 0;
  // Some players follow the arrows closely, others click about: the latter exhaust boards.
  const std::uint32_t skill = choice(100);
  Suspicion sus;

  // Ends at the first summary, which click also fakes when no field is left to choose.
  for (int event = 0; screen.summaries == 0; ++event) {
    if (event > 100000) {
      result.violations.push_back("the game never ended");
      break;
    }
    // Of 1000 rolls, 0 restarts, 1 to 399 tick the clock and 400 to 999 click.
    const std::uint32_t roll = choice(1000);
    if (roll < 1) {
      // Now and then the player starts over in the middle of a game.
      ++result.restarts;
      revealed = 0;
      sus.reset();
      if (trace) trace->push_back({Event::NewGame});
      game.Button2Click();
      check(game, Phase::JustHidden, "new game", result);
    } else if (roll < 400) {
      if (!screen.clockOn) result.violations.push_back("the clock is off during a game");
      if (trace) trace->push_back({Event::Tick});
      game.Timer1Timer();
      check(game, Phase::Running, "tick", result);
    } else {
      if (click(game, screen, choice, skill, sus, result, trace)) ++revealed;
      // Holds after a click that revealed nothing too: three reveals must give 150 however many
      // clicks it took.
      if (game.StepSum != 50 * revealed)
        result.violations.push_back("StepSum " + std::to_string(game.StepSum) + " after " + std::to_string(revealed) + " reveals");
    }
  }

  table_ = game.HiscoreTable;
  result.score = game.Score;
  result.treasures = game.BagCount;
  // Dividing the sums by the amount per event turns them back into counts.
  result.money = game.MoneySum / kMoneyGain;
  result.bones = game.BoneSum / kBoneLoss;
  result.steps = game.StepSum / kStepPenalty;
  result.ticks = game.ClockTicks;
  return result;
}

// Returns whether the click revealed a field.
bool Player::click(Game& game, RecordingScreen& screen, Random& choice, std::uint32_t skill, Suspicion& sus,
                   GameResult& result, std::vector<Event>* trace) {
  // A skill of 0 never follows the arrows; 99 follows them in 99 of 100 clicks on average.
  const auto chosen = choose(game, screen, sus, choice, choice(100) < skill);
  if (!chosen) {
    result.violations.push_back("no field takes a click, yet the game has not ended");
    screen.summaries = 1;
    return false;
  }
  const FieldPos f = *chosen;
  // Taken before FieldClick, which changes all three; the tests below compare against them.
  const bool covered = game.open(f.x, f.y) == 0;
  const int bagBefore = game.BagCount;
  const int freeBefore = game.FreeCount;

  if (trace) trace->push_back({Event::Click, f.x, f.y});
  game.FieldClick(f.x, f.y);

  // The end test reads the treasure's place and the counts as the find left them.
  const bool ended = screen.summaries > 0;
  const bool atTreasure = f.x == game.TreasureX && f.y == game.TreasureY;
  // Only a click on a covered field may end the game, by the last treasure or by the last free
  // field.
  const bool shouldEnd = covered && ((atTreasure && game.BagCount == kTreasuresPerGame) || game.FreeCount == 0);
  if (ended != shouldEnd) result.violations.push_back(ended ? "the game ended too soon" : "the game did not end");
  if (screen.isArmed(f.x, f.y)) result.violations.push_back("a clicked field still takes clicks");
  if (game.FreeCount != freeBefore - (covered ? 1 : 0)) result.violations.push_back("FreeCount off after a click");
  const bool hidden = !ended && game.BagCount > bagBefore;
  // After a find that doesn't end the game the old hints are void. Otherwise only codes below
  // Tile::Treasure are hints to learn from.
  if (hidden) sus.reset();
  else if (covered && game.code(f.x, f.y) < Tile::Treasure) sus.learn(f.x, f.y, game.code(f.x, f.y));
  // JustHidden needs the current treasure's field to be still covered; a find that leaves it on an
  // open field is checked as Running.
  const Phase phase = ended ? Phase::Ended
                      : hidden && game.open(game.TreasureX, game.TreasureY) == 0 ? Phase::JustHidden
                                                                                 : Phase::Running;
  check(game, phase, "click", result);
  return covered;
}

// One line without a newline; restarts and violations are left out.
std::string FormatResult(const GameResult& r) {
  return "seed " + std::to_string(r.seed) + " score " + std::to_string(r.score) + " treasures " +
         std::to_string(r.treasures) + " money " + std::to_string(r.money) + " bones " + std::to_string(r.bones) +
         " steps " + std::to_string(r.steps) + " ticks " + std::to_string(r.ticks);
}

}  // namespace zaf
