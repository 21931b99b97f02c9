/*
 * Shows that, while a runtime exists, the random helpers take their generators from it and report
 * empty ranges to its log.
 */
#include <gtest/gtest.h>

#include "../platform/fixture.h"
#include "util/math_ext.h"

class UtilRandomRuntimeTest : public testing_support::PlatformTest {};

// With a runtime, generators come from its seedable source, so a headless run repeats exactly.
TEST_F(UtilRandomRuntimeTest, GeneratorsFollowTheRuntimeSeed) {
  rt->Random().Reseed(42);
  platform::RandomGenerator first = Orvane::MathExtensions::GetRandom();
  platform::RandomGenerator second = Orvane::MathExtensions::GetRandom();
  const uint64_t a = first.NextU64();
  // Generators taken one after the other differ even under one seed.
  EXPECT_NE(a, second.NextU64());
  rt->Random().Reseed(42);
  EXPECT_EQ(a, Orvane::MathExtensions::GetRandom().NextU64());

  bool warned = false;
  // [3, 0) is empty. Both calls share the warned flag, so the second adds no log line.
  Orvane::MathExtensions::RandRange(first, 3, 0, &warned, "stickers");
  Orvane::MathExtensions::RandRange(first, 3, 0, &warned, "stickers");
  EXPECT_EQ(1u, rt->GetLog().Count("empty random range [3, 0) in stickers, using 3"));
}
