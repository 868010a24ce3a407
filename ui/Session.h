// One run's game and high scores: the rules' game on the main window, the table of the five
// best and its file, what follows the end of a game, and the generator the boards are dealt
// from.
#pragma once

#include <array>
#include <span>

#include "Accessibility.h"
#include "FileSystem.h"
#include "Game.h"
#include "Hiscore.h"
#include "Random.h"
#include "RecordFlow.h"

namespace zaf::ui {

class NameWindow;
class SummaryWindow;

class Session {
 public:
  // screen, tableView and announcer: where the game and the table are shown and what
  // happens is said (the main window);
  // nameWindow, summaryWindow: what the end of a game opens; files: where HISCORE.DAT is
  // read and written; random: what boards are dealt from. All outlive the session.
  Session(zaf::Screen& screen, zaf::HiscoreView& tableView, Announcer& announcer, NameWindow& nameWindow,
          SummaryWindow& summaryWindow, zaf::FileSystem& files, zaf::Random& random);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The main window is on the screen: the generator is seeded from the clock, so that every
  // run deals different boards, and the table is loaded (a first run opens the help).
  void open();
  // A new game is dealt, and said.
  void newGame();
  // A field that takes its click was clicked: what it held and what that did is said; the
  // end of a game goes on to the name and summary windows.
  void reveal(int x, int y);
  // A second of the game's clock.
  void tick();
  // The stored table changed outside this run (imported, or saved by another copy of the
  // game): it is read again and shown.
  void reloadTable();
  // A HISCORE.DAT the player brings, put in place of the stored table and shown; a file that
  // is no table the game could have written is refused, and nothing changes.
  void importTable(std::span<const unsigned char> bytes);
  // The stored table's 160 bytes, for the player to keep.
  std::array<unsigned char, sizeof(zaf::THiscoreTable)> exportTable() { return store_.exportTable(); }

  const zaf::Game& game() const { return game_; }
  const zaf::THiscoreTable& table() const { return table_; }
  zaf::HiscoreStore& store() { return store_; }

 private:
  std::string Revealed(int x, int y, const zaf::Totals& before, bool over) const;

  zaf::HiscoreView& view_;
  Announcer& announcer_;
  zaf::Random& random_;
  zaf::THiscoreTable table_{};
  zaf::HiscoreStore store_;
  zaf::Game game_;
  RecordFlow records_;
};

}  // namespace zaf::ui
