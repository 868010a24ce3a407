// The main window's handlers, its board view and its side panel.
#include "MainWindow.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "Catalogue.h"
#include "Session.h"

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

MainWindow::MainWindow(FrontEnd& frontEnd, ErrorBoxes& errors, Session& session, const Options& options,
                       std::function<void()> exit, std::function<bool()> covered)
    : Form(MainWindowDesc, frontEnd, errors), session_(session), exit_(std::move(exit)), covered_(std::move(covered)) {
  state_.colourSafe = options.colourSafe;
  bind(at(MainControl::Exit), &MainWindow::exitClick);
  bind(at(MainControl::NewGame), &MainWindow::newGameClick);
  bind(at(MainControl::Sound), &MainWindow::soundClick);
  bind(at(MainControl::HelpButton), &MainWindow::helpClick);
  at(MainControl::GainPopUp).onMouseMove = [this] { gainPopUpMouseMove(); };
}

void MainWindow::open() {
  run([this] {
    state_.soundOn = true;
    state_.boardBuilt = true;
    invalidate(kBoardArea);
    session_.open();
  });
}

void MainWindow::tick(TimerId timer) {
  run([this, timer] {
    if (timer == TimerId::GameClock) session_.tick();
    else gainPopUpTimeout();
  });
}

void MainWindow::setColourSafe(bool on) {
  if (state_.colourSafe == on) return;
  state_.colourSafe = on;
  if (state_.boardShown()) invalidate(kBoardArea);
}

// ---- the buttons ----

void MainWindow::exitClick() {
  if (exit_) exit_();
}

void MainWindow::newGameClick() {
  frontEnd_.prepareCues();
  session_.newGame();
}

// The sound switch holds back new cues; one that plays goes on to its end.
void MainWindow::soundClick() {
  state_.soundOn = !state_.soundOn;
  setPicture(at(MainControl::Sound), {Art::Sound, static_cast<std::uint8_t>(state_.soundOn ? 1 : 0)});
}

// The help picture lies over the board: the board and the picture are never shown
// together, and the clock waits while the help is read.
void MainWindow::helpClick() {
  Control& help = at(MainControl::Help);
  if (!help.visible) {
    setVisible(help, true);
    state_.clockWasOn = state_.timerOn(TimerId::GameClock);
    setBoardVisible(false);
    setTimer(TimerId::GameClock, false);
  } else {
    setVisible(help, false);
    setBoardVisible(true);
    setTimer(TimerId::GameClock, state_.clockWasOn);
  }
}

// ---- the board ----

void MainWindow::fieldClick(int x, int y) {
  FieldView& view = state_.fields[zaf::Board::at(x, y)];
  // Each field answers one click per game.
  if (!view.armed) return;
  view.armed = false;
  session_.reveal(x, y);
}

// ---- the gain pop-up ----

void MainWindow::gainPopUpTimeout() {
  setVisible(at(MainControl::GainPopUp), false);
  setTimer(TimerId::GainPopUp, false);
}

// The mouse over the pop-up hides it at once, so that the fields beneath can be clicked;
// its timer runs out on a hidden pop-up.
void MainWindow::gainPopUpMouseMove() { setVisible(at(MainControl::GainPopUp), false); }

// ---- what the rules show ----

void MainWindow::setReadout(zaf::Readout which, std::string_view text) {
  const MainControl label = which == zaf::Readout::TreasureValue ? MainControl::TreasureValue
                            : which == zaf::Readout::Score       ? MainControl::Total
                            : which == zaf::Readout::BagsLeft    ? MainControl::BagsLeft
                                                                 : MainControl::LastGain;
  setText(at(label), std::string(text));
}

void MainWindow::setClock(bool on) { setTimer(TimerId::GameClock, on); }

void MainWindow::setTimer(TimerId timer, bool on) {
  state_.timers[static_cast<std::size_t>(timer)] = on;
  if (on) frontEnd_.startTimer(timer, timer == TimerId::GameClock ? kClockInterval : kPopUpInterval);
  else frontEnd_.stopTimer(timer);
}

void MainWindow::setFieldPicture(int x, int y, int index) {
  FieldView& view = state_.fields[zaf::Board::at(x, y)];
  if (view.picture == index) return;
  view.picture = index;
  invalidateField(x, y);
}

void MainWindow::armBoard() {
  for (FieldView& view : state_.fields) view.armed = true;
  setBoardVisible(true);
}

void MainWindow::disarmBoard() {
  for (FieldView& view : state_.fields) view.armed = false;
}

void MainWindow::hideHelp() { setVisible(at(MainControl::Help), false); }

// The pop-up's top-left corner lies 18 pixels into the field's view and 16 above it; a new
// gain moves it and gives it a full 1.5 s again.
void MainWindow::showGain(int x, int y, std::string_view text) {
  Control& popUp = at(MainControl::GainPopUp);
  setTimer(TimerId::GainPopUp, false);
  moveTo(popUp, FieldLeft(x) + 18, FieldTop(y) - 16);
  setText(popUp, std::string(text));
  setVisible(popUp, true);
  setTimer(TimerId::GainPopUp, true);
}

