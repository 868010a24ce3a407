// The main window TForm1: the side panel, the board and the gain pop-up. Its handlers run
// the rules, show what they change, keep the sound switch and the rules picture, run the
// record flow at the end of a game, and ask the machine for its display mode and icons.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "Desktop.h"
#include "FileSystem.h"
#include "Form.h"
#include "FrontEnd.h"
#include "Game.h"
#include "Hiscore.h"
#include "Options.h"
#include "Random.h"

namespace zaf::ui {

extern const FormDesc Form1Desc;

class TForm2;
class TForm3;

// The left and top edges of field (x, y)'s view on the 1024 x 768 form: a 64 x 64 control
// whose 32 x 32 picture sits in its top-left corner.
constexpr int FieldLeft(int x) { return 268 + 32 * x; }
constexpr int FieldTop(int y) { return 32 * y - 17; }

// One field of the board as the player sees it.
struct FieldView {
  int picture = zaf::Tile::Idle;
  bool armed = false;  // a click reaches FieldClick
};

class TForm1 final : public Form, public zaf::Screen, public zaf::HiscoreView {
 public:
  // form2, form3: the small windows, made right after this one. display: the machine's
  // display mode and desktop icons. files: where HISCORE.DAT is read and written. All must
  // outlive the window. FormCreate runs inside the constructor.
  TForm1(FrontEnd& frontEnd, TForm2& form2, TForm3& form3, zaf::desktop::Display& display,
         zaf::FileSystem& files, Options options = {});

  // Handlers.
  void FormCreate();
  void FormShow();
  void FormClose();
  void Button1Click();
  void Button2Click();
  void FieldClick(int x, int y);
  void Timer1Timer();
  void Timer2Timer();
  void Image5Click();
  void Image6Click();
  void Panel1MouseMove();
  // A tick of one of the window's timers, as the front end runs them.
  void timer(TimerId which);

  // zaf::Screen
  void setReadout(zaf::Readout which, std::string_view text) override;
  void setFieldPicture(int x, int y, int index) override;
  void armBoard() override;
  void disarmBoard() override;
  void hideRules() override;
  void setClock(bool on) override;
  void showGain(int x, int y, std::string_view text) override;
  void playCue(zaf::Cue cue) override;

  // zaf::HiscoreView
  void firstRun() override;
  void showTable(const zaf::THiscoreTable& table) override;

  // The gain pop-up beside the field view whose left and top edges are given.
  void ShowPanel(int left, int top, std::string_view text);
  // Loads the high-score table, or saves it and loads it back.
  void Hiscore(bool save);

  // Whether FormCreate made the window fill the screen; otherwise it keeps its design size.
  bool fillsScreen() const { return fillsScreen_; }
  const Options& options() const { return options_; }
  const zaf::Game& game() const { return game_; }
  zaf::Random& random() { return random_; }
  const zaf::THiscoreTable& HiscoreTable() const { return table_; }
  bool timerOn(TimerId which) const { return timers_[static_cast<std::size_t>(which)]; }
  bool SoundOn() const { return soundOn_; }
  bool ClockWasOn() const { return clockWasOn_; }
  const FieldView& field(int x, int y) const { return FieldImage[zaf::Board::at(x, y)]; }
  bool boardShown() const { return boardBuilt_ && boardVisible_; }

  // The display mode found at start-up; 0 when start-up stopped at the icon save.
  std::uint16_t OrigWidth = 0;
  std::uint16_t OrigHeight = 0;
  std::uint16_t OrigRefresh = 0;

  Control& Image1;   // the side panel's background
  Control& Image2;   // exit
  Control& Image3;   // new game
  Control& lblPont;  // the treasure's worth now
  Control& lblOssz;  // the total
  Control& lblZsak;  // treasures still to find
  std::array<Control*, zaf::kHiscoreEntries> name;   // name1 .. name5
  std::array<Control*, zaf::kHiscoreEntries> score;  // score1 .. score5
  Control& Image5;   // sound
  Control& lblPlus;  // the last gain
  Control& Image4;   // the rules picture
  Control& Image6;   // rules
  Control& Label1;   // the credit line
  Control& Panel1;   // the gain pop-up

 protected:
  void paintItems(Painter& painter, const Rect& area) const override;
  int itemAt(Point p) const override;
  void itemClick(int item) override;

 private:
  void setTimer(TimerId which, bool on);
  void setBoardVisible(bool visible);
  void invalidateField(int x, int y);
  void endOfGame(const zaf::GameOver& over);
  void recordEntered(const zaf::GameOver& over);

  TForm2& form2_;
  TForm3& form3_;
  zaf::desktop::Display& display_;
  Options options_;
  zaf::Random random_;
  zaf::THiscoreTable table_{};
  zaf::Game game_;
  zaf::HiscoreStore store_;

  std::array<FieldView, zaf::kFields> FieldImage{};
  bool boardBuilt_ = false;  // FormShow has made the field views
  bool boardVisible_ = true;
  std::array<bool, 2> timers_{};
  bool soundOn_ = false;
  bool clockWasOn_ = false;
  bool fillsScreen_ = false;
  bool iconsSaved_ = false;   // this run saved the icon positions: the close puts them back
  bool modeRecorded_ = false; // this run recorded the mode before its switch: the close restores it
};

}  // namespace zaf::ui
