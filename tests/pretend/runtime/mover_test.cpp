/*
 * Runs movables and edge-pinned nodes in small booted scenes and compares node positions with
 * values worked out by hand. The text builders produce the path points, the references to them and
 * the movable with its children; Boot loads that text and Step advances frames, after which the
 * tests read positions and the log. Frames are counted exactly, because the first update only
 * builds the movement units and motion starts with the next one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "pretend/runtime/mover.h"
#include "tests/pretend/runtime/physics_fixture.h"

namespace physics_test {
namespace {

// A movable whose children walk the points P0.. (siblings of Clouds under Canvas/Main/Path).
std::string Path(const std::vector<std::string>& points) {
  // Names follow the index, P0, P1 and so on, and Refs spells out the same names, so both must
  // change together.
  std::string children;
  for (size_t i = 0; i < points.size(); ++i)
    children += (i ? ", " : "") + Plain("P" + std::to_string(i), points[i], "[4, 4]");
  return R"({"name": "Path", "children": [)" + children + "]}";
}

// The comma after the type is already written, so fields must hold at least one entry for the JSON
// to parse.
std::string Clouds(const std::string& fields, const std::string& children) {
  return Obj("Clouds", "[0, 0]", "[10, 10]", R"({"type": "PtdMovable", )" + fields + "}", children);
}

// Refs(2) gives "m_pointReferences": ["Canvas/Main/Path/P0", "Canvas/Main/Path/P1"]. Keep n within
// the number of points passed to Path, since a reference that does not resolve fails the whole
// scene.
std::string Refs(int n) {
  std::string s = R"("m_pointReferences": [)";
  for (int i = 0; i < n; ++i) s += (i ? ", \"" : "\"") + std::string("Canvas/Main/Path/P") + std::to_string(i) + "\"";
  return s + "]";
}

class MoverTest : public PhysicsTest {
 protected:
  // The lookup result is dereferenced unchecked, so name must be an existing child of Clouds.
  Vec2 Cloud(const std::string& name) const { return game->Find("Canvas/Main/Clouds/" + name)->AnchoredPosition(); }
};

TEST_F(MoverTest, ThreePointsAtHalfSpeedTakeTwoSecondsASegmentAndStopAtTheEnd) {
  Boot(Path({"[0, 0]", "[100, 0]", "[100, 100]"}) + ", " +
       Clouds(Refs(3) + R"(, "m_speed": 0.5)", Plain("C", "[0, 0]", "[10, 10]")));
  Step();  // the first update builds the units
  EXPECT_EQ(Cloud("C"), (Vec2{0, 0}));
  // Speed counts segments per second: 60 frames of 1/60 s at 0.5 give progress 0.5, which is x =
  // 50 on the 100-unit segment.
  Step(60);
  EXPECT_NEAR(Cloud("C").x, 50.0f, 0.01f);
  Step(60);
  EXPECT_NEAR(Cloud("C").x, 100.0f, 0.01f);
  EXPECT_NEAR(Cloud("C").y, 0.0f, 0.01f);
  // The second segment needs 120 frames; the two extra ones make sure the end has been reached.
  Step(122);
  EXPECT_NEAR(Cloud("C").y, 100.0f, 0.01f);
  Step(120);
  EXPECT_EQ(Cloud("C"), (Vec2{100, 100})) << "a unit that does not loop stays at the end";
}

TEST_F(MoverTest, LoopingUnitsStartAgainFromTheFirstPoint) {
  Boot(Path({"[0, 0]", "[60, 0]"}) + ", " +
       Clouds(Refs(2) + R"(, "m_speed": 1, "m_shouldLoop": true)", Plain("C", "[0, 0]", "[10, 10]")));
  Step(62);
  EXPECT_NEAR(Cloud("C").x, 60.0f, 0.01f);
  // At speed 1 a frame covers 60 / 60 = 1 unit, so an x below 5 is only possible after a jump back
  // to the first point.
  Step(3);
  EXPECT_LT(Cloud("C").x, 5.0f);
}

TEST_F(MoverTest, AddingAChildRebuildsTheUnitsFromTheNearestSegment) {
  Boot(Path({"[0, 0]", "[100, 0]", "[100, 100]"}) + ", " +
       Clouds(Refs(3) + R"(, "m_speed": 1)", Plain("C", "[0, 0]", "[10, 10]")));
  Step(10);
  const Vec2 before = Cloud("C");
  Node* late = game->Find("Canvas/Main/Clouds")->AddChild(platform::Node::Create("Late"));
  // The distance to midpoint (100, 50) is about 11.2 and to midpoint (50, 0) about 75, so the
  // second segment is chosen.
  late->SetAnchoredPosition({95, 60});
  Step();
  EXPECT_EQ(Cloud("C"), before) << "nothing moves in the frame of a rebuild";
  EXPECT_EQ(Cloud("Late"), (Vec2{95, 60}));
  Step();
  // Late is on the second segment (midpoint (100, 50)) at progress 0.6 + one step.
  EXPECT_NEAR(Cloud("Late").x, 100.0f, 0.01f);
  // Progress is the distance from the segment's start over its length: hypot(-5, 60) / 100 =
  // 0.602, plus 1/60 for one frame, gives y of about 61.9.
  EXPECT_NEAR(Cloud("Late").y, 100.0f * (std::hypot(95.0f - 100.0f, 60.0f) / 100.0f + 1.0f / 60.0f), 0.05f);
  EXPECT_GT(Cloud("C").x, before.x);
}

TEST_F(MoverTest, BrokenPathsWarnOnceAndNeverMove) {
  struct Case {
    const char* what;
    std::string fields;
    const char* log;
  };
  const Case cases[] = {
      {"one point", Refs(1), "needs at least 2"},
      {"no points", R"("m_pointReferences": [])", "needs at least 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh game per case keeps the log of one case out of the next one's count.
    MakeGame({});
    Boot(Path({"[0, 0]", "[100, 0]"}) + ", " + Clouds(c.fields, Plain("C", "[30, 0]", "[10, 10]")));
    Step(30);
    EXPECT_EQ(Cloud("C"), (Vec2{30, 0}));
    const std::string log = game->LogText();
    const size_t first = log.find(c.log);
    EXPECT_NE(first, std::string::npos) << log;
    // Searching from one past the first hit finds a second warning, even though Step ran 30
    // frames.
    EXPECT_EQ(log.find(c.log, first + 1), std::string::npos) << "warned once";
  }
}

TEST_F(MoverTest, NaNSpeedAndMissingPointSetAtRunTimeDoNotMove) {
  Boot(Path({"[0, 0]", "[100, 0]"}) + ", " + Clouds(Refs(2), Plain("C", "[30, 0]", "[10, 10]")));
  auto* movable = Comp<PtdMovable>("Clouds");
  movable->m_speed = std::nanf("");
  // Fields changed at run time are checked again by a new init, which is called by hand here.
  movable->InitComponent(nullptr, nullptr);
  Step(10);
  EXPECT_EQ(Cloud("C"), (Vec2{30, 0}));
  EXPECT_NE(game->LogText().find("has m_speed nan"), std::string::npos) << game->LogText();

  // A valid speed is put back so that the unset point alone can hold the cloud still.
  movable->m_speed = 1.0f;
  movable->m_pointReferences[1].reset();
  movable->InitComponent(nullptr, nullptr);
  Step(10);
  EXPECT_EQ(Cloud("C"), (Vec2{30, 0}));
  EXPECT_NE(game->LogText().find("has a point that is not set"), std::string::npos);
}

// --- object mover ------------------------------------------------------------------------------------------

class ObjectMoverTest : public PhysicsTest {};

TEST_F(ObjectMoverTest, PinsNodesToTheEdgesAfterTheFirstFrameWithAnInwardCorrection) {
  struct Case {
    // Edge code: 0 is right, 1 top, 2 bottom, 3 left. Only the coordinate along that axis changes;
    // the other keeps its authored 7 or 9.
    int position;
    // Compared with the area's width for left and right and its height for top and bottom. For the
    // first case 800 - 720.6 = 79.4 is cut to 79, times 0.5 is 39.5, and 350 - 39.5 = 310.5.
    float defaultSize;
    Vec2 expected;
  };
  // Area 800 x 600; node 100 x 50 at (7, 9); ratio 0.5.
  const Case cases[] = {
      {0, 720.6f, {310.5f, 9}},   // right: 350 - 0.5 * 79 (-79.4 truncated)
      {0, 0.0f, {350, 9}},        // no correction
      {3, 900.0f, {-300, 9}},     // left: -350 + 0.5 * 100, a larger authored size moves inward too
      {1, 500.0f, {7, 225}},      // top: 275 - 0.5 * 100
      {2, 600.0f, {7, -275}},     // bottom: no difference
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    MakeGame({});
    Boot(Plain("Area", "[0, 0]", "[800, 600]") + ", " + Plain("Pinned", "[7, 9]", "[100, 50]") + ", " +
         Plain("Mover", "[0, 0]", "[1, 1]",
               R"({"type": "PtdObjectMover", "m_mainArea": "Canvas/Main/Area", "m_objects": [{"m_anchoredPosition": )" +
                   std::to_string(c.position) + R"(, "m_rect": "Canvas/Main/Pinned", "m_defaultSize": )" +
                   std::to_string(c.defaultSize) + R"(, "m_screenDifferenceRatio": 0.5}]})"));
    auto* mover = game->Get<PtdObjectMover>("Canvas/Main/Mover");
    ASSERT_NE(mover, nullptr);
    mover->StartSceneController(nullptr);
    Step();
    Node* pinned = game->Find("Canvas/Main/Pinned");
    EXPECT_NEAR(pinned->AnchoredPosition().x, c.expected.x, 0.001f);
    EXPECT_NEAR(pinned->AnchoredPosition().y, c.expected.y, 0.001f);
    EXPECT_FLOAT_EQ(mover->RectHalfX(0), 50.0f);
    EXPECT_FLOAT_EQ(mover->RectHalfY(0), 25.0f);
    // The list has one entry, so index 5 is out of range and must yield 0.
    EXPECT_FLOAT_EQ(mover->RectHalfX(5), 0.0f);
  }
}

}  // namespace
}  // namespace physics_test
