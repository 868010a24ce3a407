// The name window TForm2: asks a new record holder's name.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "Form.h"
#include "FrontEnd.h"

namespace zaf::ui {

extern const FormDesc Form2Desc;

class TForm2 final : public Form {
 public:
  explicit TForm2(FrontEnd& frontEnd);

  // Shows the score and asks the name, modally; then runs when the window has closed,
  // however that happened.
  void ShowModal(std::int32_t score, std::function<void()> then);
  // What the edit box holds (UTF-8). It keeps it for the next record of the run.
  std::string name() const;

  void FormShow();
  void Image2Click();
  // Enter and Escape close the window as its OK button does: the name is kept either way.
  void keyPress(Key key) override;

  Control& Image2;  // OK
  Control& Label1;  // the score
  Control& Edit1;   // the name

 private:
  std::int32_t score_ = 0;
};

}  // namespace zaf::ui
