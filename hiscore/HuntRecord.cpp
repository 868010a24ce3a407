// The record of daily hunts: which run counts, the streak, and the record's text.
#include "HuntRecord.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <system_error>

namespace zaf {
namespace {

constexpr std::string_view kMagic = "ZAFIRELLA-VADASZAT";
constexpr int kBagsMax = 25;
constexpr std::int64_t kArrowsMax = 9999;
// The limits are 64-bit so that Number can compare a parsed value before it is narrowed to 32
// bits.
constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();

// Reads the record's text line by line; the first failure is kept with its line.
class Reader {
 public:
  // Only a view is kept: the text must outlive the reader and every word cut from its lines.
  explicit Reader(std::string_view text) : text_(text) {}

  // The next line, without its line feed; false at the end or when a line has none.
  bool line(std::string_view& out) {
    // The plain end sets no error, so the caller adds what it expected; after a missing line feed
    // the caller's text is ignored, because the first error stays.
    if (pos_ >= text_.size()) return false;
    const std::size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) return fail("the last line has no line feed");
    out = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    ++line_;
    return true;
  }
  bool atEnd() const { return pos_ >= text_.size(); }
  bool fail(const std::string& why) {
    if (error_.empty()) error_ = "line " + std::to_string(line_ + 1) + ": " + why;
    return false;
  }
  bool failHere(const std::string& why) {
    if (error_.empty()) error_ = "line " + std::to_string(line_) + ": " + why;
    return false;
  }
  const std::string& error() const { return error_; }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 0;
  std::string error_;
};

// The words of a line, split at single spaces.
std::vector<std::string_view> Words(std::string_view line) {
  // Two spaces in a row, or one at the end, give an empty word, and an empty line gives one empty
  // word. The callers then refuse the line by its word count or its content.
  std::vector<std::string_view> words;
  std::size_t start = 0;
  for (;;) {
    const std::size_t space = line.find(' ', start);
    words.push_back(line.substr(start, space - start));
    if (space == std::string_view::npos) return words;
    start = space + 1;
  }
}

// A decimal number as WriteHuntRecord writes it, in min..max.
bool Number(std::string_view word, std::int64_t min, std::int64_t max, std::int64_t& value) {
  const bool negative = !word.empty() && word.front() == '-';
  const std::string_view digits = negative ? word.substr(1) : word;
  // Each value has one spelling, the one std::to_string gives: "007", "+7" and "-0" are refused.
  // Twelve digits at most always fit 64 bits, so neither the parse nor the negation can overflow.
  if (digits.empty() || digits.size() > 12 || (digits.size() > 1 && digits.front() == '0')) return false;
  if (negative && digits == "0") return false;
  // std::from_chars alone would take "12x" as 12, and "--5" would reach it as "-5"; this loop
  // stops both.
  for (char c : digits)
    if (c < '0' || c > '9') return false;
  std::int64_t n = 0;
  if (std::from_chars(digits.data(), digits.data() + digits.size(), n).ec != std::errc{}) return false;
  value = negative ? -n : n;
  return value >= min && value <= max;
}

// "name <n>" with n in 0..kIntMax.
bool Field(Reader& in, std::string_view name, std::int32_t& value) {
  std::string_view line;
  if (!in.line(line)) return in.fail("expected \"" + std::string(name) + "\"");
  const auto words = Words(line);
  std::int64_t n = 0;
  if (words.size() != 2 || words[0] != name) return in.failHere("expected \"" + std::string(name) + " <number>\"");
  if (!Number(words[1], 0, kIntMax, n)) return in.failHere(std::string(name) + ": not a number in range");
  value = static_cast<std::int32_t>(n);
  return true;
}

// Reads the words after "result": hunt, score, bags, then one arrow count per bag. "result 12 340
// 2 5 7" has 4 + 2 words and passes; with the 7 left out it fails. On failure result may be half
// filled, and ReadHuntRecord drops it.
bool Result(Reader& in, std::string_view line, HuntResult& result) {
  const auto words = Words(line);
  std::int64_t hunt = 0, score = 0, bags = 0;
  if (words.size() < 4 || words[0] != "result") return in.failHere("expected \"result <hunt> <score> <bags> ...\"");
  if (!Number(words[1], 1, kIntMax, hunt)) return in.failHere("result: the hunt is not a number in range");
  if (!Number(words[2], std::numeric_limits<std::int32_t>::min(), kIntMax, score))
    return in.failHere("result: the score is not a number in range");
  if (!Number(words[3], 0, kBagsMax, bags)) return in.failHere("result: the bags found are not 0 to 25");
  if (words.size() != 4 + static_cast<std::size_t>(bags)) return in.failHere("result: not one arrow count per bag found");
  result.hunt = static_cast<std::int32_t>(hunt);
  result.score = static_cast<std::int32_t>(score);
  result.arrows.clear();
  for (std::size_t i = 4; i < words.size(); ++i) {
    std::int64_t arrows = 0;
    if (!Number(words[i], 0, kArrowsMax, arrows)) return in.failHere("result: an arrow count is not a number in range");
    result.arrows.push_back(static_cast<int>(arrows));
  }
  return true;
}

// Why a record that reads well cannot have been written by count(), or empty.
std::string Inconsistency(const HuntRecord& r) {
  const auto& results = r.results;
  if (r.played == 0) {
    if (r.streak != 0 || r.bestStreak != 0 || r.bestScore != 0 || !results.empty())
      return "nothing played, yet a streak, a score or a result";
    return {};
  }
  // Three hunts played need three results; beyond the limit exactly kHuntResultsKept are needed,
  // since count() drops the oldest. played is at least 1 from here on, so results.front() below
  // has an entry to return.
  if (results.size() != std::min<std::size_t>(static_cast<std::size_t>(r.played), kHuntResultsKept))
    return "the results kept are not the last " + std::to_string(kHuntResultsKept) + " played";
  if (r.streak < 1 || r.streak > r.bestStreak || r.bestStreak > r.played)
    return "the streaks do not fit the hunts played";
  std::int32_t run = 0, longest = 0, best = results.front().score;
  for (std::size_t i = 0; i < results.size(); ++i) {
    if (i > 0 && results[i].hunt <= results[i - 1].hunt) return "the results' hunts do not rise";
    // Hunts 3, 4, 6, 7, 8 give runs of 1, 2, 1, 2, 3, so run ends at 3 and longest is 3. The check
    // that hunts rise comes first, which also keeps the + 1 from overflowing.
    run = i > 0 && results[i].hunt == results[i - 1].hunt + 1 ? run + 1 : 1;
    longest = std::max(longest, run);
    best = std::max(best, results[i].score);
  }
  // The streak is the run the results end with, unless it began before the first kept.
  if (r.streak != run && !(r.streak > run && run == static_cast<std::int32_t>(results.size())))
    return "the streak does not fit the last results";
  // Only a lower bound, here and for the score: the best may belong to a result that is no longer
  // kept.
  if (r.bestStreak < longest) return "the best streak is shorter than a run of the results";
  if (r.bestScore < best) return "the best score is below a result's";
  return {};
}

}  // namespace

