// The game's one pseudo-random generator: PCG32 with a bounded draw of our own, so that
// a seed deals the same board with every compiler and standard library.
#pragma once

#include <cstdint>

namespace zaf {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0) { Seed(seed); }

  void Seed(std::uint64_t seed) {
    state_ = 0;
    next32();
    state_ += seed;
    next32();
  }

  // PCG-XSH-RR 64/32 (M. O'Neill), default stream.
  std::uint32_t next32() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + kIncrement;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }

  // Random(n): uniform over 0 .. n - 1, for n >= 1 (D. Lemire's multiply-and-reject).
  std::uint32_t operator()(std::uint32_t n) {
    std::uint64_t m = std::uint64_t{next32()} * n;
    auto low = static_cast<std::uint32_t>(m);
    if (low < n) {
      const std::uint32_t threshold = (0u - n) % n;
      while (low < threshold) {
        m = std::uint64_t{next32()} * n;
        low = static_cast<std::uint32_t>(m);
      }
    }
    return static_cast<std::uint32_t>(m >> 32);
  }

 private:
  static constexpr std::uint64_t kIncrement = 1442695040888963407ULL;
  std::uint64_t state_ = 0;
};

}  // namespace zaf