// The sound switch holds back every cue but the record's.
void MainWindow::playCue(zaf::Cue cue) {
  if (state_.soundOn || cue == zaf::Cue::Rekord) frontEnd_.playCue(cue);
}

// ---- the table of the five best ----

void MainWindow::firstRun() { helpClick(); }

void MainWindow::showTable(const zaf::THiscoreTable& table) {
  for (std::size_t i = 0; i < table.size(); ++i) setText(at(TableName(i)), zaf::DisplayName(table[i]));
  for (std::size_t i = 0; i < table.size(); ++i) setText(at(TableScore(i)), std::to_string(table[i].Points));
}

// ---- the board view ----

void MainWindow::setBoardVisible(bool visible) {
  if (state_.boardVisible == visible) return;
  state_.boardVisible = visible;
  invalidate(kBoardArea);
}

void MainWindow::invalidateField(int x, int y) {
  if (state_.boardShown()) invalidate(FieldShown(x, y));
}

void MainWindow::paintItems(Painter& painter, const Rect& area) const {
  if (!state_.boardShown()) return;
  for (int x = 1; x <= zaf::kColumns; ++x) {
    if (FieldLeft(x) >= area.right() || FieldLeft(x) + 32 <= area.left) continue;
    for (int y = 1; y <= zaf::kRows; ++y) {
      const Rect square = FieldShown(x, y);
      if (!square.intersects(area)) continue;
      const int picture = state_.field(x, y).picture;
      const bool safe = state_.colourSafe && zaf::IsFarHint(static_cast<std::uint8_t>(picture));
      painter.drawPicture({safe ? Art::SafeTile : Art::Tile, static_cast<std::uint8_t>(picture)}, square, false);
    }
  }
  if (state_.cursorShown) {
    // Two rings, dark outside and bright inside, so that the cursor stands out on every
    // tile, the white idle ones as the dark stones, and to eyes that tell no red from green.
    const Rect square = FieldShown(state_.cursorX, state_.cursorY);
    if (!square.intersects(area)) return;
    const auto ring = [&](int inset, int width, Rgb colour) {
      const int l = square.left + inset, t = square.top + inset, size = 32 - 2 * inset;
      painter.fillRect({l, t, size, width}, colour);
      painter.fillRect({l, t + size - width, size, width}, colour);
      painter.fillRect({l, t, width, size}, colour);
      painter.fillRect({l + size - width, t, width, size}, colour);
    };
    ring(0, 2, {0, 0, 0});
    ring(2, 2, {255, 214, 0});
  }
}

// Later field views lie above earlier ones, so a point of the board belongs to the field
// whose square holds it. A field takes every press that lands on it, armed or not: a click
// on a field that was already played is lost rather than passed on.
int MainWindow::itemAt(Point p) const {
  if (!state_.boardShown() || p.x < kBoardLeft || p.y < kBoardTop || p.x >= kHitRight || p.y >= kHitBottom) return -1;
  const int x = std::min(static_cast<int>((p.x - kBoardLeft) / 32) + 1, zaf::kColumns);
  const int y = std::min(static_cast<int>((p.y - kBoardTop) / 32) + 1, zaf::kRows);
  return zaf::FieldIndex(x, y);
}

void MainWindow::itemClick(int item) { fieldClick(item / zaf::kRows + 1, item % zaf::kRows + 1); }

// ---- the keyboard ----

void MainWindow::keyPress(Key key) {
  run([this, key] {
    switch (key) {
      case Key::Left: moveCursor(-1, 0); break;
      case Key::Right: moveCursor(1, 0); break;
      case Key::Up: moveCursor(0, -1); break;
      case Key::Down: moveCursor(0, 1); break;
      case Key::Space:
      case Key::Enter:
        // A hidden board takes no click, and no key either.
        if (!state_.boardShown()) break;
        showCursor(true);
        fieldClick(state_.cursorX, state_.cursorY);
        break;
      case Key::F2:
      case Key::CtrlN: newGameClick(); break;
      case Key::F1: helpClick(); break;
      case Key::Escape:
        if (at(MainControl::Help).visible) helpClick();
        break;
      case Key::M: soundClick(); break;
      case Key::CtrlQ: exitClick(); break;
      default: break;
    }
  });
}

// The cursor stops at the board's edges; it may rest on any field.
void MainWindow::moveCursor(int dx, int dy) {
  const int x = std::clamp(state_.cursorX + dx, 1, zaf::kColumns), y = std::clamp(state_.cursorY + dy, 1, zaf::kRows);
  if (state_.cursorShown && (x != state_.cursorX || y != state_.cursorY)) invalidateField(state_.cursorX, state_.cursorY);
  state_.cursorX = x;
  state_.cursorY = y;
  showCursor(true);
  invalidateField(state_.cursorX, state_.cursorY);
}

void MainWindow::showCursor(bool shown) {
  if (state_.cursorShown == shown) return;
  state_.cursorShown = shown;
  invalidateField(state_.cursorX, state_.cursorY);
}

// A player who takes the mouse is shown no keyboard cursor.
void MainWindow::pointerMoved() { showCursor(false); }

}  // namespace zaf::ui

