// The name window's form description, lowest control first.
#include "uHisco.h"

namespace zaf::ui {
namespace {

// Constant data for the name window: Form2Desc joins the window's own settings with the control
// list. TForm2 looks up Edit1 and Label1 by these names and binds "Image2Click", so the strings
// must match there.
constexpr FontDesc kWindowFont{kSans, 11, false, false, qRgb(0, 0, 0)};

// Label1 takes the score, right-aligned so that its last digit stays at 240 + 142 = 382.
constexpr ControlDesc kControls[] = {
  {.name = "Image1", .kind = Kind::Picture, .left = 0, .top = 0, .width = 400, .height = 300,
   .picture = Art::NameBackground},
  {.name = "Image2", .kind = Kind::Picture, .left = 168, .top = 216, .width = 65, .height = 65,
   .picture = Art::OkButton, .hand = true, .onClick = "Image2Click"},
  {.name = "Label1", .kind = Kind::Label, .left = 240, .top = 80, .width = 142, .height = 36,
   .font = {kSerif, 32, true, false, qRgb(0, 64, 0)}, .align = Qt::AlignRight, .opaque = true},
  {.name = "Label2", .kind = Kind::Label, .left = 16, .top = 160, .width = 369, .height = 13,
   .font = kWindowFont, .align = Qt::AlignHCenter, .opaque = true,
   .text = "Írd be a neved, kincskereső!"},
  {.name = "Edit1", .kind = Kind::Edit, .left = 16, .top = 176, .width = 369, .height = 28,
   .font = {kSerif, 19, true, false, qRgb(0, 0, 0)}, .maxLength = 20},
};

}  // namespace

// The client size equals Image1's, so the picture spans the whole window.
const FormDesc Form2Desc{"Form2", "Új rekord!", 400, 300, qRgb(255, 255, 255), kWindowFont, kControls};

}  // namespace zaf::ui
