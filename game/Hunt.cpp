// Today's hunt: the calendar of hunt numbers, the seed of a day's island, a run's log as text
// and its replay through the rules with the clock's tolerances.
#include "Hunt.h"

#include <charconv>
#include <chrono>
#include <limits>
#include <system_error>

#include "Game.h"
#include "HiscoreRec.h"
#include "Random.h"
#include "Screen.h"

namespace zaf::hunt {
namespace {

namespace chrono = std::chrono;

constexpr chrono::year_month_day kFirstHunt{chrono::year{2026}, chrono::December, chrono::day{1}};

// The largest ms a log's text may hold: what a double (a page's number) still holds exactly,
// some 285,000 years.
constexpr std::int64_t kMaxLogMs = (std::int64_t{1} << 53) - 1;

// The replay shows nothing: the rules' display calls go nowhere.
class NullScreen final : public Screen {
 public:
  void setReadout(Readout, std::string_view) override {}
  void setFieldPicture(int, int, int) override {}
  void armBoard() override {}
  void disarmBoard() override {}
  void hideHelp() override {}
  void setClock(bool) override {}
  void showGain(int, int, std::string_view) override {}
  void playCue(Cue) override {}
};

// a + b for b >= 0, held at the largest value rather than overflowing: a log made by hand
// may hold any ms, and a time that large only fails the clock's checks.
std::int64_t AddHeld(std::int64_t a, std::int64_t b) {
  return a > std::numeric_limits<std::int64_t>::max() - b ? std::numeric_limits<std::int64_t>::max() : a + b;
}

void AppendNumber(std::string& out, std::int64_t n) {
  char buffer[24];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, n).ptr;
  out.append(buffer, end);
}

// Reads a log's text left to right; each read either takes what it expects or records why
// not, and every later read then fails too.
class LogReader {
 public:
  explicit LogReader(std::string_view text) : text_(text) {}

  bool literal(char c, const char* what) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return fail(std::string("expected ") + what);
  }
  // A decimal number without sign or leading zeros, 0..max.
  bool number(std::int64_t max, std::int64_t& value, const char* what) {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
    if (pos_ == start) return fail(std::string("expected ") + what);
    if (pos_ - start > 1 && text_[start] == '0') return failAt(start, std::string(what) + " has a leading zero");
    std::uint64_t n = 0;
    const auto [end, ec] = std::from_chars(text_.data() + start, text_.data() + pos_, n);
    if (ec != std::errc{} || end != text_.data() + pos_ || n > static_cast<std::uint64_t>(max))
      return failAt(start, std::string(what) + " out of range");
    value = static_cast<std::int64_t>(n);
    return true;
  }
  bool atEnd() const { return pos_ == text_.size(); }
  char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
  void skip() { ++pos_; }
  std::size_t pos() const { return pos_; }
  const std::string& error() const { return error_; }

  bool fail(std::string why) { return failAt(pos_, std::move(why)); }
  bool failAt(std::size_t at, std::string why) {
    if (error_.empty()) error_ = "at byte " + std::to_string(at) + ": " + why;
    return false;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  std::string error_;
};

}  // namespace

std::optional<int> HuntNumber(const Date& date) {
  // chrono's years run from -32767 to 32767; its year type keeps a short.
  if (date.year < -32767 || date.year > 32767 || date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31)
    return std::nullopt;
  const chrono::year_month_day ymd{chrono::year{date.year}, chrono::month{static_cast<unsigned>(date.month)},
                                   chrono::day{static_cast<unsigned>(date.day)}};
  if (!ymd.ok()) return std::nullopt;
  return static_cast<int>((chrono::sys_days{ymd} - chrono::sys_days{kFirstHunt}).count()) + 1;
}

