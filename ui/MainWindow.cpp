// The main window's handlers, its board view and its side panel.
#include "MainWindow.h"

#include <algorithm>
#include <chrono>

namespace zaf::ui {
namespace {

constexpr int kClockInterval = 1000;
constexpr int kPopUpInterval = 1500;

// The board's hit area: the 506 squares, widened for the last column and the last row by
// the 32-pixel strips their 64 x 64 views reach beyond the board.
constexpr int kBoardLeft = FieldLeft(1), kBoardTop = FieldTop(1);
constexpr int kHitRight = FieldLeft(zaf::kColumns) + 64, kHitBottom = FieldTop(zaf::kRows) + 64;
constexpr Rect kBoardArea{kBoardLeft, kBoardTop, kHitRight - kBoardLeft, kHitBottom - kBoardTop};

}  // namespace

MainWindow::MainWindow(FrontEnd& frontEnd, NameWindow& nameWindow, SummaryWindow& summaryWindow,
                       zaf::FileSystem& files, zaf::Random& random, Options options, std::function<void()> exit)
    : Form(MainWindowDesc, frontEnd),
      panel_(find("Image1")),
      exitButton_(find("Image2")),
      newGameButton_(find("Image3")),
      treasureValue_(find("lblPont")),
      total_(find("lblOssz")),
      bagsLeft_(find("lblZsak")),
      tableNames_{&find("name1"), &find("name2"), &find("name3"), &find("name4"), &find("name5")},
      tableScores_{&find("score1"), &find("score2"), &find("score3"), &find("score4"), &find("score5")},
      soundButton_(find("Image5")),
      lastGain_(find("lblPlus")),
      rulesPicture_(find("Image4")),
      rulesButton_(find("Image6")),
      credit_(find("Label1")),
      gainPopUp_(find("Panel1")),
      options_(options),
      exit_(std::move(exit)),
      random_(random),
      store_("HISCORE.DAT", files),
      display_(*this),
      game_(display_, random_, table_),
      records_(nameWindow, summaryWindow, table_, store_, *this, game_) {
  bind(exitButton_, &MainWindow::exitClick);
  bind(newGameButton_, &MainWindow::newGameClick);
  bind(soundButton_, &MainWindow::soundClick);
  bind(rulesButton_, &MainWindow::rulesClick);
  gainPopUp_.onMouseMove = [this] { gainPopUpMouseMove(); };
}

void MainWindow::open() {
  run([this] {
    // Every run deals different boards.
    random_.Seed(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    soundOn_ = true;
    boardBuilt_ = true;
    invalidate(kBoardArea);
    store_.Hiscore(table_, false, *this);
  });
}

void MainWindow::tick(TimerId timer) {
  run([this, timer] {
    if (timer == TimerId::GameClock) clockTick();
    else gainPopUpTimeout();
  });
}

// ---- the buttons ----

void MainWindow::exitClick() {
  if (exit_) exit_();
}

void MainWindow::newGameClick() {
  frontEnd_.prepareCues();
  game_.newGame();
}

// The sound switch holds back new cues; one that plays goes on to its end.
void MainWindow::soundClick() {
  soundOn_ = !soundOn_;
  setPicture(soundButton_, {Art::Sound, static_cast<std::uint8_t>(soundOn_ ? 1 : 0)});
}

// The rules picture lies over the board: the board and the picture are never shown
// together, and the clock waits while the rules are read.
void MainWindow::rulesClick() {
  if (!rulesPicture_.visible) {
    setVisible(rulesPicture_, true);
    clockWasOn_ = timerOn(TimerId::GameClock);
    setBoardVisible(false);
    setTimer(TimerId::GameClock, false);
  } else {
    setVisible(rulesPicture_, false);
    setBoardVisible(true);
    setTimer(TimerId::GameClock, clockWasOn_);
  }
}

// ---- the board ----

void MainWindow::fieldClick(int x, int y) {
  FieldView& view = fields_[zaf::Board::at(x, y)];
  // Each field answers one click per game.
  if (!view.armed) return;
  view.armed = false;
  if (const auto over = game_.reveal(x, y)) records_.gameOver(*over);
}

void MainWindow::clockTick() { game_.tick(); }

// ---- the gain pop-up ----

// The pop-up's top-left corner lies 18 pixels into the field view and 16 above it; a new
// gain moves it and gives it a full 1.5 s again.
void MainWindow::showGain(int left, int top, std::string_view text) {
  setTimer(TimerId::GainPopUp, false);
  moveTo(gainPopUp_, left + 18, top - 16);
  setText(gainPopUp_, std::string(text));
  setVisible(gainPopUp_, true);
  setTimer(TimerId::GainPopUp, true);
}

void MainWindow::gainPopUpTimeout() {
  setVisible(gainPopUp_, false);
  setTimer(TimerId::GainPopUp, false);
}

// The mouse over the pop-up hides it at once, so that the fields beneath can be clicked;
// its timer runs out on a hidden pop-up.
void MainWindow::gainPopUpMouseMove() { setVisible(gainPopUp_, false); }

// ---- what the rules show ----

void MainWindow::setTimer(TimerId timer, bool on) {
  timers_[static_cast<std::size_t>(timer)] = on;
  if (on) frontEnd_.startTimer(timer, timer == TimerId::GameClock ? kClockInterval : kPopUpInterval);
  else frontEnd_.stopTimer(timer);
}

void MainWindow::setFieldPicture(int x, int y, int index) {
  FieldView& view = fields_[zaf::Board::at(x, y)];
  if (view.picture == index) return;
  view.picture = index;
  invalidateField(x, y);
}

void MainWindow::armBoard() {
  for (FieldView& view : fields_) view.armed = true;
  setBoardVisible(true);
}

void MainWindow::disarmBoard() {
  for (FieldView& view : fields_) view.armed = false;
}

void MainWindow::hideRules() { setVisible(rulesPicture_, false); }

// The sound switch holds back every cue but the record's.
void MainWindow::playCue(zaf::Cue cue) {
  if (soundOn_ || cue == zaf::Cue::Rekord) frontEnd_.playCue(cue);
}

// ---- the table of the five best ----

void MainWindow::firstRun() { rulesClick(); }

void MainWindow::showTable(const zaf::THiscoreTable& table) {
  for (std::size_t i = 0; i < table.size(); ++i) setText(*tableNames_[i], zaf::DisplayName(table[i]));
  for (std::size_t i = 0; i < table.size(); ++i) setText(*tableScores_[i], std::to_string(table[i].Points));
}

// ---- the board view ----

void MainWindow::setBoardVisible(bool visible) {
  if (boardVisible_ == visible) return;
  boardVisible_ = visible;
  invalidate(kBoardArea);
}

void MainWindow::invalidateField(int x, int y) {
  if (boardShown()) invalidate({FieldLeft(x), FieldTop(y), 32, 32});
}

void MainWindow::paintItems(Painter& painter, const Rect& area) const {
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
int MainWindow::itemAt(Point p) const {
  if (!boardShown() || p.x < kBoardLeft || p.y < kBoardTop || p.x >= kHitRight || p.y >= kHitBottom) return -1;
  const int x = std::min(static_cast<int>((p.x - kBoardLeft) / 32) + 1, zaf::kColumns);
  const int y = std::min(static_cast<int>((p.y - kBoardTop) / 32) + 1, zaf::kRows);
  return zaf::FieldIndex(x, y);
}

void MainWindow::itemClick(int item) { fieldClick(item / zaf::kRows + 1, item % zaf::kRows + 1); }

}  // namespace zaf::ui
