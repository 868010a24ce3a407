// The player's record of daily hunts: the hunts played, the streak of consecutive hunts,
// the best score and the last results; the rule of which finished run counts; and the
// record as the text of its file (VADASZAT.DAT, kept by HuntStore beside HISCORE.DAT).
// Hunts are named by their numbers (hunt 1 is 2026-12-01): the caller tells today's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zaf {

inline constexpr std::size_t kHuntResultsKept = 30;
inline constexpr int kHuntFormatVersion = 1;

// A counted run, with what its share shows.
struct HuntResult {
  std::int32_t hunt = 0;  // >= 1
  std::int32_t score = 0;
  // The arrows each bag found took, bag 1 first: one entry per bag found (0..25).
  std::vector<int> arrows;
  int bagsFound() const { return static_cast<int>(arrows.size()); }
  friend bool operator==(const HuntResult&, const HuntResult&) = default;
};

struct HuntRecord {
  std::int32_t played = 0;      // hunts counted
  std::int32_t streak = 0;      // consecutive hunt numbers counted, up to the last one counted
  std::int32_t bestStreak = 0;
  std::int32_t bestScore = 0;   // of the counted runs; 0 while none is
  std::vector<HuntResult> results;  // the last kHuntResultsKept counted, oldest first

  // The last hunt counted, 0 for none.
  std::int32_t lastHunt() const { return results.empty() ? 0 : results.back().hunt; }
  // Whether a finished run of hunt, played on the day whose hunt is today, counts: it is
  // today's hunt, and no run of it counted before. Nor of a later hunt: once the clock has
  // gone back a day (a flight west, a clock set back) the hunt of the day shown again is
  // practice, so the hunts counted only ever rise and a streak stays a run of numbers.
  bool counts(std::int32_t hunt, std::int32_t today) const { return hunt >= 1 && hunt == today && hunt > lastHunt(); }
  // Counts run when it counts (played on the day whose hunt is today): the streak grows when
  // run follows the last hunt counted and starts again at 1 after a gap. Returns whether it
  // counted; a run that does not count changes nothing.
  bool count(const HuntResult& run, std::int32_t today);
  // The streak shown on the day whose hunt is today: it lasts while its last hunt is today's
  // or yesterday's (today's hunt may still be played); after a day without a hunt it is 0.
  std::int32_t currentStreak(std::int32_t today) const {
    return played > 0 && lastHunt() >= today - 1 ? streak : 0;
  }
  friend bool operator==(const HuntRecord&, const HuntRecord&) = default;
};

// The record as its file's text, ASCII with a line feed after every line:
//   ZAFIRELLA-VADASZAT 1
//   played <n>
//   streak <n>
//   best-streak <n>
//   best-score <n>
//   result <hunt> <score> <bags found> <arrows of bag 1> ... <arrows of the last bag found>
//   (one result line per result kept, oldest first, none while played is 0)
// Decimal numbers without leading zeros, a minus sign only on a score below 0.
// ReadHuntRecord(WriteHuntRecord(r)) gives r back for every record count() can make.
std::string WriteHuntRecord(const HuntRecord& record);

struct HuntRecordRead {
  std::optional<HuntRecord> record;
  std::string error;   // why not, in English, for a log or a test; empty when record is set
  bool newer = false;  // the file names a later format version than this game reads
};
// Takes only what a copy of the game could have written: the exact form above, counts in
// their ranges, the results' hunts rising, the streaks and best score agreeing with them.
HuntRecordRead ReadHuntRecord(std::string_view text);

}  // namespace zaf
