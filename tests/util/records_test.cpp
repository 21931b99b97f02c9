/*
 * Covers the small value records, namely a capped counter, a lazily normalised random range and a
 * two-number grid, together with the frame-driven timer. The tests drive each object through a
 * sequence of calls and check its state between them. Boundary behaviour is the main subject:
 * reaching the maximum, passing the duration, and NaN, zero or negative settings.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "util/records.h"
#include "util/timer.h"

using Orvane::CapacityData;
using Orvane::GridData;
using Orvane::RangeData;
using Orvane::Chrono::Timer;
using Orvane::Chrono::TimerData;

TEST(CapacityData, CountsUpToTheCeilingAndResets) {
  CapacityData c(3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(c.Add()) << "add " << i;
  EXPECT_FALSE(c.Add());
  EXPECT_TRUE(c.IsFull());
  EXPECT_EQ(3, c.Cur());
  c.Reset();
  EXPECT_EQ(0, c.Cur());
  EXPECT_FALSE(c.IsAny());

  // The second argument is the starting count, and Reset returns to it rather than to zero.
  CapacityData d(3, 1);
  d.Add();
  d.Reset();
  EXPECT_EQ(1, d.Cur());

  // The copy takes over the starting count as well: 2 grows to 3 and Reset brings it back to 2.
  CapacityData copy = CapacityData::From(CapacityData(5, 2));
  copy.Add();
  copy.Reset();
  EXPECT_EQ(2, copy.Cur());
  EXPECT_EQ(5, copy.Max());
}

TEST(CapacityData, RemoveStopsAtZeroAndCountAboveMaxKeepsGrowing) {
  CapacityData c(2);
  EXPECT_FALSE(c.Remove());
  EXPECT_EQ(0, c.Cur());
  c.SetCur(1);
  EXPECT_TRUE(c.Remove());
  EXPECT_EQ(0, c.Cur());
  // SetCur does not limit its argument, so the count can stand above the maximum of 2.
  c.SetCur(5);
  EXPECT_TRUE(c.Add()) << "only equality stops the count";
  EXPECT_EQ(6, c.Cur());
}

TEST(RangeData, NormalisedOnFirstUse) {
  // Bounds are limited to 0..1000, and a maximum below the minimum is raised to it, so {3, 1}
  // becomes {3, 3}. A NaN minimum becomes 0 and a NaN maximum ends up equal to the minimum.
  struct Case {
    float min, max, expMin, expMax;
  };
  const Case cases[] = {
      {-5, 2000, 0, 1000}, {3, 1, 3, 3}, {2, 4, 2, 4}, {NAN, 5, 0, 5}, {1, NAN, 1, 1}, {1500, 2000, 1000, 1000},
  };
  for (const Case& c : cases) {
    RangeData r(c.min, c.max);
    EXPECT_FALSE(r.m_hasClamped);
    // The first draw triggers the normalising, so the fields are checked after it.
    const float v = r.GetRand();
    EXPECT_TRUE(r.m_hasClamped);
    EXPECT_EQ(c.expMin, r.m_min) << "from [" << c.min << ", " << c.max << "]";
    EXPECT_EQ(c.expMax, r.m_max) << "from [" << c.min << ", " << c.max << "]";
    EXPECT_GE(v, r.m_min);
    EXPECT_LE(v, r.m_max);
  }
  RangeData fixed(3, 1);
  EXPECT_EQ(3.0f, fixed.GetRand());
  // Later changes are not normalised again.
  fixed.m_min = -1;
  // m_hasClamped is already set, which makes this call do nothing.
  fixed.Clamp();
  EXPECT_EQ(-1.0f, fixed.m_min);
}

TEST(RangeData, DrawsStayInsideTheRange) {
  RangeData r(1.0f, 2.0f);
  for (int i = 0; i < 200; ++i) {
    const float v = r.GetRand();
    ASSERT_GE(v, 1.0f);
    ASSERT_LT(v, 2.0f);
  }
}

TEST(GridData, IndexerAndEquality) {
  GridData g(2, 5);
  EXPECT_EQ(2, g[0]);
  EXPECT_EQ(5, g[1]);
  // Index 0 selects the first number, and the larger indices used here, 1, 3 and 7, select the
  // second.
  EXPECT_EQ(5, g[7]);
  g[3] = 9;
  EXPECT_TRUE(g.IsEqual(GridData(2, 9)));
  EXPECT_FALSE(g.IsEqual(GridData(9, 2)));
}

TEST(Timer, ExpiresInTheFrameThatPassesTheDuration) {
  Timer t(1);
  EXPECT_TRUE(t.UpdateTimer(0.5f));
  EXPECT_TRUE(t.UpdateTimer(0.5f)) << "exactly the duration is still running";
  // The timer stops once the elapsed time is above the duration, not when it equals it.
  EXPECT_FALSE(t.UpdateTimer(1.0f / 60.0f));
  EXPECT_GT(t.GetPercentage(), 1.0f);
  EXPECT_LT(t.GetDeltaTime(), 0.0f);

  Timer zero(0);
  EXPECT_FALSE(zero.UpdateTimer(1.0f / 60.0f));
}

TEST(Timer, MultiplierAndOwnCopyOfData) {
  TimerData data(1.0f, 2.0f);
  Timer t(data);
  // Starts at 1 to count the call that returns false and ends the loop.
  int frames = 1;
  while (t.UpdateTimer(1.0f / 60.0f)) ++frames;
  // A multiplier of 2 halves the duration in frame time (give or take the frame that crosses it).
  EXPECT_NEAR(0.5, frames / 60.0, 1.0 / 60.0) << frames << " frames";
  EXPECT_EQ(0.0f, data.Cur()) << "the caller's record is not changed";
}

TEST(Timer, AddTimeGivesTimeBackWithinRange) {
  Timer t(2.0f);
  t.UpdateTimer(1.5f);
  t.AddTime(0.5f);
  // Adding time reduces the elapsed time: 1.5 - 0.5 = 1.0. The result is kept between 0 and the
  // duration, so -10 below stops at 2.
  EXPECT_FLOAT_EQ(1.0f, t.GetCurrentTime());
  t.AddTime(5.0f);
  EXPECT_EQ(0.0f, t.GetCurrentTime());
  t.AddTime(-10.0f);
  EXPECT_EQ(2.0f, t.GetCurrentTime());
  EXPECT_EQ(1.0f, t.GetPercentage());
  t.Reset();
  EXPECT_EQ(0.0f, t.GetCurrentTime());
}

TEST(Timer, ZeroDurationPercentageIsDoneNotNaN) {
  Timer t(0.0f);
  t.UpdateTimer(0.0f);
  // 0 / 0 would be NaN, so a duration of zero or less counts as complete.
  EXPECT_EQ(1.0f, t.GetPercentage());
  Timer negative(-1.0f);
  EXPECT_EQ(1.0f, negative.GetPercentage());
}
