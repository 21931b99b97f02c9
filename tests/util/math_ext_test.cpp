/*
 * Pins down the numeric helpers: clamping, random draws, rounding, time text, angles, nearest
 * points, powers of two and colour conversion. Most tests are tables of inputs and expected
 * results, chosen around boundaries such as empty ranges, ties, NaN and the limits of int. Random
 * results cannot be predicted, so those tests check properties instead, such as size, bounds and
 * distinctness, over repeated draws. Several helpers are reachable through both MathExtensions and
 * a type-specific class, and some tests call both to keep them in agreement.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "util/math_ext.h"

using Orvane::ColorExt;
using Orvane::FloatExt;
using Orvane::IntExt;
using Orvane::MathExtensions;
using Orvane::Vector2Ext;
using platform::Color;

TEST(MathExtensions, ClampNaNYieldsLowerAndInvertedBoundsAreSafe) {
  // Comparisons with NaN are false, so a plain pair of comparisons would let it through. The lower
  // bound is expected instead.
  EXPECT_EQ(0.0f, MathExtensions::Clamp(std::numeric_limits<float>::quiet_NaN(), 0.0f, 1.0f));
  EXPECT_EQ(0.5f, MathExtensions::Clamp(0.5f, 0.0f, 1.0f));
  EXPECT_EQ(1.0f, MathExtensions::Clamp(3.0f, 0.0f, 1.0f));
  EXPECT_EQ(-2, MathExtensions::Clamp(-9, -2, 4));
  EXPECT_EQ(4, MathExtensions::Clamp(9, -2, 4));
  EXPECT_EQ(3, MathExtensions::Clamp(9, 5, 3)) << "lower above upper gives upper for large values";
}

TEST(MathExtensions, UniqueRandomValuesAreDistinctAllowedAndBounded) {
  // Repeated because a single draw could satisfy the conditions by luck.
  for (int round = 0; round < 50; ++round) {
    // The upper bound is exclusive. Ten values minus 3 and 7 leave eight candidates for the four
    // requested.
    const std::vector<int> v = MathExtensions::GetUniqueRandomValue(0, 10, 4, {3, 7});
    ASSERT_EQ(4u, v.size());
    const std::set<int> distinct(v.begin(), v.end());
    ASSERT_EQ(4u, distinct.size());
    for (int x : v) {
      ASSERT_TRUE(x >= 0 && x < 10) << x;
      ASSERT_TRUE(x != 3 && x != 7) << x;
    }
  }
}

TEST(MathExtensions, UniqueRandomValuesNeverHang) {
  // expected is the number of values returned, which may be below count when too few candidates
  // exist. For {0, 4, 4, {2, 2, 9, -1}} just the 2 removes a candidate, leaving 0, 1 and 3.
  struct Case {
    int min, max, count;
    std::vector<int> exception;
    size_t expected;
  };
  const Case cases[] = {
      {0, 2, 2, {1}, 1},             // two groceries, one excluded: only one allowed
      {0, 3, 5, {}, 3},              // more asked than exist: limited to max
      {0, 3, 3, {0, 1, 2}, 0},       // everything excluded
      {5, 3, 2, {}, 0},              // inverted range
      {0, 0, 1, {}, 0},              // empty range
      {0, 5, -2, {}, 0},             // negative count
      {0, 4, 4, {2, 2, 9, -1}, 3},   // repeated and out-of-range exceptions
      {0, 1000, 1, {}, 1},
  };
  for (const Case& c : cases) {
    const std::vector<int> v = MathExtensions::GetUniqueRandomValue(c.min, c.max, c.count, c.exception);
    EXPECT_EQ(c.expected, v.size()) << "[" << c.min << ", " << c.max << ") count " << c.count;
    for (int x : v) EXPECT_TRUE(std::find(c.exception.begin(), c.exception.end(), x) == c.exception.end());
  }
  // A crowded range: one allowed value among a thousand still comes out.
  std::vector<int> exception;
  // Leaves 617 as the sole candidate, which makes the result predictable although the draw is
  // random.
  for (int i = 0; i < 1000; ++i)
    if (i != 617) exception.push_back(i);
  EXPECT_EQ(std::vector<int>{617}, MathExtensions::GetUniqueRandomValue(0, 1000, 1, exception));
  EXPECT_EQ(MathExtensions::GetUniqueRandomValueArr(0, 2, 2, {1}).size(), 1u);
}

TEST(MathExtensions, RandomValuesFromEmptyRangeGiveMin) {
  EXPECT_EQ((std::vector<int>{4, 4, 4}), MathExtensions::GetRandomValue(4, 4, 3));
  // An inverted range behaves like an empty one: the minimum is repeated for the requested count.
  EXPECT_EQ((std::vector<int>{4, 4}), MathExtensions::GetRandomValue(4, 1, 2));
  EXPECT_TRUE(MathExtensions::GetRandomValue(0, 5, 0).empty());
  for (int x : MathExtensions::GetRandomValue(-3, 3, 100)) ASSERT_TRUE(x >= -3 && x < 3) << x;
}

TEST(MathExtensions, GeneratorsAreIndependent) {
  platform::RandomGenerator a = MathExtensions::GetRandom();
  platform::RandomGenerator b = MathExtensions::GetRandom();
  // Two generators obtained back to back must not start with the same number, or callers would
  // produce identical sequences.
  EXPECT_NE(a.NextU64(), b.NextU64());
}

TEST(MathExtensions, RoundHalvesToEven) {
  // Rounding is to two decimals. 0.125 and 0.375 are exact in binary and so true ties, going to
  // the even digits 0.12 and 0.38. 1.005f is stored slightly below 1.005 and therefore rounds down
  // to 1.0.
  const std::pair<float, float> cases[] = {
      {0.125f, 0.12f}, {0.375f, 0.38f}, {1.005f, 1.0f}, {2.5f, 2.5f}, {-0.125f, -0.12f}, {12.3456f, 12.35f}, {0.0f, 0.0f},
  };
  for (const auto& [in, out] : cases) EXPECT_FLOAT_EQ(out, MathExtensions::Round(in)) << "round " << in;
  // The underlying helper rounds to whole numbers: 2.5 goes down to 2 and 3.5 up to 4, since both
  // are even.
  EXPECT_EQ(2.0, Orvane::RoundHalfEven(2.5));
  EXPECT_EQ(4.0, Orvane::RoundHalfEven(3.5));
  EXPECT_EQ(-2.0, Orvane::RoundHalfEven(-2.5));
}

TEST(MathExtensions, SecToStringDropsHours) {
  // 3725 seconds is 1 hour, 2 minutes and 5 seconds. The hour is discarded, giving "2:05", and a
  // full hour wraps to "0:00".
  const std::pair<int, const char*> cases[] = {{3725, "2:05"}, {59, "0:59"}, {0, "0:00"}, {60, "1:00"}, {3599, "59:59"}, {3600, "0:00"}};
  for (const auto& [sec, text] : cases) {
    EXPECT_EQ(text, MathExtensions::SecToString(sec)) << sec;
    EXPECT_EQ(text, IntExt::SecToString(sec)) << sec;
  }
}

TEST(MathExtensions, Angles) {
  EXPECT_FLOAT_EQ(90.0f, MathExtensions::AngleBetween(0, 1, 0));
  EXPECT_FLOAT_EQ(270.0f, MathExtensions::AngleBetween(0, -1, 0));
  EXPECT_FLOAT_EQ(0.0f, MathExtensions::AngleBetween(1, 0, 360));
  // The direction (-1, 0) is 180 degrees, and adding the third argument, -135, leaves 45. Results
  // are brought into the range from 0 up to 360, which is why (0, -1) gives 270 and not -90.
  EXPECT_FLOAT_EQ(45.0f, MathExtensions::AngleBetween(-1, 0, -135));
  EXPECT_FLOAT_EQ(350.0f, MathExtensions::ClampAngle(-10, 0, 360));
  // The angle is wrapped before it is clamped: 390 becomes 30, which is inside [0, 90]. Clamping
  // first would give 90.
  EXPECT_FLOAT_EQ(30.0f, MathExtensions::ClampAngle(390, 0, 90));
  EXPECT_FLOAT_EQ(90.0f, MathExtensions::ClampAngle(120, 0, 90));
}

TEST(MathExtensions, NearestPointEarliestWinsTies) {
  // 4 and 6 are both 1 away from 5, and the earlier one is taken.
  EXPECT_EQ(4, MathExtensions::GetNearestPointi(5, {1, 4, 6, 9}));
  EXPECT_EQ(9, IntExt::GetNearestPointi(100, {1, 9}));
  EXPECT_FLOAT_EQ(0.5f, MathExtensions::GetNearestPointf(1.0f, {0.5f, 1.5f}));
  EXPECT_EQ(7, MathExtensions::GetNearestPointi(7, {})) << "an empty list gives the candidate back";
  // The distance between the smallest and largest int does not fit in an int. An overflowing
  // difference could make the far point look nearest.
  EXPECT_EQ(std::numeric_limits<int>::min(),
            MathExtensions::GetNearestPointi(std::numeric_limits<int>::min(), {std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}));
}

TEST(IntExt, PowersOfTwo) {
  // Zero and negative numbers are not powers of two. They need their own handling, because the
  // usual x & (x - 1) test also gives zero for 0.
  const std::pair<int, bool> isPow[] = {{0, false}, {1, true}, {2, true}, {3, false}, {64, true}, {96, false}, {-4, false}};
  for (const auto& [x, expected] : isPow) EXPECT_EQ(expected, IntExt::IsPowerOfTwo(x)) << x;
  // Gives the largest power of two not above the value, so 100 gives 64. Inputs of zero or less
  // give 0.
  const std::pair<int, int> prev[] = {{1, 1}, {2, 2}, {3, 2}, {100, 64}, {1024, 1024}, {0x7fffffff, 0x40000000}, {0, 0}, {-5, 0}};
  for (const auto& [v, expected] : prev) EXPECT_EQ(expected, IntExt::PrevPowerOfTwo(v)) << v;
  EXPECT_EQ(-3, IntExt::Flip(3));
  EXPECT_TRUE(IntExt::IsWithin(3, 3, 5));
  EXPECT_FALSE(IntExt::IsWithin(6, 3, 5));
}

TEST(ColorExt, HexToColor) {
  // Inputs with and without a prefix, with six to eight digits, and malformed ones.
  struct Case {
    const char* hex;
    Color expected;
  };
  const Case cases[] = {
      {"#FF000080", {1, 0, 0, 128 / 255.0f}},
      {"0x00FF00", {0, 1, 0, 1}},
      {"0000ff", {0, 0, 1, 1}},
      {"#12345", {1, 1, 1, 1}},      // too short: white
      {"#GG0000", {1, 1, 1, 1}},     // not hex: white
      {"#FF00007", {1, 0, 0, 1}},    // seven digits: no alpha pair
  };
  for (const Case& c : cases) {
    const Color got = ColorExt::HexToColor(c.hex);
    // Channels are compared one by one so that a failure names the channel.
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(c.expected[i], got[i]) << c.hex << " channel " << i;
  }
  Color out;
  // Unlike HexToColor, which answers white, the Try form reports malformed text through its return
  // value.
  EXPECT_FALSE(ColorExt::TryHexToColor("#12", out));
}

TEST(ColorExt, HexRoundTripAndNewAlpha) {
  EXPECT_EQ("FF000080", ColorExt::ColorToHex(ColorExt::HexToColor("#ff000080")));
  EXPECT_EQ("00FF00FF", ColorExt::ColorToHex({0, 1, 0, 1}));
  // Channels are limited before conversion: 2 becomes FF, while -1 and NaN become 00.
  EXPECT_EQ("FF0000FF", ColorExt::ColorToHex({2, -1, std::numeric_limits<float>::quiet_NaN(), 1}));
  EXPECT_EQ("33669900", ColorExt::ColorWithNewAlpha("#336699", 0.0f));
  // The prefix is dropped and the old FF alpha replaced. 0.5 * 255 is 127.5, which comes out as
  // 128, or 80 in hex.
  EXPECT_EQ("33669980", ColorExt::ColorWithNewAlpha("0x336699FF", 0.5f));
}

TEST(FloatExt, ArraysToValuesAndBack) {
  const float two[] = {1, 2};
  const float four[] = {0.1f, 0.2f, 0.3f, 0.4f};
  EXPECT_EQ(platform::Vec2(1, 2), FloatExt::ToVector2(two));
  EXPECT_EQ(Color(0.1f, 0.2f, 0.3f, 0.4f), FloatExt::ToColor(four));
  EXPECT_EQ(Color(1, 2, 0, 1), FloatExt::ToColor(two)) << "missing channels: 0, alpha 1";
  EXPECT_EQ((std::array<float, 2>{1, 2}), Vector2Ext::ToFloats({1, 2}));
  EXPECT_EQ((std::array<float, 4>{0.1f, 0.2f, 0.3f, 0.4f}), ColorExt::ToFloats({0.1f, 0.2f, 0.3f, 0.4f}));
  EXPECT_EQ(platform::Vec2(0, 5), Vector2Ext::ClampVec2({-3, 9}, {0, 0}, {10, 5}));
  EXPECT_TRUE(Vector2Ext::IsEqual({0.1f + 0.2f, 1}, {0.3f, 1}));
  // The comparison has a tolerance, but a difference of 0.0001 is already too large for it.
  EXPECT_FALSE(Vector2Ext::IsEqual({0.1f, 1}, {0.1001f, 1}));
}

TEST(MathExtensions, RandRangeEmptyRangesGiveMinAndWarnOnce) {
  platform::RandomGenerator random(3);
  bool warned = false;
  // The flag starts false and is set by the first empty range, so a caller that keeps it can avoid
  // repeated warnings.
  EXPECT_EQ(5, MathExtensions::RandRange(random, 5, 5, &warned, "areas"));
  EXPECT_TRUE(warned);
  EXPECT_EQ(5, MathExtensions::RandRange(random, 5, 2, &warned));
  EXPECT_EQ(2, MathExtensions::RandRangeInclusive(random, 2, 1));
  // With an inclusive upper bound [2, 2] is a valid range of one value, whereas RandRange(5, 5) is
  // empty.
  EXPECT_EQ(2, MathExtensions::RandRangeInclusive(random, 2, 2));
  for (int i = 0; i < 100; ++i) {
    const int v = MathExtensions::RandRangeInclusive(random, -1, 1);
    ASSERT_TRUE(v >= -1 && v <= 1) << v;
    // Turning the inclusive bound into an exclusive one by adding 1 in int would overflow here.
    const int top = MathExtensions::RandRangeInclusive(random, std::numeric_limits<int>::max() - 1,
                                                       std::numeric_limits<int>::max());
    ASSERT_GE(top, std::numeric_limits<int>::max() - 1);
  }
}
