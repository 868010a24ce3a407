// The name window's form description, lowest control first.
#include "NameWindow.h"

namespace zaf::ui {
namespace {

constexpr std::uint8_t Id(NameControl c) { return static_cast<std::uint8_t>(c); }

// The prompt is the one text row that names no font; the score and the name box have their own.
constexpr FontDesc kWindowFont{Face::MsSansSerif, 11, false, false, {0, 0, 0}};
constexpr FontDesc kScore{Face::TimesNewRoman, 32, true, false, {0, 64, 0}};
constexpr FontDesc kName{Face::TimesNewRoman, 19, true, false, {0, 0, 0}};

// The prompt and the box share left and width, and the prompt ends at 160 + 13 = 173, just above
// the box at 176. The box's limit is the same kNameLength that the editing rules use.
constexpr ControlDesc kControls[] = {
  // The background
  {.id = Id(NameControl::Background), .name = "Image1", .kind = Kind::Picture, .left = 0, .top = 0, .width = 400, .height = 300,
   .picture = {Art::NameBackground}},
  // The OK button
  {.id = Id(NameControl::Ok), .name = "Image2", .kind = Kind::Picture, .left = 168, .top = 216, .width = 65, .height = 65,
   .picture = {Art::OkButton}, .hand = true},
  // The score
  {.id = Id(NameControl::Score), .name = "Label1", .kind = Kind::Label, .left = 240, .top = 80, .width = 142, .height = 36,
   .font = &kScore, .align = Align::Right, .opaque = true},
  // The prompt
  {.id = Id(NameControl::Prompt), .name = "Label2", .kind = Kind::Label, .left = 16, .top = 160, .width = 369, .height = 13,
   .align = Align::Center, .opaque = true, .text = i18n::N_("Írd be a neved, kincskereső!")},
  // The name box
  {.id = Id(NameControl::NameBox), .name = "Edit1", .kind = Kind::Edit, .left = 16, .top = 176, .width = 369, .height = 28,
   .font = &kName, .maxLength = kNameLength},
};

// NameWindow passes an id to Form::control as a plain number, so a row out of its place could give
// it the wrong control.
static_assert(IdsInOrder(kControls));

}  // namespace

const FormDesc NameWindowDesc{"Form2", i18n::N_("Új rekord!"), 400, 300, {255, 255, 255}, kWindowFont, kControls};

}  // namespace zaf::ui
