// The headless player: plays seeded games on a table (the rules alone, or the real windows)
// and checks the rules' invariants after every event.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Game.h"
#include "Invariants.h"
#include "RecordingScreen.h"

namespace zaf {

// What the player plays on. Each call returns when the event and whatever it opened (the
// name and summary windows at the end of a game) are done.
class Table {
 public:
  virtual ~Table() = default;
  virtual const Game& game() const = 0;
  // The generator that deals the next new game starts from seed.
  virtual void seed(std::uint64_t seed) = 0;
  virtual void newGame() = 0;
  virtual void tick() = 0;
  virtual bool clockOn() const = 0;
  // Whether field (x, y) still takes a click.
  virtual bool takesClick(int x, int y) const = 0;
  // Clicks field (x, y); returns whether the click ended the game.
  virtual bool click(int x, int y) = 0;
  // What the table shows besides the rules' state, checked after every click.
  virtual void check(std::vector<std::string>& violations) const { (void)violations; }
};

// The rules on a window-less screen, with the high-score table of one run of the program.
class RulesTable final : public Table {
 public:
  explicit RulesTable(bool keepLog = false);
  const Game& game() const override { return game_; }
  void seed(std::uint64_t seed) override { random_.Seed(seed); }
  void newGame() override { game_.newGame(); }
  void tick() override { game_.tick(); }
  bool clockOn() const override { return screen_.clockOn; }
  bool takesClick(int x, int y) const override { return screen_.isArmed(x, y); }
  bool click(int x, int y) override;

  const THiscoreTable& table() const { return table_; }
  RecordingScreen& screen() { return screen_; }

 private:
  RecordingScreen screen_;
  Random random_;
  THiscoreTable table_;
  Game game_;
};

struct GameResult {
  std::uint64_t seed = 0;
  std::int32_t score = 0;
  int treasures = 0;  // BagCount at the end
  int money = 0;
  int bones = 0;
  int steps = 0;
  int ticks = 0;
  int restarts = 0;   // new games pressed in the middle
  std::vector<std::string> violations;
};

// One thing the player did, in order: a press of new game, a clock tick or a click.
struct Event {
  enum Kind : std::uint8_t { NewGame, Tick, Click } kind;
  std::uint8_t x = 0, y = 0;
};

class Player {
 public:
  // check: test the invariants after every event (the benchmark plays without).
  explicit Player(bool check = true) : check_(check) {}

  // One game from its new-game press to its end. The board, the player's choices and the
  // clock all follow from seed. With trace, every event is appended to it, so that the
  // game can be replayed.
  GameResult play(Table& table, std::uint64_t seed, std::vector<Event>* trace = nullptr);

 private:
  struct Suspicion;
  bool click(Table& table, Random& choice, std::uint32_t skill, Suspicion& sus, GameResult& result,
             std::vector<Event>* trace, bool& ended);
  void check(const Table& table, Phase phase, const char* event, GameResult& result) const;

  bool check_;
};

std::string FormatResult(const GameResult& r);

}  // namespace zaf
