// Where a press on a scaled main window lands: both front ends must pass the same window pixel
// to the same field, so their tests share this table.
#pragma once

namespace zaf::ui {

struct ScaledHit {
  int px, py;  // the pixel in the window
  int x, y;    // the field it reaches; 0 for none
};

// At 800 x 600 a window pixel covers 1.28 form pixels: a press and its release on one pixel
// reach one field, the field whose square holds the pixel's middle.
inline constexpr int kScaledWidth = 800, kScaledHeight = 600;
inline constexpr ScaledHit kScaledHits[] = {
    {484, 234, 11, 9},  // form (620.2, 300.2): the first pixel of (11, 9)
    {483, 234, 10, 9},  // form (618.9, 300.2)
    {789, 78, 22, 3},   // right of the board
    {250, 593, 1, 23},  // below the board
    {231, 78, 0, 0},    // left of the board
};

}  // namespace zaf::ui
