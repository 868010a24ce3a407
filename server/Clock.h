// The server's time: the system's clock, or for tests a file that holds the time; and which
// day's hunt a moment belongs to.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace zaf::server {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since 1970-01-01 00:00 UTC.
  virtual std::int64_t nowMs() = 0;
};

std::unique_ptr<Clock> SystemClock();
// For tests only: the time is the decimal number of milliseconds the file holds, read at
// every call, so that a test moves the server's time by writing the file, never by waiting.
// An unreadable file keeps the time last read (0 before the first).
std::unique_ptr<Clock> FileClock(std::string path);

// The hunt of the UTC calendar day that holds the moment ms (0 or less before hunt 1).
int HuntAt(std::int64_t ms);

}  // namespace zaf::server
