// What follows the end of a game: with a record, the name window, then the record goes into
// the table and the file, then the summary; without one, the summary at once. Each step
// goes on when the window before it closes: nothing waits inside a handler.
#pragma once

#include "Game.h"
#include "Hiscore.h"

namespace zaf::ui {

class NameWindow;
class SummaryWindow;

class RecordFlow {
 public:
  // table and store: the high scores as the main window holds them, and their file; view
  // shows the table after a save; game: whose counters the summary shows. All outlive the
  // flow.
  RecordFlow(NameWindow& nameWindow, SummaryWindow& summaryWindow, zaf::THiscoreTable& table,
             zaf::HiscoreStore& store, zaf::HiscoreView& view, const zaf::Game& game)
      : name_(nameWindow), summary_(summaryWindow), table_(table), store_(store), view_(view), game_(game) {}

  // The game has ended so.
  void gameOver(const zaf::GameOver& over);

 private:
  // The name window has closed, however that happened: its name goes in.
  void nameEntered(const zaf::GameOver& over);

  NameWindow& name_;
  SummaryWindow& summary_;
  zaf::THiscoreTable& table_;
  zaf::HiscoreStore& store_;
  zaf::HiscoreView& view_;
  const zaf::Game& game_;
};

}  // namespace zaf::ui