bool HuntRecord::count(const HuntResult& run, std::int32_t today) {
  // A refused run returns before any field is changed.
  if (!counts(run.hunt, today)) return false;
  // This must come before the run is added and played goes up: played > 0 here means that an
  // earlier hunt exists to continue from. A gap starts the streak again at 1.
  streak = played > 0 && run.hunt == lastHunt() + 1 ? streak + 1 : 1;
  bestStreak = std::max(bestStreak, streak);
  // The first score is taken as it is, so that a first run of -50 is not beaten by the 0 of an
  // unplayed record.
  bestScore = played > 0 ? std::max(bestScore, run.score) : run.score;
  ++played;
  results.push_back(run);
  // One run is added per call, so dropping the single oldest result restores the limit.
  if (results.size() > kHuntResultsKept) results.erase(results.begin());
  return true;
}

// ReadHuntRecord expects exactly these lines in this order, each closed by a line feed, the last
// one too. The bag count must equal the number of arrow counts after it, or the record cannot be
// read back.
std::string WriteHuntRecord(const HuntRecord& record) {
  std::string out = std::string(kMagic) + " " + std::to_string(kHuntFormatVersion) + "\n";
  out += "played " + std::to_string(record.played) + "\n";
  out += "streak " + std::to_string(record.streak) + "\n";
  out += "best-streak " + std::to_string(record.bestStreak) + "\n";
  out += "best-score " + std::to_string(record.bestScore) + "\n";
  for (const HuntResult& r : record.results) {
    out += "result " + std::to_string(r.hunt) + " " + std::to_string(r.score) + " " + std::to_string(r.bagsFound());
    for (int arrows : r.arrows) out += " " + std::to_string(arrows);
    out += "\n";
  }
  return out;
}

