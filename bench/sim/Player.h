// A headless player: plays seeded games through the rules on a window-less screen and
// checks the rules' invariants after every event.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Game.h"
#include "Invariants.h"
#include "RecordingScreen.h"

namespace zaf {

struct Suspicion;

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

  // One game from its new-game press to its summary window. The board, the player's
  // choices and the clock all follow from seed.
  // With trace, every event is appended to it, so that the game can be replayed.
  GameResult play(std::uint64_t seed, std::vector<Event>* trace = nullptr);

  // The high-score table carries over from game to game, as in one run of the program.
  THiscoreTable table() const { return table_; }

 private:
  bool click(Game& game, RecordingScreen& screen, Random& choice, std::uint32_t skill, Suspicion& sus,
             GameResult& result, std::vector<Event>* trace);
  void check(const Game& game, Phase phase, const char* event, GameResult& result) const;

  bool check_;
  THiscoreTable table_ = [] {
    THiscoreTable t{};
    for (int rank = 1; rank <= kHiscoreEntries; ++rank) t[static_cast<std::size_t>(rank - 1)] = DefaultEntry(rank, 0.0);
    return t;
  }();
};

std::string FormatResult(const GameResult& r);

}  // namespace zaf
