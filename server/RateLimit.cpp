// The per-address token buckets.
#include "RateLimit.h"

#include <algorithm>
#include <cmath>

namespace zaf::server {

// Meters requests with a token bucket per address, refilled from the time passed since its last
// use whenever a request arrives, with the map and pruning time under one mutex.
int RateLimiter::take(std::string_view address, std::int64_t nowMs) {
  if (rate_ <= 0) return 0;
  std::lock_guard lock(mutex_);
  if (nowMs - prunedMs_ > 60'000 || nowMs < prunedMs_) prune(nowMs);
  // A new address starts with a full bucket; try_emplace leaves an existing one untouched.
  const auto it = buckets_.try_emplace(std::string(address), Bucket{burst_, nowMs}).first;
  Bucket& b = it->second;
  // A clock set back (the tests' clock) refills nothing and takes nothing away.
  const double seconds = static_cast<double>(std::max<std::int64_t>(nowMs - b.atMs, 0)) / 1000.0;
  b.tokens = std::min(burst_, b.tokens + seconds * rate_);
  b.atMs = nowMs;
  if (b.tokens >= 1.0) {
    b.tokens -= 1.0;
    return 0;
  }
  // Rounded up so that a whole token is there by then: 0.25 tokens at 0.5 a second needs 1.5 s,
  // answered as 2.
  return std::max(1, static_cast<int>(std::ceil((1.0 - b.tokens) / rate_)));
}

void RateLimiter::prune(std::int64_t nowMs) {
  prunedMs_ = nowMs;
  std::erase_if(buckets_, [&](const auto& entry) {
    const Bucket& b = entry.second;
    return b.tokens + static_cast<double>(std::max<std::int64_t>(nowMs - b.atMs, 0)) / 1000.0 * rate_ >= burst_;
  });
}

}  // namespace zaf::server
