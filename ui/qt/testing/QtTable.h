// The headless player's table on the Qt windows: real mouse and key events on the real
// widgets, the clock ticked by hand so that a seed replays the same game, and whatever the
// end of a game opens answered as a player would.
#pragma once

#include <QTimer>
#include <string>
#include <vector>

#include "Player.h"
#include "Program.h"
#include "QtFrontEnd.h"

namespace zaf::ui::qt {

// A left click at a point of a form, the mouse moving there first as a player's does.
void ClickForm(FormWindow& window, Point p);
// The middle of a control.
Point CentreOf(const Control& c);

class QtTable final : public zaf::Table {
 public:
  // random: the generator the program deals from.
  QtTable(Program& program, QtFrontEnd& frontEnd, zaf::Random& random);
  ~QtTable() override;

  const zaf::Game& game() const override { return program_.session().game(); }
  void seed(std::uint64_t seed) override { random_.Seed(seed); }
  void newGame() override;
  void tick() override;
  bool clockOn() const override { return fe_.qtTimer(TimerId::GameClock).isActive(); }
  bool takesClick(int x, int y) const override { return program_.main().state().field(x, y).armed; }
  bool click(int x, int y) override;
  // The board shows what the rules hold; no error box came up.
  void check(std::vector<std::string>& violations) const override;

  int records() const { return records_; }
  int summaries() const { return summaries_; }
  long clicks() const { return clicks_; }

 private:
  void answerModal();

  Program& program_;
  QtFrontEnd& fe_;
  zaf::Random& random_;
  QTimer watcher_;
  std::vector<std::string> errors_;
  int records_ = 0;
  int summaries_ = 0;
  long clicks_ = 0;
};

}  // namespace zaf::ui::qt
