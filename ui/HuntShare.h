// The share of a day's hunt: the few lines a player pastes into a chat. The hunt's number,
// the score, the bags found and the streak, then the bags found as marks, five to a line,
// each telling by its colour how many arrows that bag took; no field's place, nothing that
// gives the island away to a player who has not played it yet.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zaf::ui {

// The mark of a bag that took this many arrows (hints revealed while it was hidden):
//   0-2 🟩 (U+1F7E9)   3-5 🟨 (U+1F7E8)   6-9 🟧 (U+1F7E7)   10 or more 🟥 (U+1F7E5)
// Squares every chat shows in colour, told apart by their colour's name as well.
std::string_view ArrowMark(int arrows);

// The share, its lines joined by "\n" (no line feed after the last): a line of the hunt's
// number, the score, the bags found and the streak in the language in use, then one line
// of marks per five bags found. arrowsPerBag: the arrows of each bag, bag 1 first; only the
// first bagsFound count (a replay's list ends with the bag still hidden, if any).
std::string HuntShareText(int hunt, std::int32_t score, int bagsFound, int streak, std::span<const int> arrowsPerBag);

}  // namespace zaf::ui
