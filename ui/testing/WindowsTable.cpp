// Playing on the windows through the recording front end.
#include "WindowsTable.h"

#include "uMain.h"

namespace zaf::ui {
namespace {

Point CentreOf(const Control& c) { return {c.rect.left + c.rect.width / 2.0, c.rect.top + c.rect.height / 2.0}; }

}  // namespace

void WindowsTable::newGame() { fe_.click(program_.Form1, CentreOf(program_.Form1.Image3)); }

bool WindowsTable::click(int x, int y) {
  const std::size_t errors = fe_.errors.size();
  fe_.click(program_.Form1, {FieldLeft(x) + 16.0, FieldTop(y) + 16.0});
  bool ended = false;
  if (fe_.top() == &program_.Form2) {
    ++records_;
    // The previous name is offered selected: typing replaces it.
    fe_.type(program_.Form2, "Kincs " + std::to_string(records_));
    fe_.click(program_.Form2, CentreOf(program_.Form2.Image2));
    ended = true;
  }
  if (fe_.top() == &program_.Form3) {
    ++summaries_;
    fe_.click(program_.Form3, CentreOf(program_.Form3.Image7));
    ended = true;
  }
  return ended || fe_.errors.size() != errors;
}

void CheckWhatTheBoardShows(const TForm1& form, std::vector<std::string>& violations) {
  const zaf::Board& board = form.game().board();
  const zaf::Totals& t = form.game().totals();
  if (form.lblOssz.text != std::to_string(t.Score)) violations.push_back("lblOssz shows " + form.lblOssz.text);
  for (int x = 1; x <= zaf::kColumns; ++x)
    for (int y = 1; y <= zaf::kRows; ++y) {
      const int want = board.covered(x, y) ? 0 : board.code(x, y);
      if (form.field(x, y).picture != want) {
        violations.push_back("field (" + std::to_string(x) + ", " + std::to_string(y) + ") shows " +
                             std::to_string(form.field(x, y).picture) + ", not " + std::to_string(want));
        return;
      }
    }
}

void WindowsTable::check(std::vector<std::string>& violations) const {
  CheckWhatTheBoardShows(program_.Form1, violations);
  for (const std::string& e : fe_.errors) violations.push_back("error box: " + e);
}

}  // namespace zaf::ui
