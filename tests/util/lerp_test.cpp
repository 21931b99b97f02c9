/*
 * Steps a two-dimensional lerp by hand-picked frame times and checks the value written on each
 * call. The object accumulates time, so the order of calls matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "util/lerp.h"

using Orvane::Generic::CLerp;
using platform::Vec2;

TEST(CLerp, GlidesThenArrivesThenStops) {
  CLerp lerp({0, 0}, {10, -10}, 1.0f);
  Vec2 cur{99, 99};
  // 0.4 of a 1 second glide gives 0.4 * 10 = 4, overwriting the 99 placed there beforehand.
  ASSERT_TRUE(lerp.IsLerping(0.4f, cur));
  EXPECT_NEAR(4.0f, cur.x, 1e-4f);
  EXPECT_NEAR(-4.0f, cur.y, 1e-4f);
  ASSERT_TRUE(lerp.IsLerping(0.4f, cur));
  EXPECT_NEAR(8.0f, cur.x, 1e-4f);
  // Time reaches 1.2, past the duration, yet this call still returns true so the caller can apply
  // the end point.
  ASSERT_TRUE(lerp.IsLerping(0.4f, cur));
  EXPECT_EQ(Vec2(10, -10), cur) << "the arriving step gives the end exactly";
  EXPECT_FALSE(lerp.IsLerping(0.4f, cur));
  EXPECT_EQ(Vec2(0, 0), cur);

  lerp.Replay();
  ASSERT_TRUE(lerp.IsLerping(0.5f, cur));
  EXPECT_NEAR(5.0f, cur.x, 1e-4f);
}

TEST(CLerp, ZeroDurationNeverGivesNaN) {
  CLerp lerp({1, 1}, {3, 3}, 0.0f);
  Vec2 cur;
  ASSERT_TRUE(lerp.IsLerping(0.0f, cur)) << "a paused first frame";
  EXPECT_FALSE(std::isnan(cur.x));
  EXPECT_EQ(Vec2(3, 3), cur);
  // A zero-time first frame does not finish the lerp: one more step still reports the end before
  // it stops.
  ASSERT_TRUE(lerp.IsLerping(1.0f / 60.0f, cur));
  EXPECT_EQ(Vec2(3, 3), cur);
  EXPECT_FALSE(lerp.IsLerping(1.0f / 60.0f, cur));

  CLerp empty;
  EXPECT_FALSE(empty.IsLerping(0.1f, cur));
}
