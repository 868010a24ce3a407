// Playing on the windows through the recording front end.
#include "WindowsTable.h"


namespace zaf::ui {
namespace {

// Plays the game by clicking on the recorded windows and compares what they show with the game's
// own state. A click presses inside a field, then looks at top() and answers the name window and
// after it the summary, so neither is left waiting for the next move. The comparison takes only a
// Program, so it serves other tables too.
Point CentreOf(const Control& c) { return {c.rect.left + c.rect.width / 2.0, c.rect.top + c.rect.height / 2.0}; }

}  // namespace

void WindowsTable::newGame() { fe_.click(program_.main(), CentreOf(program_.main().control(MainControl::NewGame))); }

bool WindowsTable::click(int x, int y) {
  const std::size_t errors = fe_.errors.size();
  fe_.click(program_.main(), {FieldLeft(x) + 16.0, FieldTop(y) + 16.0});
  bool ended = false;
  if (fe_.top() == &program_.name()) {
    ++records_;
    // The previous name is offered selected: typing replaces it.
    fe_.type(program_.name(), "Kincs " + std::to_string(records_));
    fe_.click(program_.name(), CentreOf(program_.name().control(NameControl::Ok)));
    ended = true;
  }
  // Asked afresh, since confirming the name may bring up the summary; one click can answer both.
  if (fe_.top() == &program_.summary()) {
    ++summaries_;
    fe_.click(program_.summary(), CentreOf(program_.summary().control(SummaryControl::Ok)));
    ended = true;
  }
  // Error boxes close themselves at once, so only the longer list shows that one came up.
  return ended || fe_.errors.size() != errors;
}

void CheckWhatTheBoardShows(const Program& program, std::vector<std::string>& violations) {
  const MainWindow& form = program.main();
  const zaf::Board& board = program.session().game().board();
  const zaf::Totals& t = program.session().game().totals();
  if (form.control(MainControl::Total).text != std::to_string(t.Score)) violations.push_back("the total shows " + form.control(MainControl::Total).text);
  for (int x = 1; x <= zaf::kColumns; ++x)
    for (int y = 1; y <= zaf::kRows; ++y) {
      const int want = board.covered(x, y) ? 0 : board.code(x, y);
      if (form.state().field(x, y).picture != want) {
        violations.push_back("field (" + std::to_string(x) + ", " + std::to_string(y) + ") shows " +
                             std::to_string(form.state().field(x, y).picture) + ", not " + std::to_string(want));
        // Stops at the first wrong field, so a stale board adds one line, not hundreds.
        return;
      }
    }
}

void WindowsTable::check(std::vector<std::string>& violations) const {
  CheckWhatTheBoardShows(program_, violations);
  for (const std::string& e : fe_.errors) violations.push_back("error box: " + e);
}

}  // namespace zaf::ui
