/*
 * Checks movement along one segment and along a path of joined segments, both driven by time steps
 * and a direction flag. The return values matter as much as the positions, since they tell a
 * caller when the movement is over.
 */
#include "util/waypoint.h"

#include <gtest/gtest.h>

namespace {

using Orvane::CPathwayable;
using Orvane::Waypoint;
using platform::Vec2;

const std::vector<Vec2> kCorner{{0, 0}, {100, 0}, {100, 100}};

TEST(WaypointTest, ForwardStepsReachTheEndAndTheNextStepReportsDone) {
  Waypoint w({0, 0}, {100, 0}, 1.0f);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(w.Moving(0.25f, false));
  EXPECT_TRUE(w.Moving(0.25f, false)) << "landing exactly on 1 still counts as moving";
  EXPECT_EQ(w.Cur(), (Vec2{100, 0}));
  EXPECT_FALSE(w.Moving(0.25f, false));
  EXPECT_FLOAT_EQ(w.Progress(), 1.0f);
  EXPECT_EQ(w.Cur(), (Vec2{100, 0}));
  w.Reset();
  EXPECT_EQ(w.Cur(), (Vec2{0, 0}));
  EXPECT_FLOAT_EQ(w.Progress(), 0.0f);
}

TEST(WaypointTest, BackwardRunsTwiceAsFast) {
  Waypoint w({0, 0}, {100, 0}, 1.0f);
  w.SetProgress(1.0f);
  EXPECT_TRUE(w.Moving(0.25f, true));
  // Going backward, a 0.25 step counts as 0.5, so one step from the end lands halfway, at 50.
  EXPECT_EQ(w.Cur(), (Vec2{50, 0}));
  EXPECT_FALSE(w.Moving(0.25f, true)) << "progress 0 is off the segment";
  EXPECT_EQ(w.Cur(), (Vec2{0, 0}));
}

TEST(PathwayTest, WalksEverySegmentThenStops) {
  CPathwayable path(kCorner, 1.0f);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(path.Moving(0.25f, false));
  EXPECT_EQ(path.Cur(), (Vec2{100, 0}));
  // Changing segment uses up a whole step: the index moves to 1 but the position stays on the
  // shared corner.
  EXPECT_TRUE(path.Moving(0.25f, false)) << "steps on to the second segment";
  EXPECT_EQ(path.Cur(), (Vec2{100, 0}));
  EXPECT_EQ(path.CurIdx(), 1);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(path.Moving(0.25f, false));
  EXPECT_EQ(path.Cur(), (Vec2{100, 100}));
  EXPECT_FALSE(path.Moving(0.25f, false));
  // Backward: two steps a segment.
  EXPECT_TRUE(path.Moving(0.25f, true));
  EXPECT_EQ(path.Cur(), (Vec2{100, 50}));
}

TEST(PathwayTest, SetProgressStartsOnTheNearestSegment) {
  CPathwayable path(kCorner, 1.0f);
  // The closest point on the first segment is (60, 0), which is 60 of its 100 units, hence 0.6.
  path.SetProgress({60, 5});
  EXPECT_EQ(path.CurIdx(), 0);
  EXPECT_NEAR(path.WayPoints()[0].Progress(), 0.6f, 0.01f);
  EXPECT_EQ(path.Cur(), (Vec2{0, 0})) << "Cur waits for the next step";
  path.SetProgress({100, 70});
  EXPECT_EQ(path.CurIdx(), 1);
  EXPECT_NEAR(path.WayPoints()[1].Progress(), 0.7f, 0.01f);
  EXPECT_NEAR(path.WayPoints()[0].Progress(), 0.0f, 0.0f) << "reset first";
}

TEST(PathwayTest, TiesGoToTheEarlierSegment) {
  CPathwayable path({{0, 0}, {100, 0}, {200, 0}}, 1.0f);
  // The point is the end of one segment and the start of the next, so both distances are 0.
  auto nearest = path.GetNearestPoint({100, 0});
  ASSERT_TRUE(nearest.has_value());
  EXPECT_EQ(nearest->Min(), (Vec2{0, 0}));
  EXPECT_EQ(path.CurIdx(), 0);
}

TEST(PathwayTest, PathsWithoutSegmentsDoNotMove) {
  for (const std::vector<Vec2>& points : {std::vector<Vec2>{}, std::vector<Vec2>{{5, 5}}}) {
    CPathwayable path(points, 1.0f);
    path.SetCur({7, 7});
    EXPECT_FALSE(path.HasSegments());
    EXPECT_FALSE(path.Moving(0.5f, false));
    EXPECT_FALSE(path.Moving(0.5f, true));
    EXPECT_EQ(path.Cur(), (Vec2{7, 7}));
    EXPECT_FALSE(path.GetNearestPoint({0, 0}).has_value());
    // There is no segment to choose or rewind here; these calls only have to return normally.
    path.SetProgress({1, 1});
    path.Reset();
  }
}

}  // namespace
