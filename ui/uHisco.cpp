// The name window: the score, a prompt and the edit box for the name.
#include "uHisco.h"

#include <QValidator>

#include "Cp1250.h"
#include "uMain.h"

namespace zaf::ui {

TForm2* Form2 = nullptr;

namespace {

// The high-score file stores names in Windows-1250: a character it cannot hold is refused
// at the keyboard rather than lost or changed later.
class Cp1250Validator final : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    const std::u32string chars = input.toStdU32String();
    for (char32_t c : chars)
      if (!zaf::IsCp1250(c)) return Invalid;
    return Acceptable;
  }
};

}  // namespace

TForm2::TForm2(QWidget* parent)
    : Form(Form2Desc, parent, Qt::Dialog | Qt::FramelessWindowHint) {
  Form2 = this;
  bind({{"Image2Click", [this] { Image2Click(); }}});
  edit("Edit1")->setValidator(new Cp1250Validator(edit("Edit1")));
}

TForm2::~TForm2() {
  if (Form2 == this) Form2 = nullptr;
}

void TForm2::ShowModal() { Form::ShowModal(Form1 ? Form1->scale() : 1); }

void TForm2::showEvent(QShowEvent* event) {
  Form::showEvent(event);
  FormShow();
}

void TForm2::FormShow() {
  QLineEdit* edit1 = edit("Edit1");
  edit1->setFocus();
  edit1->selectAll();
  if (Form1) label("Label1")->setText(QString::number(Form1->game().Score));
}

void TForm2::Image2Click() { close(); }

}  // namespace zaf::ui
