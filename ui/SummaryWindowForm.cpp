// The summary window's form description, lowest control first.
#include "SummaryWindow.h"

namespace zaf::ui {
namespace {

// Lays out the summary window as constant data: the fonts, a table of controls and the form
// description that joins them, which SummaryWindow's constructor hands to Form. SummaryWindow
// finds a control by casting its SummaryControl value to an index, so the table must list the
// controls in exactly the enum's order. A control added, removed or moved in one has to change
// likewise in the other. The labels get no text here, as show() fills them each time.
constexpr std::uint8_t Id(SummaryControl c) { return static_cast<std::uint8_t>(c); }

// The form's own font; each label in the table names one of the three below instead.
constexpr FontDesc kWindowFont{Face::MsSansSerif, 11, false, false, {0, 0, 0}};
// The table keeps the addresses of this font and the next two, not copies, so they must live as
// long as the table does; at namespace scope they do.
constexpr FontDesc kAmount{Face::TimesNewRoman, 16, true, false, {84, 49, 1}};
constexpr FontDesc kCount{Face::TimesNewRoman, 15, true, false, {155, 90, 2}};
constexpr FontDesc kScore{Face::TimesNewRoman, 32, true, false, {0, 64, 0}};

constexpr ControlDesc kControls[] = {
  {.id = Id(SummaryControl::Background), .name = "Image1", .kind = Kind::Picture, .left = 0, .top = 0, .width = 400, .height = 300,
   .picture = {Art::SummaryBackground}},
  {.id = Id(SummaryControl::TreasureIcon), .name = "Image2", .kind = Kind::Picture, .left = 144, .top = 120, .width = 33, .height = 33,
   .picture = {Art::Tile, 20}},
  {.id = Id(SummaryControl::MoneyIcon), .name = "Image3", .kind = Kind::Picture, .left = 216, .top = 120, .width = 33, .height = 33,
   .picture = {Art::Tile, 33}},
  {.id = Id(SummaryControl::BoneIcon), .name = "Image4", .kind = Kind::Picture, .left = 288, .top = 120, .width = 33, .height = 33,
   .picture = {Art::Tile, 34}},
  {.id = Id(SummaryControl::StepIcon), .name = "Image5", .kind = Kind::Picture, .left = 144, .top = 216, .width = 33, .height = 33,
   .picture = {Art::Tile, 12}},
  {.id = Id(SummaryControl::ClockIcon), .name = "Image6", .kind = Kind::Picture, .left = 216, .top = 216, .width = 33, .height = 33,
   .picture = {Art::ClockFace}},
  {.id = Id(SummaryControl::TreasureSum), .name = "lblCash", .kind = Kind::Label, .left = 132, .top = 160, .width = 57, .height = 19,
   .font = &kAmount, .align = Align::Center},
  {.id = Id(SummaryControl::MoneySum), .name = "lblMoney", .kind = Kind::Label, .left = 204, .top = 160, .width = 57, .height = 19,
   .font = &kAmount, .align = Align::Center},
  {.id = Id(SummaryControl::BoneSum), .name = "lblBone", .kind = Kind::Label, .left = 276, .top = 160, .width = 57, .height = 19,
   .font = &kAmount, .align = Align::Center},
  {.id = Id(SummaryControl::StepSum), .name = "lblStep", .kind = Kind::Label, .left = 132, .top = 256, .width = 57, .height = 19,
   .font = &kAmount, .align = Align::Center},
  {.id = Id(SummaryControl::ClockSum), .name = "lblClock", .kind = Kind::Label, .left = 204, .top = 256, .width = 57, .height = 19,
   .font = &kAmount, .align = Align::Center},
  {.id = Id(SummaryControl::Ok), .name = "Image7", .kind = Kind::Picture, .left = 320, .top = 216, .width = 65, .height = 65,
   .picture = {Art::OkButton}, .hand = true},
  {.id = Id(SummaryControl::Score), .name = "Label1", .kind = Kind::Label, .left = 8, .top = 128, .width = 105, .height = 36,
   .font = &kScore, .align = Align::Center},
  {.id = Id(SummaryControl::TreasureCount), .name = "lblNumZsak", .kind = Kind::Label, .left = 132, .top = 104, .width = 57, .height = 19,
   .font = &kCount, .align = Align::Center},
  {.id = Id(SummaryControl::MoneyCount), .name = "lblNumPenz", .kind = Kind::Label, .left = 204, .top = 104, .width = 57, .height = 19,
   .font = &kCount, .align = Align::Center},
  {.id = Id(SummaryControl::BoneCount), .name = "lblNumCsonti", .kind = Kind::Label, .left = 276, .top = 104, .width = 57, .height = 19,
   .font = &kCount, .align = Align::Center},
  {.id = Id(SummaryControl::StepCount), .name = "lblNumStep", .kind = Kind::Label, .left = 132, .top = 200, .width = 57, .height = 19,
   .font = &kCount, .align = Align::Center},
  {.id = Id(SummaryControl::ClockCount), .name = "lblNumTime", .kind = Kind::Label, .left = 204, .top = 200, .width = 57, .height = 19,
   .font = &kCount, .align = Align::Center},
};

}  // namespace

// The button-face colour lies under the background picture, which is one pixel wider.
const FormDesc SummaryWindowDesc{"Form3", i18n::N_("Játék vége"), 399, 300, {240, 240, 240}, kWindowFont, kControls};

}  // namespace zaf::ui
