// The eight sound cues: which events have one is the rules' business, how a cue is stored
// and played is the front end's. One enum and one table of names, shared by both.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace zaf {

enum class Cue : unsigned char { Bone, Kincs, Kispenz, Kozeli, NewGame, Rekord, Tavoli, Vege };

inline constexpr std::size_t kCueCount = 8;

// Every cue, in the order of the enum.
inline constexpr std::array<Cue, kCueCount> kCues{Cue::Bone,    Cue::Kincs,  Cue::Kispenz, Cue::Kozeli,
                                                  Cue::NewGame, Cue::Rekord, Cue::Tavoli,  Cue::Vege};

// The name a cue is played by, lower case; the stored sound carries it in upper case
// ("kozeli" plays the resource KOZELI).
constexpr std::string_view CueName(Cue cue) {
  constexpr std::array<std::string_view, kCueCount> kNames{"bone",    "kincs",  "kispenz", "kozeli",
                                                           "newgame", "rekord", "tavoli",  "vege"};
  return kNames[static_cast<std::size_t>(cue)];
}

}  // namespace zaf
