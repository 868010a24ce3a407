// The record flow at the end of a game.
#include "RecordFlow.h"

#include "Cp1250.h"
#include "NameWindow.h"
#include "SummaryWindow.h"

namespace zaf::ui {

// The board is locked and the clock off by now, so nothing reaches the rules while the
// small windows are open.
void RecordFlow::gameOver(const zaf::GameOver& over) {
  if (over.rank == 0) {
    summary_.show(game_.totals());
    return;
  }
  name_.show(over.score, [this, over] { nameEntered(over); });
}

void RecordFlow::nameEntered(const zaf::GameOver& over) {
  // The name box only ever holds what the file can hold (Form::editChanged and the name rule).
  const std::string bytes = zaf::Utf8ToCp1250(name_.name()).value_or(std::string());
  // In memory first, dated now: should the save fail, the record stays there and waits for
  // the next one. The save merges with the file as it is now, so that a record another copy
  // of the game saved meanwhile is kept; what the side panel then shows is the file's table.
  // A failed save is reported, and no summary follows.
  store_.enterRecord(table_, over.rank, bytes, over.score, view_);
  summary_.show(game_.totals());
}

}  // namespace zaf::ui