Date HuntDate(int number) {
  const chrono::year_month_day ymd{chrono::sys_days{kFirstHunt} + chrono::days{std::int64_t{number} - 1}};
  return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

std::uint64_t HuntSeed(int number) {
  // n below 0 wraps modulo 2^64, as every unsigned sum does.
  std::uint64_t z = static_cast<std::uint64_t>(std::int64_t{number});
  z += std::uint64_t{0x7A61662D68756E74} + std::uint64_t{0x9E3779B97F4A7C15};
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

std::string WriteLog(const RunLog& log) {
  std::string out = "zr";
  out.reserve(16 + log.events.size() * 12);
  AppendNumber(out, log.rules);
  out += ' ';
  AppendNumber(out, log.hunt);
  for (const RunEvent& e : log.events) {
    out += ' ';
    switch (e.kind) {
      case RunEvent::Kind::Reveal: out += 'r'; break;
      case RunEvent::Kind::Tick: out += 't'; break;
      case RunEvent::Kind::Pause: out += 'p'; break;
      case RunEvent::Kind::Resume: out += 'c'; break;
    }
    AppendNumber(out, e.ms);
    if (e.kind == RunEvent::Kind::Reveal) {
      out += '.';
      AppendNumber(out, e.x);
      out += '.';
      AppendNumber(out, e.y);
    }
  }
  return out;
}

ReadResult ReadLog(std::string_view text, std::size_t maxEvents) {
  LogReader in(text);
  RunLog log;
  std::int64_t rules = 0, hunt = 0;
  constexpr std::int64_t kMaxInt = std::numeric_limits<int>::max();
  if (!(in.literal('z', "\"zr\"") && in.literal('r', "\"zr\"") && in.number(kMaxInt, rules, "the rules' version") &&
        in.literal(' ', "a space") && in.number(kMaxInt, hunt, "the hunt's number")))
    return {std::nullopt, in.error()};
  log.rules = static_cast<int>(rules);
  log.hunt = static_cast<int>(hunt);

  while (!in.atEnd()) {
    if (!in.literal(' ', "a space")) return {std::nullopt, in.error()};
    if (log.events.size() == maxEvents)
      return {std::nullopt, "at byte " + std::to_string(in.pos()) + ": more than " + std::to_string(maxEvents) + " events"};
    RunEvent e;
    switch (in.peek()) {
      case 'r': e.kind = RunEvent::Kind::Reveal; break;
      case 't': e.kind = RunEvent::Kind::Tick; break;
      case 'p': e.kind = RunEvent::Kind::Pause; break;
      case 'c': e.kind = RunEvent::Kind::Resume; break;
      default: in.fail("expected an event (r, t, p or c)"); return {std::nullopt, in.error()};
    }
    in.skip();
    if (!in.number(kMaxLogMs, e.ms, "a time in ms")) return {std::nullopt, in.error()};
    if (e.kind == RunEvent::Kind::Reveal) {
      std::int64_t x = 0, y = 0;
      if (!(in.literal('.', "'.'") && in.number(255, x, "a column") && in.literal('.', "'.'") &&
            in.number(255, y, "a row")))
        return {std::nullopt, in.error()};
      e.x = static_cast<std::uint8_t>(x);
      e.y = static_cast<std::uint8_t>(y);
    }
    log.events.push_back(e);
  }
  return {std::move(log), {}};
}

std::string_view FaultText(Fault fault) {
  switch (fault) {
    case Fault::None: return "no fault";
    case Fault::UnknownRules: return "the log's rules version is not one this replay knows";
    case Fault::NotAHunt: return "the hunt number is below 1";
    case Fault::TimeBackwards: return "the time goes backwards";
    case Fault::OffTheBoard: return "a reveal off the board";
    case Fault::NotCovered: return "a reveal of a field that is not covered";
    case Fault::WhilePaused: return "a reveal or a tick while the clock is stopped";
    case Fault::TickTooEarly: return "a tick before its second was over";
    case Fault::TicksMissing: return "the clock's ticks fell behind the running time";
    case Fault::PauseTwice: return "a pause while paused, or a resume while running";
    case Fault::AfterTheEnd: return "an event after the end of the game";
  }
  return "an unknown fault";
}

Replayed Replay(const RunLog& log) {
  Replayed result;
  if (log.rules != kRulesVersion) {
    result.fault = Fault::UnknownRules;
    return result;
  }
  if (log.hunt < 1) {
    result.fault = Fault::NotAHunt;
    return result;
  }

  NullScreen screen;
  Random random(HuntSeed(log.hunt));
  const THiscoreTable table{};  // the rank is the window layer's business, not the replay's
  Game game(screen, random, table);
  game.newGame();
  const Totals& totals = game.totals();
  result.arrowsPerBag.assign(totals.BagCount, 0);

  // The clock: running since runFrom (ms of the deal or the last resume), when running
  // time stood at runBase.
  bool running = true;
  std::int64_t runFrom = 0, runBase = 0;
  std::int64_t ticks = 0;

  std::size_t i = 0;
  for (; i < log.events.size(); ++i) {
    const RunEvent& e = log.events[i];
    if (result.finished || e.ms < result.lastMs) {
      result.fault = result.finished ? Fault::AfterTheEnd : Fault::TimeBackwards;
      break;
    }
    // e.ms >= lastMs >= runFrom from here on.
    const std::int64_t runningMs = running ? AddHeld(runBase, e.ms - runFrom) : runBase;
    // The ticks that must have come before this event: all that fell due a second ago.
    const std::int64_t due = runningMs >= kTickLateMs ? (runningMs - kTickLateMs) / 1000 : 0;
    const bool onTheBoard = e.x >= 1 && e.x <= kColumns && e.y >= 1 && e.y <= kRows;

    Fault fault = Fault::None;
    switch (e.kind) {
      case RunEvent::Kind::Reveal:
        if (!onTheBoard) fault = Fault::OffTheBoard;
        else if (!running) fault = Fault::WhilePaused;
        else if (!game.board().covered(e.x, e.y)) fault = Fault::NotCovered;
        else if (ticks < due) fault = Fault::TicksMissing;
        break;
      case RunEvent::Kind::Tick:
        if (!running) fault = Fault::WhilePaused;
        else if (runningMs < (ticks + 1) * 1000 - kTickEarlyMs) fault = Fault::TickTooEarly;
        else if (ticks < due) fault = Fault::TicksMissing;
        break;
      case RunEvent::Kind::Pause:
        if (!running) fault = Fault::PauseTwice;
        else if (ticks < due) fault = Fault::TicksMissing;
        break;
      case RunEvent::Kind::Resume:
        if (running) fault = Fault::PauseTwice;
        break;
    }
    if (fault != Fault::None) {
      result.fault = fault;
      break;
    }

    result.runningMs = runningMs;
    switch (e.kind) {
      case RunEvent::Kind::Reveal: {
        const std::uint8_t code = game.board().code(e.x, e.y);
        const auto bag = static_cast<std::size_t>(totals.BagCount - 1);
        if (IsNearHint(code) || IsFarHint(code)) ++result.arrowsPerBag[bag];
        if (code == Tile::Treasure) ++result.bagsFound;  // a covered treasure is the one hidden now
        if (game.reveal(e.x, e.y)) result.finished = true;
        result.arrowsPerBag.resize(totals.BagCount, 0);
        break;
      }
      case RunEvent::Kind::Tick:
        game.tick();
        ++ticks;
        break;
      case RunEvent::Kind::Pause:
        running = false;
        runBase = runningMs;
        break;
      case RunEvent::Kind::Resume:
        // A fresh second: the part of one before the pause is lost, as the timer starts over.
        running = true;
        runFrom = e.ms;
        runBase = ticks * 1000;
        result.runningMs = runBase;
        break;
    }
    result.lastMs = e.ms;
  }

  result.step = i;
  result.totals = totals;
  result.score = totals.Score;
  return result;
}

}  // namespace zaf::hunt
