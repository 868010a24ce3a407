// The summary window TForm3: what the game that just ended amounted to.
#pragma once

#include "Form.h"

namespace zaf::ui {

extern const FormDesc Form3Desc;

class TForm3 final : public Form {
 public:
  explicit TForm3(QWidget* parent);
  ~TForm3() override;

  void ShowModal();

  void FormActivate();
  void Image7Click();

 protected:
  void showEvent(QShowEvent* event) override;
};

extern TForm3* Form3;

}  // namespace zaf::ui
