// The headless player's table on the real windows: clicks reach the board through the main
// window's hit areas, the clock ticks through the front end, and the small windows that
// the end of a game opens are answered as a player would.
#pragma once

#include <string>
#include <vector>

#include "FakeFrontEnd.h"
#include "Player.h"
#include "Program.h"

namespace zaf::ui {

// What the main window shows against what the rules hold: every field's picture (a revealed
// field its code, a covered one picture 0) and the total. Adds a line for each difference.
void CheckWhatTheBoardShows(const Program& program, std::vector<std::string>& violations);

class WindowsTable final : public zaf::Table {
 public:
  // random: the generator the program deals from.
  WindowsTable(Program& program, FakeFrontEnd& frontEnd, zaf::Random& random)
      : program_(program), fe_(frontEnd), random_(random) {}

  const zaf::Game& game() const override { return program_.session().game(); }
  void seed(std::uint64_t seed) override { random_.Seed(seed); }
  void newGame() override;
  void tick() override { fe_.tick(TimerId::GameClock); }
  bool clockOn() const override { return fe_.timerOn(TimerId::GameClock); }
  bool takesClick(int x, int y) const override { return program_.main().state().field(x, y).armed; }
  bool click(int x, int y) override;
  // The board shows what the rules hold, and the side panel what the counters say.
  void check(std::vector<std::string>& violations) const override;

  int records() const { return records_; }
  int summaries() const { return summaries_; }

 private:
  Program& program_;
  FakeFrontEnd& fe_;
  zaf::Random& random_;
  int records_ = 0;
  int summaries_ = 0;
};

}  // namespace zaf::ui
