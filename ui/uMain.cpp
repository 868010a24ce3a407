// The main window's handlers, its board view and the record flow at the end of a game.
#include "uMain.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "Cp1250.h"
#include "uEnd.h"
#include "uHisco.h"

namespace zaf::ui {
namespace {

constexpr int kTimer1Interval = 1000;  // the game clock
constexpr int kTimer2Interval = 1500;  // the gain pop-up

// The board's hit area: the 506 squares, widened for the last column and the last row by
// the 32-pixel strips their 64 x 64 views reach beyond the board.
constexpr int kBoardLeft = FieldLeft(1), kBoardTop = FieldTop(1);
constexpr int kHitRight = FieldLeft(zaf::kColumns) + 64, kHitBottom = FieldTop(zaf::kRows) + 64;

}  // namespace

TForm1::TForm1(FrontEnd& frontEnd, TForm2& form2, TForm3& form3, zaf::desktop::Display& display,
               zaf::FileSystem& files, Options options)
    : Form(Form1Desc, frontEnd),
      Image1(find("Image1")),
      Image2(find("Image2")),
      Image3(find("Image3")),
      lblPont(find("lblPont")),
      lblOssz(find("lblOssz")),
      lblZsak(find("lblZsak")),
      name{&find("name1"), &find("name2"), &find("name3"), &find("name4"), &find("name5")},
      score{&find("score1"), &find("score2"), &find("score3"), &find("score4"), &find("score5")},
      Image5(find("Image5")),
      lblPlus(find("lblPlus")),
      Image4(find("Image4")),
      Image6(find("Image6")),
      Label1(find("Label1")),
      Panel1(find("Panel1")),
      form2_(form2),
      form3_(form3),
      display_(display),
      options_(options),
      game_(*this, random_, table_),
      store_("HISCORE.DAT", files) {
  bind(Image2, &TForm1::Button1Click);
  bind(Image3, &TForm1::Button2Click);
  bind(Image5, &TForm1::Image5Click);
  bind(Image6, &TForm1::Image6Click);
  Panel1.onMouseMove = [this] { Panel1MouseMove(); };
  FormCreate();
}

// ---- start-up and close ----

void TForm1::FormCreate() {
  // In a window of its own the game leaves the player's display and desktop alone.
  if (options_.windowed) return;
  try {
    display_.SaveDesktopIcons();
  } catch (const std::exception& e) {
    // The rest of the set-up is skipped: the window keeps its design size and the display
    // mode is left alone.
    frontEnd_.showError(ErrorText(e.what()));
    return;
  }
  iconsSaved_ = true;
  fillsScreen_ = true;
  run([this] {
    const zaf::desktop::Mode mode = display_.RecordMode();
    OrigWidth = mode.OrigWidth;
    OrigHeight = mode.OrigHeight;
    OrigRefresh = mode.OrigRefresh;
    modeRecorded_ = true;
    display_.SetDisplayMode(1024, 768, 70);
  });
}

void TForm1::FormShow() {
  run([this] {
    random_.Seed(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    soundOn_ = true;
    boardBuilt_ = true;
    invalidate({kBoardLeft, kBoardTop, kHitRight - kBoardLeft, kHitBottom - kBoardTop});
    Hiscore(false);
  });
}

// Puts back only what this run changed: after a failed icon save nothing was switched,
// and the registry holds an older run's positions.
void TForm1::FormClose() {
  if (modeRecorded_) run([this] { display_.SetDisplayMode(OrigWidth, OrigHeight, OrigRefresh); });
  // A failed icon restore is reported, and the program ends all the same: the player asked
  // to leave, and the display mode is already back.
  if (iconsSaved_) run([this] { display_.RestoreDesktopIcons(); });
}

void TForm1::Button1Click() { frontEnd_.closeMain(); }

// ---- the game ----

void TForm1::Button2Click() {
  frontEnd_.prepareCues();
  game_.newGame();
}

void TForm1::FieldClick(int x, int y) {
  FieldView& view = FieldImage[zaf::Board::at(x, y)];
  // Each field view answers one click per game.
  if (!view.armed) return;
  view.armed = false;
  if (const auto over = game_.reveal(x, y)) endOfGame(*over);
}

// The board is locked and the clock off by now, so nothing reaches the rules while the
// small windows are open; each goes on from where its window closes.
void TForm1::endOfGame(const zaf::GameOver& over) {
  if (over.rank == 0) {
    form3_.ShowModal(game_.totals());
    return;
  }
  form2_.ShowModal(over.score, [this, over] { recordEntered(over); });
}

void TForm1::recordEntered(const zaf::GameOver& over) {
  const auto bytes = zaf::Utf8ToCp1250(form2_.name());
  // The name window only takes characters that the file can hold.
  if (!bytes) throw std::invalid_argument("A név olyan betűt tartalmaz, amelyet a ranglista nem tud tárolni");
  // In memory first, as the table had it: should the save fail, the record stays there and
  // waits for the next one.
  zaf::InsertRecord(table_, over.rank, *bytes, over.score);
  // The save merges with the file as it is now, so that a record another copy of the game
  // saved meanwhile is kept; what the side panel then shows is the file's table.
  store_.SaveRecord(table_, *bytes, over.score, *this);
  form3_.ShowModal(game_.totals());
}

void TForm1::timer(TimerId which) {
  run([this, which] {
    if (which == TimerId::Timer1) Timer1Timer();
    else Timer2Timer();
  });
}

void TForm1::Timer1Timer() { game_.tick(); }

void TForm1::Timer2Timer() {
  setVisible(Panel1, false);
  setTimer(TimerId::Timer2, false);
}

void TForm1::setTimer(TimerId which, bool on) {
  timers_[static_cast<std::size_t>(which)] = on;
  if (on) frontEnd_.startTimer(which, which == TimerId::Timer1 ? kTimer1Interval : kTimer2Interval);
  else frontEnd_.stopTimer(which);
}

// ---- the side panel ----

void TForm1::Image5Click() {
  soundOn_ = !soundOn_;
  setPicture(Image5, {Art::Sound, static_cast<std::uint8_t>(soundOn_ ? 1 : 0)});
}

void TForm1::Image6Click() {
  if (!Image4.visible) {
    setVisible(Image4, true);
    clockWasOn_ = timerOn(TimerId::Timer1);
    setBoardVisible(false);
    setTimer(TimerId::Timer1, false);
  } else {
    setVisible(Image4, false);
    setBoardVisible(true);
    setTimer(TimerId::Timer1, clockWasOn_);
  }
}

void TForm1::Panel1MouseMove() { setVisible(Panel1, false); }

void TForm1::ShowPanel(int left, int top, std::string_view text) {
  setTimer(TimerId::Timer2, false);
  moveTo(Panel1, left + 18, top - 16);
  setText(Panel1, std::string(text));
  setVisible(Panel1, true);
  setTimer(TimerId::Timer2, true);
}

void TForm1::Hiscore(bool) { store_.load(table_, *this); }

void TForm1::firstRun() { Image6Click(); }

void TForm1::showTable(const zaf::THiscoreTable& table) {
  for (std::size_t i = 0; i < table.size(); ++i) setText(*name[i], zaf::DisplayName(table[i]));
  for (std::size_t i = 0; i < table.size(); ++i) setText(*score[i], std::to_string(table[i].Points));
}

// ---- what the rules show ----

void TForm1::setReadout(zaf::Readout which, std::string_view text) {
  Control* label = nullptr;
  switch (which) {
    case zaf::Readout::TreasureValue: label = &lblPont; break;
    case zaf::Readout::Score: label = &lblOssz; break;
    case zaf::Readout::BagsLeft: label = &lblZsak; break;
    case zaf::Readout::Gain: label = &lblPlus; break;
  }
  setText(*label, std::string(text));
}

void TForm1::setFieldPicture(int x, int y, int index) {
  FieldView& view = FieldImage[zaf::Board::at(x, y)];
  if (view.picture == index) return;
  view.picture = index;
  invalidateField(x, y);
}

void TForm1::armBoard() {
  for (FieldView& view : FieldImage) view.armed = true;
  setBoardVisible(true);
}

void TForm1::disarmBoard() {
  for (FieldView& view : FieldImage) view.armed = false;
}

void TForm1::hideRules() { setVisible(Image4, false); }

void TForm1::setClock(bool on) { setTimer(TimerId::Timer1, on); }

void TForm1::showGain(int x, int y, std::string_view text) { ShowPanel(FieldLeft(x), FieldTop(y), text); }

// The sound switch holds back every cue but the record's.
void TForm1::playCue(zaf::Cue cue) {
  if (soundOn_ || cue == zaf::Cue::Rekord) frontEnd_.playCue(cue);
}

// ---- the board view ----

void TForm1::setBoardVisible(bool visible) {
  if (boardVisible_ == visible) return;
  boardVisible_ = visible;
  invalidate({kBoardLeft, kBoardTop, kHitRight - kBoardLeft, kHitBottom - kBoardTop});
}

void TForm1::invalidateField(int x, int y) {
  if (boardShown()) invalidate({FieldLeft(x), FieldTop(y), 32, 32});
}

void TForm1::paintItems(Painter& painter, const Rect& area) const {
  if (!boardShown()) return;
  for (int x = 1; x <= zaf::kColumns; ++x) {
    if (FieldLeft(x) >= area.right() || FieldLeft(x) + 32 <= area.left) continue;
    for (int y = 1; y <= zaf::kRows; ++y) {
      const Rect square{FieldLeft(x), FieldTop(y), 32, 32};
      if (!square.intersects(area)) continue;
      painter.drawPicture({Art::Tile, static_cast<std::uint8_t>(field(x, y).picture)}, square, false);
    }
  }
}

// Later field views lie above earlier ones, so a point of the board belongs to the field
// whose square holds it. A field takes every press that lands on it, armed or not: a click
// on a field that was already played is lost rather than passed on.
int TForm1::itemAt(Point p) const {
  if (!boardShown() || p.x < kBoardLeft || p.y < kBoardTop || p.x >= kHitRight || p.y >= kHitBottom) return -1;
  const int x = std::min(static_cast<int>((p.x - kBoardLeft) / 32) + 1, zaf::kColumns);
  const int y = std::min(static_cast<int>((p.y - kBoardTop) / 32) + 1, zaf::kRows);
  return zaf::FieldIndex(x, y);
}

void TForm1::itemClick(int item) { FieldClick(item / zaf::kRows + 1, item % zaf::kRows + 1); }

}  // namespace zaf::ui
