// The name window TForm2: asks a new record holder's name.
#pragma once

#include "Form.h"

namespace zaf::ui {

extern const FormDesc Form2Desc;

class TForm2 final : public Form {
 public:
  explicit TForm2(QWidget* parent);
  ~TForm2() override;

  // Modal; Edit1 then holds the name, which it keeps for the next record of the run.
  void ShowModal();

  void FormShow();
  void Image2Click();

 protected:
  void showEvent(QShowEvent* event) override;
};

extern TForm2* Form2;

}  // namespace zaf::ui