// Gives the record, or no record and the reason. The last value returned is true only for a format
// version newer than this one, which sets such a text apart from a broken one.
HuntRecordRead ReadHuntRecord(std::string_view text) {
  Reader in(text);
  std::string_view line;
  if (!in.line(line)) {
    in.fail("expected \"" + std::string(kMagic) + " <version>\"");
    return {std::nullopt, in.error(), false};
  }
  const auto words = Words(line);
  std::int64_t version = 0;
  if (words.size() != 2 || words[0] != kMagic || !Number(words[1], 1, kIntMax, version)) {
    in.failHere("not a record of daily hunts");
    return {std::nullopt, in.error(), false};
  }
  // Checked before any further line is read, as a newer format may have other lines; a lower
  // version is read like the current one.
  if (version > kHuntFormatVersion) {
    in.failHere("format version " + std::to_string(version) + " is newer than this game reads");
    return {std::nullopt, in.error(), true};
  }

  HuntRecord r;
  // Evaluation stops at the first field that fails, so the lines must come in this order.
  if (!(Field(in, "played", r.played) && Field(in, "streak", r.streak) && Field(in, "best-streak", r.bestStreak)))
    return {std::nullopt, in.error(), false};
  std::int32_t bestScore = 0;
  {
    // The best score may be below 0 (bones cost more than the bags paid).
    std::string_view scoreLine;
    std::int64_t n = 0;
    if (!in.line(scoreLine)) {
      in.fail("expected \"best-score\"");
      return {std::nullopt, in.error(), false};
    }
    const auto scoreWords = Words(scoreLine);
    if (scoreWords.size() != 2 || scoreWords[0] != "best-score" ||
        !Number(scoreWords[1], std::numeric_limits<std::int32_t>::min(), kIntMax, n)) {
      in.failHere("expected \"best-score <number>\"");
      return {std::nullopt, in.error(), false};
    }
    bestScore = static_cast<std::int32_t>(n);
  }
  r.bestScore = bestScore;
  while (!in.atEnd()) {
    // Tested before the next line is read, so the list never grows past the limit and fail() names
    // the first line too many.
    if (r.results.size() == kHuntResultsKept) {
      in.fail("more than " + std::to_string(kHuntResultsKept) + " results");
      return {std::nullopt, in.error(), false};
    }
    HuntResult result;
    if (!in.line(line) || !Result(in, line, result)) return {std::nullopt, in.error(), false};
    r.results.push_back(std::move(result));
  }
  // The lines are well formed by now; this compares them with each other, so its reason carries no
  // line number.
  if (const std::string why = Inconsistency(r); !why.empty()) return {std::nullopt, why, false};
  return {std::move(r), {}, false};
}

}  // namespace zaf
