// The system's clock, the tests' file clock, and a moment's hunt number.
#include "Clock.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <string_view>
#include <mutex>

#include "Hunt.h"

namespace zaf::server {
namespace {

// Supplies the time in milliseconds behind one interface and turns such a time into a hunt number.
// One clock asks the system at each call; the other rereads its file at each call and keeps the
// last good value, under a mutex, to fall back on. HuntAt uses neither clock and works only from
// the milliseconds it is given.
class System final : public Clock {
 public:
  std::int64_t nowMs() override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  }
};

class File final : public Clock {
 public:
  explicit File(std::string path) : path_(std::move(path)) {}
  std::int64_t nowMs() override {
    char buffer[32];
    std::size_t length = 0;
    if (std::FILE* in = std::fopen(path_.c_str(), "rb")) {
      length = std::fread(buffer, 1, sizeof buffer, in);
      std::fclose(in);
    }
    const std::string_view text(buffer, length);
    std::int64_t ms = 0;
    const char* end = text.data() + text.size();
    while (end > text.data() && (end[-1] == '\n' || end[-1] == ' ')) --end;
    const auto [ptr, ec] = std::from_chars(text.data(), end, ms);
    std::lock_guard lock(mutex_);
    // Trailing newlines and spaces aside, the whole text must be one number above 0: an empty
    // file, "0" or "12x" leaves last_ as it was.
    if (ec == std::errc() && ptr == end && ms > 0) last_ = ms;
    return last_;
  }

 private:
  std::string path_;
  std::mutex mutex_;
  std::int64_t last_ = 0;
};

}  // namespace

std::unique_ptr<Clock> SystemClock() { return std::make_unique<System>(); }
std::unique_ptr<Clock> FileClock(std::string path) { return std::make_unique<File>(std::move(path)); }

int HuntAt(std::int64_t ms) {
  // The civil date of a day count (H. Hinnant's algorithm).
  constexpr std::int64_t kDayMs = 86'400'000;
  // Rounds down, not towards zero, or the last moments of 1969 would fall on day 0: ms = -1 gives
  // -86400000 / 86400000 = -1. The added 719468 counts days from 0000-03-01, so a leap day comes
  // last in its year.
  std::int64_t z = (ms >= 0 ? ms / kDayMs : (ms - kDayMs + 1) / kDayMs) + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
  // mp counts months from March: 0 is March, and 10 is January (10 - 9 = 1), which belongs to the
  // next civil year.
  const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t year = yoe + era * 400 + (month <= 2);
  const auto number = hunt::HuntNumber({static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)});
  return number.value_or(0);
}

}  // namespace zaf::server
