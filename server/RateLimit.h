// How many API requests one address may make: a bucket per address that holds up to burst
// requests and refills at rate a second. Kept in each process's memory, never written: a
// limiter only needs to be about right, and a restart forgetting it harms nobody.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zaf::server {

class RateLimiter {
 public:
  // rate 0: no limit.
  RateLimiter(double rate, double burst) : rate_(rate), burst_(burst) {}

  // Takes one request from address's bucket at time nowMs. 0 when it may go, else the whole
  // seconds until it could (for Retry-After).
  int take(std::string_view address, std::int64_t nowMs);

 private:
  struct Bucket {
    double tokens;
    std::int64_t atMs;
  };
  // Forgets the buckets that have filled up again: they are as a new one would be.
  void prune(std::int64_t nowMs);

  double rate_, burst_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
  std::int64_t prunedMs_ = 0;
};

}  // namespace zaf::server
