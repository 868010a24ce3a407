// The summary window's form description, lowest control first.
#include "uEnd.h"

namespace zaf::ui {
namespace {

// Constant data that lays out the summary window: Form3Desc at the end joins title, client size,
// back colour, default font and the control list, and no code runs here. Controls are tied to the
// form's code by their name strings, and the button names its handler the same way, so renaming
// one means changing both sides. The labels carry no text of their own. Each of them names its own
// font, so kWindowFont goes only to the window's description.
constexpr FontDesc kWindowFont{kSans, 11, false, false, qRgb(0, 0, 0)};
// For the five labels under the pictures; the numbers above them use kCount, one size smaller and
// lighter.
constexpr FontDesc kAmount{kSerif, 16, true, false, qRgb(84, 49, 1)};
constexpr FontDesc kCount{kSerif, 15, true, false, qRgb(155, 90, 2)};

// Each label shares its picture's centre line: 132 + 57 / 2 and 144 + 33 / 2 are both 160.5.
// Columns are 72 pixels apart and the second row lies 96 below the first, so move a picture and
// its two labels together. The kCount labels reach 3 pixels into the pictures (104 + 19 = 123
// against 120), so they must stay after them in the list to lie on top.
constexpr ControlDesc kControls[] = {
  {.name = "Image1", .kind = Kind::Picture, .left = 0, .top = 0, .width = 400, .height = 300,
   .picture = Art::SummaryBackground},
  {.name = "Image2", .kind = Kind::Picture, .left = 144, .top = 120, .width = 33, .height = 33,
   .picture = Art::Tile20},
  {.name = "Image3", .kind = Kind::Picture, .left = 216, .top = 120, .width = 33, .height = 33,
   .picture = Art::Tile33},
  {.name = "Image4", .kind = Kind::Picture, .left = 288, .top = 120, .width = 33, .height = 33,
   .picture = Art::Tile34},
  {.name = "Image5", .kind = Kind::Picture, .left = 144, .top = 216, .width = 33, .height = 33,
   .picture = Art::Tile12},
  {.name = "Image6", .kind = Kind::Picture, .left = 216, .top = 216, .width = 33, .height = 33,
   .picture = Art::ClockFace},
  {.name = "lblCash", .kind = Kind::Label, .left = 132, .top = 160, .width = 57, .height = 19,
   .font = kAmount, .align = Qt::AlignHCenter},
  {.name = "lblMoney", .kind = Kind::Label, .left = 204, .top = 160, .width = 57, .height = 19,
   .font = kAmount, .align = Qt::AlignHCenter},
  {.name = "lblBone", .kind = Kind::Label, .left = 276, .top = 160, .width = 57, .height = 19,
   .font = kAmount, .align = Qt::AlignHCenter},
  {.name = "lblStep", .kind = Kind::Label, .left = 132, .top = 256, .width = 57, .height = 19,
   .font = kAmount, .align = Qt::AlignHCenter},
  {.name = "lblClock", .kind = Kind::Label, .left = 204, .top = 256, .width = 57, .height = 19,
   .font = kAmount, .align = Qt::AlignHCenter},
  {.name = "Image7", .kind = Kind::Picture, .left = 320, .top = 216, .width = 65, .height = 65,
   .picture = Art::OkButton, .hand = true, .onClick = "Image7Click"},
  {.name = "Label1", .kind = Kind::Label, .left = 8, .top = 128, .width = 105, .height = 36,
   .font = {kSerif, 32, true, false, qRgb(0, 64, 0)}, .align = Qt::AlignHCenter},
  {.name = "lblNumZsak", .kind = Kind::Label, .left = 132, .top = 104, .width = 57, .height = 19,
   .font = kCount, .align = Qt::AlignHCenter},
  {.name = "lblNumPenz", .kind = Kind::Label, .left = 204, .top = 104, .width = 57, .height = 19,
   .font = kCount, .align = Qt::AlignHCenter},
  {.name = "lblNumCsonti", .kind = Kind::Label, .left = 276, .top = 104, .width = 57, .height = 19,
   .font = kCount, .align = Qt::AlignHCenter},
  {.name = "lblNumStep", .kind = Kind::Label, .left = 132, .top = 200, .width = 57, .height = 19,
   .font = kCount, .align = Qt::AlignHCenter},
  {.name = "lblNumTime", .kind = Kind::Label, .left = 204, .top = 200, .width = 57, .height = 19,
   .font = kCount, .align = Qt::AlignHCenter},
};

}  // namespace

// The button-face colour lies under the background picture, which is one pixel wider.
const FormDesc Form3Desc{"Form3", "Játék vége", 399, 300, qRgb(240, 240, 240), kWindowFont, kControls};

}  // namespace zaf::ui
