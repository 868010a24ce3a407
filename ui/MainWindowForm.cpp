// The main window's form description: the side panel's controls, lowest first.
#include "MainWindow.h"

namespace zaf::ui {
namespace {

// A scoped enum does not convert to a number by itself, so each row's id passes through here. It
// is constexpr because the table and its check are evaluated while compiling.
constexpr std::uint8_t Id(MainControl c) { return static_cast<std::uint8_t>(c); }

// Goes to the form as a whole. In the table every label and the pop-up name a font of their own;
// only the picture rows leave it out.
constexpr FontDesc kWindowFont{Face::MsSansSerif, 11, false, false, {0, 0, 0}};
// The rows hold the address of this font and of those below, not a copy, so the fonts must stay at
// namespace scope and live as long as the table.
constexpr FontDesc kPont{Face::TimesNewRoman, 37, false, false, {115, 91, 77}};
// Has the same colour as kPlus: the last gain stands right under the total, whose label ends at
// 358 + 55 = 413 while the gain's starts at 414.
constexpr FontDesc kOssz{Face::TimesNewRoman, 48, true, false, {119, 92, 83}};
constexpr FontDesc kZsak{Face::TimesNewRoman, 19, true, true, {194, 124, 54}};
// Shared by all five name rows. kScore differs from it in one flag only, so a change of colour or
// size belongs in both to keep the columns matching.
constexpr FontDesc kName{Face::MsSansSerif, 11, true, false, {92, 106, 160}};
constexpr FontDesc kScore{Face::MsSansSerif, 11, false, false, {92, 106, 160}};
constexpr FontDesc kPlus{Face::TimesNewRoman, 13, true, false, {119, 92, 83}};
constexpr FontDesc kCredit{Face::Arial, 11, false, false, {128, 128, 128}};
constexpr FontDesc kPopUp{Face::TimesNewRoman, 13, true, false, {128, 64, 64}};

// The order counts twice: it is the stacking order and it must follow the ids. The panel picture
// therefore comes first, under the controls it carries, and the pop-up last, above even the help
// picture. Positions are not relative to the panel, so moving it means moving its controls too.
// The five lines of the best are 24 apart, from 528 to 528 + 4 × 24 = 624, a name and its score
// sharing one top. Texts in N_ stay source texts here, since the language is chosen only at run
// time.
constexpr ControlDesc kControls[] = {
  // The side panel
  {.id = Id(MainControl::Panel), .name = "Image1", .kind = Kind::Picture, .left = 9, .top = 9, .width = 280, .height = 753,
   .picture = {Art::PanelBackground}},
  // The exit button
  {.id = Id(MainControl::Exit), .name = "Image2", .kind = Kind::Picture, .left = 207, .top = 683, .width = 57, .height = 56,
   .tooltip = i18n::N_("Kilépés"), .hand = true},
  // The new-game button
  {.id = Id(MainControl::NewGame), .name = "Image3", .kind = Kind::Picture, .left = 23, .top = 682, .width = 55, .height = 56,
   .tooltip = i18n::N_("Új játék"), .hand = true},
  // The treasure's worth now
  {.id = Id(MainControl::TreasureValue), .name = "lblPont", .kind = Kind::Label, .left = 152, .top = 234, .width = 76, .height = 42,
   .font = &kPont, .align = Align::Right, .text = "0"},
  // The game's total
  {.id = Id(MainControl::Total), .name = "lblOssz", .kind = Kind::Label, .left = 39, .top = 358, .width = 189, .height = 55,
   .font = &kOssz, .align = Align::Center, .text = "0"},
  // Treasures still to find
  {.id = Id(MainControl::BagsLeft), .name = "lblZsak", .kind = Kind::Label, .left = 224, .top = 300, .width = 25, .height = 23,
   .font = &kZsak, .align = Align::Center},
  // The table of the five best: names
  {.id = Id(MainControl::Name1), .name = "name1", .kind = Kind::Label, .left = 40, .top = 528, .width = 150, .height = 13,
   .font = &kName, .opaque = true, .text = "Kalandor"},
  {.id = Id(MainControl::Name2), .name = "name2", .kind = Kind::Label, .left = 40, .top = 552, .width = 150, .height = 13,
   .font = &kName, .opaque = true, .text = "Kalandor"},
  {.id = Id(MainControl::Name3), .name = "name3", .kind = Kind::Label, .left = 40, .top = 576, .width = 150, .height = 13,
   .font = &kName, .opaque = true, .text = "Kalandor"},
  {.id = Id(MainControl::Name4), .name = "name4", .kind = Kind::Label, .left = 40, .top = 600, .width = 150, .height = 13,
   .font = &kName, .opaque = true, .text = "Kalandor"},
  {.id = Id(MainControl::Name5), .name = "name5", .kind = Kind::Label, .left = 40, .top = 624, .width = 150, .height = 13,
   .font = &kName, .opaque = true, .text = "Kalandor"},
  // ... and scores
  {.id = Id(MainControl::Score1), .name = "score1", .kind = Kind::Label, .left = 208, .top = 528, .width = 24, .height = 13,
   .font = &kScore, .opaque = true, .autoSize = true, .text = "3000"},
  {.id = Id(MainControl::Score2), .name = "score2", .kind = Kind::Label, .left = 208, .top = 552, .width = 24, .height = 13,
   .font = &kScore, .opaque = true, .autoSize = true, .text = "3000"},
  {.id = Id(MainControl::Score3), .name = "score3", .kind = Kind::Label, .left = 208, .top = 576, .width = 24, .height = 13,
   .font = &kScore, .opaque = true, .autoSize = true, .text = "3000"},
  {.id = Id(MainControl::Score4), .name = "score4", .kind = Kind::Label, .left = 208, .top = 600, .width = 24, .height = 13,
   .font = &kScore, .opaque = true, .autoSize = true, .text = "3000"},
  {.id = Id(MainControl::Score5), .name = "score5", .kind = Kind::Label, .left = 208, .top = 624, .width = 24, .height = 13,
   .font = &kScore, .opaque = true, .autoSize = true, .text = "3000"},
  // The sound button
  {.id = Id(MainControl::Sound), .name = "Image5", .kind = Kind::Picture, .left = 138, .top = 682, .width = 57, .height = 57,
   .picture = {Art::Sound, 1}, .whiteTransparent = true, .tooltip = i18n::N_("Hang be/kikapcsolása"), .hand = true},
  // The last gain
  {.id = Id(MainControl::LastGain), .name = "lblPlus", .kind = Kind::Label, .left = 38, .top = 414, .width = 189, .height = 24,
   .font = &kPlus, .align = Align::Center},
  // The help picture (the rules of the game), over the board
  {.id = Id(MainControl::Help), .name = "Image4", .kind = Kind::Picture, .left = 296, .top = 8, .width = 718, .height = 750,
   .picture = {Art::Help}, .visible = false},
  // The help button
  {.id = Id(MainControl::HelpButton), .name = "Image6", .kind = Kind::Picture, .left = 80, .top = 682, .width = 57, .height = 57,
   .tooltip = i18n::N_("Játékszabály"), .hand = true},
  // The credit line
  {.id = Id(MainControl::Credit), .name = "Label1", .kind = Kind::Label, .left = 11, .top = 749, .width = 265, .height = 13,
   .font = &kCredit, .align = Align::Center, .text = i18n::N_("Zafirella 1.0 – kincskereső logikai játék")},
  // The gain pop-up
  {.id = Id(MainControl::GainPopUp), .name = "Panel1", .kind = Kind::Panel, .left = 0, .top = 0, .width = 41, .height = 17,
   .font = &kPopUp, .align = Align::Center, .opaque = true, .background = {255, 201, 147},
   .visible = false},
};

// Stacking and ids are tied together by this check, so putting a control above another means
// changing MainControl and the table in the same way.
static_assert(IdsInOrder(kControls));

}  // namespace

// The size has to hold every control: the help picture reaches furthest right, 296 + 718 = 1014 of
// 1024, and the panel furthest down, 9 + 753 = 762 of 768.
const FormDesc MainWindowDesc{"Form1", "Zafirella", 1024, 768, {255, 255, 255}, kWindowFont, kControls};

}  // namespace zaf::ui
