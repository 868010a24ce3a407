// The generator: the same seed deals the same numbers everywhere, and draws stay in range.
#include <gtest/gtest.h>

#include <array>

#include "Random.h"

namespace zaf {
namespace {

TEST(Random, SameSeedSameNumbersOnEveryPlatform) {
  // Pinned values: a board named by its seed must be the same board on every build.
  Random r(42);
  for (std::uint32_t v : {3270867926u, 1795671209u, 1924641435u, 1143034755u}) EXPECT_EQ(r.next32(), v);
  Random pinned(1);
  EXPECT_EQ(pinned(22), 7u);
  EXPECT_EQ(pinned(23), 9u);
  EXPECT_EQ(pinned(10), 0u);
}

TEST(Random, BoundedDrawCoversExactlyItsRange) {
  Random r(7);
  for (std::uint32_t n : {1u, 10u, 19u, 22u, 23u}) {
    std::array<int, 23> hits{};
    for (int i = 0; i < 20000; ++i) {
      const std::uint32_t v = r(n);
      ASSERT_LT(v, n);
      ++hits[v];
    }
    for (std::uint32_t v = 0; v < n; ++v) {
      // Uniform: each value near 20000 / n; a generous band still catches a biased draw.
      EXPECT_GT(hits[v], 20000 / static_cast<int>(n) * 8 / 10) << "n=" << n << " v=" << v;
      EXPECT_LT(hits[v], 20000 / static_cast<int>(n) * 12 / 10 + 1) << "n=" << n << " v=" << v;
    }
  }
}

}  // namespace
}  // namespace zaf