namespace zaf::ui {

// ---- what the window means to a reader ----

AccessNode MainWindow::describe() const {
  AccessNode window = Form::describe();
  auto& out = window.children;
  const auto id = [](MainControl c) { return static_cast<int>(c); };
  const auto text = [&](MainControl c, std::string name) {
    out.push_back(MakeNode(id(c), Role::Text, std::move(name), control(c).rect));
  };
  const auto readout = [&](MainControl c, const char* heading) {
    text(c, std::string(i18n::tr(heading)) + " " + control(c).text);
  };
  readout(MainControl::TreasureValue, i18n::N_("Aktuális kincs:"));
  readout(MainControl::Total, i18n::N_("Összes vagyon:"));
  if (!control(MainControl::BagsLeft).text.empty())
    text(MainControl::BagsLeft, i18n::Format(i18n::tr(i18n::N_("Hátralévő zsákok: %s")), {control(MainControl::BagsLeft).text}));
  if (!control(MainControl::LastGain).text.empty())
    text(MainControl::LastGain, i18n::Format(i18n::tr(i18n::N_("Utolsó nyeremény: %s")), {control(MainControl::LastGain).text}));

  out.push_back(MakeNode(kTableHeadingNode, Role::Heading, i18n::tr(i18n::N_("A legügyesebbek:")), {40, 500, 200, 20}));
  for (std::size_t i = 0; i < zaf::kHiscoreEntries; ++i) {
    const Control& name = control(TableName(i));
    const Control& score = control(TableScore(i));
    text(TableName(i), i18n::Format(i18n::tr(i18n::N_("%s. %s: %s pont")), {std::to_string(i + 1), name.text, score.text}));
  }

  const auto button = [&](MainControl c, Role role, bool checked) {
    AccessNode n = MakeNode(id(c), role, i18n::tr(control(c).desc->tooltip), control(c).rect);
    n.checked = checked;
    n.activatable = true;
    out.push_back(std::move(n));
  };
  button(MainControl::NewGame, Role::Button, false);
  button(MainControl::HelpButton, Role::Toggle, control(MainControl::Help).visible);
  button(MainControl::Sound, Role::Toggle, state_.soundOn);
  button(MainControl::Exit, Role::Button, false);

  if (state_.boardShown()) {
    AccessNode board = MakeNode(kBoardNode, Role::Grid, i18n::tr(i18n::N_("A sziget")), kBoardArea);
    board.rows = zaf::kRows;
    board.columns = zaf::kColumns;
    board.children.reserve(zaf::kFields);
    for (int y = 1; y <= zaf::kRows; ++y)
      for (int x = 1; x <= zaf::kColumns; ++x) {
        const FieldView& view = state_.field(x, y);
        AccessNode cell = MakeNode(kFieldNode + zaf::FieldIndex(x, y), Role::Cell,
                               FieldPlace(x, y) + ", " + FieldContent(view.picture), FieldShown(x, y));
        cell.row = y;
        cell.column = x;
        cell.activatable = view.armed && view.picture == 0;
        cell.focused = x == state_.cursorX && y == state_.cursorY;
        board.children.push_back(std::move(cell));
      }
    out.push_back(std::move(board));
  }
  if (control(MainControl::Help).visible) {
    AccessNode help = MakeNode(id(MainControl::Help), Role::Document, i18n::tr(i18n::N_("Játékszabály")),
                           control(MainControl::Help).rect);
    int n = 0;
    for (HelpPart& part : HelpText())
      help.children.push_back(MakeNode(kHelpPartNode + n++, part.heading ? Role::Heading : Role::Text, std::move(part.text),
                                   control(MainControl::Help).rect));
    out.push_back(std::move(help));
  }
  text(MainControl::Credit, control(MainControl::Credit).text);
  return window;
}

namespace {

// The field a node of the description stands for, if it is one.
std::optional<std::pair<int, int>> FieldOfNode(int id) {
  if (id < kFieldNode || id >= kFieldNode + zaf::kFields) return std::nullopt;
  const int item = id - kFieldNode;
  return std::pair{item / zaf::kRows + 1, item % zaf::kRows + 1};
}

}  // namespace

bool MainWindow::activate(int id) {
  if (covered_ && covered_()) return false;
  if (const auto field = FieldOfNode(id)) {
    const int x = field->first, y = field->second;
    if (!state_.boardShown()) return false;
    run([this, x, y] {
      focusField(x, y);
      showCursor(true);
      fieldClick(x, y);
    });
    return true;
  }
  for (MainControl c : {MainControl::NewGame, MainControl::HelpButton, MainControl::Sound, MainControl::Exit}) {
    if (id != static_cast<int>(c)) continue;
    const auto handler = control(c).onClick;
    run(handler);
    return true;
  }
  return false;
}

void MainWindow::focusNode(int id) {
  if (const auto field = FieldOfNode(id)) focusField(field->first, field->second);
}

void MainWindow::focusField(int x, int y) {
  if (covered_ && covered_()) return;
  if (x == state_.cursorX && y == state_.cursorY) return;
  moveCursor(x - state_.cursorX, y - state_.cursorY);
}

}  // namespace zaf::ui
