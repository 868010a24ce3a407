// The main window: the side panel with its read-outs, buttons and the table of the five
// best, the board of 22 x 23 fields, the rules picture laid over the board and the gain
// pop-up. Its buttons start a game, show the rules, switch the sound and end the program;
// its fields take the player's clicks to the rules.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "FileSystem.h"
#include "Form.h"
#include "FrontEnd.h"
#include "Game.h"
#include "Hiscore.h"
#include "Options.h"
#include "Random.h"
#include "RecordFlow.h"
#include "RulesDisplay.h"

namespace zaf::ui {

extern const FormDesc MainWindowDesc;

class NameWindow;
class SummaryWindow;

// The left and top edges of field (x, y)'s view on the 1024 x 768 form: a 64 x 64 control
// whose 32 x 32 picture sits in its top-left corner.
constexpr int FieldLeft(int x) { return 268 + 32 * x; }
constexpr int FieldTop(int y) { return 32 * y - 17; }

// One field of the board as the player sees it.
struct FieldView {
  int picture = zaf::Tile::Idle;
  bool armed = false;  // a click reaches the rules
};

class MainWindow final : public Form, private zaf::HiscoreView {
 public:
  // nameWindow, summaryWindow: the small windows the end of a game opens. files: where
  // HISCORE.DAT is read and written. random: the generator the boards are dealt from. exit:
  // what the exit button asks for (the program's close). All outlive the window.
  MainWindow(FrontEnd& frontEnd, NameWindow& nameWindow, SummaryWindow& summaryWindow, zaf::FileSystem& files,
             zaf::Random& random, Options options, std::function<void()> exit);

  // The window is on the screen for the first time: the generator is seeded from the clock,
  // the sound switched on, the idle board built and the table loaded (a first run opens
  // the rules).
  void open();
  // A tick of one of the window's timers.
  void tick(TimerId timer);
  // The gain pop-up beside the field view whose left and top edges are given, for 1.5 s.
  void showGain(int left, int top, std::string_view text);

  // What the window shows, for the front end's look and for tests.
  const Options& options() const { return options_; }
  const zaf::Game& game() const { return game_; }
  const zaf::THiscoreTable& table() const { return table_; }
  bool timerOn(TimerId timer) const { return timers_[static_cast<std::size_t>(timer)]; }
  bool soundOn() const { return soundOn_; }
  // Whether the clock ran when the rules were opened last.
  bool clockWasOn() const { return clockWasOn_; }
  const FieldView& field(int x, int y) const { return fields_[zaf::Board::at(x, y)]; }
  bool boardShown() const { return boardBuilt_ && boardVisible_; }

  const Control& exitButton() const { return exitButton_; }
  const Control& newGameButton() const { return newGameButton_; }
  const Control& soundButton() const { return soundButton_; }
  const Control& rulesButton() const { return rulesButton_; }
  const Control& rulesPicture() const { return rulesPicture_; }
  const Control& treasureValue() const { return treasureValue_; }
  const Control& total() const { return total_; }
  const Control& bagsLeft() const { return bagsLeft_; }
  const Control& lastGain() const { return lastGain_; }
  const Control& gainPopUp() const { return gainPopUp_; }
  // Row i (0..4) of the table of the five best.
  const Control& tableName(std::size_t i) const { return *tableNames_[i]; }
  const Control& tableScore(std::size_t i) const { return *tableScores_[i]; }

 protected:
  void paintItems(Painter& painter, const Rect& area) const override;
  int itemAt(Point p) const override;
  void itemClick(int item) override;

 private:
  friend class RulesDisplay;

  // The controls' handlers.
  void exitClick();
  void newGameClick();
  void fieldClick(int x, int y);
  void soundClick();
  void rulesClick();
  void gainPopUpMouseMove();
  void clockTick();
  void gainPopUpTimeout();

  // What the rules show (RulesDisplay).
  void setFieldPicture(int x, int y, int index);
  void armBoard();
  void disarmBoard();
  void hideRules();
  void setTimer(TimerId timer, bool on);
  void playCue(zaf::Cue cue);
  void setLabel(Control& label, std::string_view text) { setText(label, std::string(text)); }

  // zaf::HiscoreView: the table's rows, and the first run.
  void firstRun() override;
  void showTable(const zaf::THiscoreTable& table) override;

  void setBoardVisible(bool visible);
  void invalidateField(int x, int y);

  Control& panel_;
  Control& exitButton_;
  Control& newGameButton_;
  Control& treasureValue_;
  Control& total_;
  Control& bagsLeft_;
  std::array<Control*, zaf::kHiscoreEntries> tableNames_;
  std::array<Control*, zaf::kHiscoreEntries> tableScores_;
  Control& soundButton_;
  Control& lastGain_;
  Control& rulesPicture_;
  Control& rulesButton_;
  Control& credit_;
  Control& gainPopUp_;

  Options options_;
  std::function<void()> exit_;
  zaf::Random& random_;
  zaf::THiscoreTable table_{};
  zaf::HiscoreStore store_;
  RulesDisplay display_;
  zaf::Game game_;
  RecordFlow records_;

  std::array<FieldView, zaf::kFields> fields_{};
  bool boardBuilt_ = false;  // open() has made the field views
  bool boardVisible_ = true;
  std::array<bool, 2> timers_{};
  bool soundOn_ = false;
  bool clockWasOn_ = false;
};

}  // namespace zaf::ui
