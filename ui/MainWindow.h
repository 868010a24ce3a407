// The main window: the side panel with its read-outs, buttons and the table of the five
// best, the board of 22 x 23 fields, the help picture laid over the board and the gain
// pop-up. Its buttons start a game, show the help, switch the sound and end the program;
// its fields take the player's clicks to the game. It is the screen the game's rules write
// on, and the view of the high-score table.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "Board.h"
#include "Form.h"
#include "FrontEnd.h"
#include "Hiscore.h"
#include "Options.h"
#include "Screen.h"

namespace zaf::ui {

extern const FormDesc MainWindowDesc;

// The main window's controls, lowest first, as its form table lists them.
enum class MainControl : std::uint8_t {
  Panel, Exit, NewGame, TreasureValue, Total, BagsLeft,
  Name1, Name2, Name3, Name4, Name5,
  Score1, Score2, Score3, Score4, Score5,
  Sound, LastGain, Help, HelpButton, Credit, GainPopUp,
};
// Row i (0..4) of the table of the five best.
constexpr MainControl TableName(std::size_t i) { return static_cast<MainControl>(static_cast<std::size_t>(MainControl::Name1) + i); }
constexpr MainControl TableScore(std::size_t i) { return static_cast<MainControl>(static_cast<std::size_t>(MainControl::Score1) + i); }

// The left and top edges of field (x, y)'s view on the 1024 x 768 form: a 64 x 64 control
// whose 32 x 32 picture sits in its top-left corner.
constexpr int FieldLeft(int x) { return 268 + 32 * x; }
constexpr int FieldTop(int y) { return 32 * y - 17; }
// The part of the form field (x, y) shows.
constexpr Rect FieldShown(int x, int y) { return {FieldLeft(x), FieldTop(y), 32, 32}; }

// One field of the board as the player sees it.
struct FieldView {
  int picture = zaf::Tile::Idle;
  bool armed = false;  // a click reaches the rules
};

class Session;

// Ids of the description's nodes beside the controls' own.
inline constexpr int kBoardNode = 100;
inline constexpr int kTableHeadingNode = 101;
inline constexpr int kHelpPartNode = 200;  // + the part's place
inline constexpr int kFieldNode = 1000;    // + zaf::FieldIndex(x, y)

class MainWindow final : public Form, public zaf::Screen, public zaf::HiscoreView, public Announcer {
 public:
  // What the window shows beyond its controls, read-only.
  struct State {
    std::array<FieldView, zaf::kFields> fields{};
    bool boardBuilt = false;  // open() has made the field views
    bool boardVisible = true;
    std::array<bool, 2> timers{};  // by TimerId
    bool soundOn = false;
    bool clockWasOn = false;  // whether the clock ran when the help was opened last
    // The keyboard's cursor on the board: the field it rests on, and whether it is drawn
    // (once a key has moved it, until the mouse moves).
    int cursorX = (zaf::kColumns + 1) / 2, cursorY = (zaf::kRows + 1) / 2;  // the middle
    bool cursorShown = false;
    bool colourSafe = false;  // the far hints' second arrow head

    const FieldView& field(int x, int y) const { return fields[zaf::Board::at(x, y)]; }
    bool boardShown() const { return boardBuilt && boardVisible; }
    bool timerOn(TimerId timer) const { return timers[static_cast<std::size_t>(timer)]; }
  };

  // session: what the board's clicks, the new-game button and the clock go to; it is made
  // after the window, whose constructor only keeps the reference. exit: what the exit button
  // asks for (the program's close). covered: whether a small window is open over this one,
  // which then takes no input, not even a reader's. All outlive the window.
  MainWindow(FrontEnd& frontEnd, ErrorBoxes& errors, Session& session, const Options& options,
             std::function<void()> exit, std::function<bool()> covered);

  // The window is on the screen for the first time: the sound is switched on, the idle board
  // built and the session opened (the table loaded; a first run opens the help).
  void open();
  // A tick of one of the window's timers.
  void tick(TimerId timer);
  // The keyboard's play: the arrows move the board's cursor, Space and Enter reveal the
  // field under it as a click does, F2 and Ctrl+N deal a new game, F1 shows and hides the
  // help, Escape hides it, M switches the sound, Ctrl+Q ends the game as the exit button
  // does.
  void keyPress(Key key) override;
  // The far hints with a second arrow head, or by their colour alone.
  void setColourSafe(bool on);

  // The side panel's read-outs, buttons and table, the board as a grid of fields named by
  // place and content (the keyboard's cursor is its focus), and the help when it is shown.
  AccessNode describe() const override;
  // A button does what its click does; a field is revealed as Space reveals it, the cursor
  // going there first. Nothing acts while a small window is open over this one.
  bool activate(int id) override;
  // A reader's focus went to a field: the keyboard's cursor follows it.
  void focusField(int x, int y);
  // A reader's focus went to node id of the description: on a field, as focusField.
  void focusNode(int id);
  // Announcer: what happened, said by the session.
  void announce(const std::string& text) override { Form::announce(text); }

  const Control& control(MainControl id) const { return Form::control(static_cast<std::size_t>(id)); }
  const State& state() const { return state_; }

 protected:
  void paintItems(Painter& painter, const Rect& area) const override;
  int itemAt(Point p) const override;
  void itemClick(int item) override;
  void pointerMoved() override;

 private:
  Control& at(MainControl id) { return Form::control(static_cast<std::size_t>(id)); }

  // The controls' handlers.
  void exitClick();
  void newGameClick();
  void fieldClick(int x, int y);
  void soundClick();
  void helpClick();
  void gainPopUpMouseMove();
  void gainPopUpTimeout();

  // zaf::Screen: what the rules show.
  void setReadout(zaf::Readout which, std::string_view text) override;
  void setFieldPicture(int x, int y, int index) override;
  void armBoard() override;
  void disarmBoard() override;
  void hideHelp() override;
  void setClock(bool on) override;
  void showGain(int x, int y, std::string_view text) override;
  void playCue(zaf::Cue cue) override;

  // zaf::HiscoreView: the table's rows, and the first run.
  void firstRun() override;
  void showTable(const zaf::THiscoreTable& table) override;

  void setTimer(TimerId timer, bool on);
  void setBoardVisible(bool visible);
  void moveCursor(int dx, int dy);
  void showCursor(bool shown);
  void invalidateField(int x, int y);

  Session& session_;
  std::function<void()> exit_;
  std::function<bool()> covered_;
  State state_;
};

}  // namespace zaf::ui
