/*
 * Simulates falls frame by frame and compares heights and speeds with worked values. Drop starts a
 * fall, and each Step then adds speed and moves the toy. Touching a ground first marks the
 * landing, then either settles the toy or sends it into a bounce, depending on its speed. A grab
 * or a report from another controller ends the fall early.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/pretend/runtime/physics_fixture.h"

namespace physics_test {
namespace {

// How far a fall has gone after n steps: every step adds 60 to a speed of 120, at 1/60 s a step.
float FallDistance(int n) { return 2.0f * n + 0.5f * n * (n + 1); }

// The name is fixed because Gravity() looks the component up under Toy, so a scene can hold one of
// these.
std::string Toy(const std::string& pos, const std::string& size = "[100, 100]") {
  return Obj("Toy", pos, size, R"({"type": "PtdGravityable"})");
}

class GroundTest : public PhysicsTest {
 protected:
  PtdGravityable* Gravity() const { return Comp<PtdGravityable>("Toy"); }
  // Steps until the fall ends (at most `limit` frames); the number of frames taken.
  int StepUntilSettled(int limit = 2000) {
    // The check follows the step, so the result is at least 1 even if the fall had already ended.
    // Running into the limit gives -1, which callers rule out by asserting a value above 0.
    for (int i = 1; i <= limit; ++i) {
      Step();
      if (!Gravity()->ShouldFall()) return i;
    }
    return -1;
  }
};

TEST_F(GroundTest, FirstStepMovesThreeUnitsAndTheSpeedGrowsPerStep) {
  Boot(Toy("[0, 0]") + ", " + Ground("Floor", "[0, -400]", "[1900, 20]"));
  Drop("Toy");
  EXPECT_TRUE(Object("Toy")->IsInAction());
  Step();
  // The speed grows before the move: 120 + 60 is 180, and 180 / 60 gives 3 units, not the 2 that
  // the initial speed would give.
  EXPECT_FLOAT_EQ(PosOf("Toy").y, -3.0f);
  EXPECT_FLOAT_EQ(Gravity()->Speed(), 180.0f);
  Step(4);
  // The five steps move 3, 4, 5, 6 and 7 units, 25 in all.
  EXPECT_FLOAT_EQ(PosOf("Toy").y, -FallDistance(5));
}

TEST_F(GroundTest, SoftLandingStopsInTheNextFrameWithoutBounce) {
  // The toy's bottom (-50) first reaches the ground's top (-95) at step 8, at speed 600.
  Boot(Toy("[0, 0]") + ", " + Ground("Floor", "[0, -105]", "[400, 20]"));
  Drop("Toy");
  // After 7 steps the toy has fallen 42 and its bottom is at -92, still above -95. The eighth step
  // brings it to 52 and -102, which is the first overlap.
  Step(8);
  EXPECT_TRUE(Gravity()->BeganLanded());
  EXPECT_FLOAT_EQ(Gravity()->Speed(), 600.0f);
  EXPECT_FALSE(Gravity()->IsBouncing());
  // Settling takes a frame of its own. It resets the speed to 120 for the next fall and does not
  // move the toy, which rests at -52 where the overlap was found.
  Step();
  EXPECT_FALSE(Gravity()->ShouldFall());
  EXPECT_FALSE(Gravity()->BeganLanded());
  EXPECT_FLOAT_EQ(Gravity()->Speed(), 120.0f);
  EXPECT_FALSE(Object("Toy")->IsInAction());
  EXPECT_FLOAT_EQ(PosOf("Toy").y, -FallDistance(8));
}

TEST_F(GroundTest, HardLandingBouncesUpAThirdAndSettlesAtTheLandingHeight) {
  // Reaches the ground at step 18, at speed 1200.
  Boot(Toy("[0, 0]") + ", " + Ground("Floor", "[0, -257]", "[400, 20]"));
  Drop("Toy");
  Step(18);
  const float landedAt = PosOf("Toy").y;
  EXPECT_FLOAT_EQ(landedAt, -FallDistance(18));
  ASSERT_TRUE(Gravity()->IsBouncing());
  // The bounce takes a third of the landing speed and turns its sign, 1200 to -400. A negative
  // speed moves the toy up.
  EXPECT_FLOAT_EQ(Gravity()->Speed(), -400.0f);
  Step();
  EXPECT_GT(PosOf("Toy").y, landedAt) << "the bounce goes up first";
  const int frames = StepUntilSettled();
  ASSERT_GT(frames, 0);
  EXPECT_FLOAT_EQ(PosOf("Toy").y, landedAt);
  EXPECT_FALSE(Object("Toy")->IsInAction());
}

TEST_F(GroundTest, AFallBelowTheScreenIsPushedUpToRestAboveTheBottom) {
  struct Case {
    const char* what;
    std::string ground;
  };
  const Case cases[] = {
      {"a ground below the screen", ", " + Ground("Floor", "[0, -900]", "[1900, 200]")},
      {"no ground at all", ""},
      {"a ground without an area", ", " + Obj("Floor", "[0, -300]", "[1900, 20]", R"({"type": "PtdGroundable"})")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeGame({});
    Boot(Toy("[0, 300]") + c.ground);
    Drop("Toy");
    bool pushedUp = false;
    for (int i = 0; i < 2000 && Gravity()->ShouldFall(); ++i) {
      Step();
      if (Gravity()->IsBouncing() && Gravity()->Speed() < 0.0f) {
        // Upward speeds are negative, so this asks for a push of 500 or more. The flag remembers
        // it, because the speed climbs back through zero before the toy settles.
        pushedUp = pushedUp || Gravity()->Speed() <= -500.0f;
      }
    }
    EXPECT_FALSE(Gravity()->ShouldFall());
    EXPECT_TRUE(pushedUp);
    // Bottom edge 10 units above the screen bottom: -540 + 50 + 10.
    EXPECT_FLOAT_EQ(PosOf("Toy").y, -480.0f);
  }
}

TEST_F(GroundTest, GroundWithoutAreaIsReportedAtInit) {
  Boot(Toy("[0, 0]") + ", " + Obj("Floor", "[0, -300]", "[1900, 20]", R"({"type": "PtdGroundable"})"));
  EXPECT_NE(game->LogText().find("has no m_groundArea"), std::string::npos) << game->LogText();
}

TEST_F(GroundTest, LandingPartlyOutsideTheScreenWidthIsPulledBackBeforeSettling) {
  // Right edge at 1000 + 50, past the half screen 960; fully inside once x <= 910.
  Boot(Toy("[1000, 0]") + ", " + Ground("Floor", "[0, -105]", "[4000, 20]"));
  Drop("Toy");
  Step(8);
  ASSERT_TRUE(Gravity()->BeganLanded());
  Step();
  // The pull is 350 units a second, about 5.83 a frame. From 1000 it takes 16 such moves to get to
  // 910 or less, ending near 906.67, so the final x lies less than one move below 910.
  EXPECT_FLOAT_EQ(PosOf("Toy").x, 1000.0f - 350.0f / 60.0f);
  EXPECT_TRUE(Gravity()->ShouldFall()) << "not settled while outside";
  ASSERT_GT(StepUntilSettled(), 0);
  EXPECT_LE(PosOf("Toy").x, 910.0f);
  EXPECT_GT(PosOf("Toy").x, 910.0f - 350.0f / 60.0f);
}

TEST_F(GroundTest, AnObjectWiderThanTheScreenSettles) {
  // At 2400 wide the toy cannot fit a screen of 1920 at any x. Waiting for it to be inside would
  // never end, so it settles in the ninth frame with x unchanged.
  Boot(Toy("[100, 0]", "[2400, 100]") + ", " + Ground("Floor", "[0, -105]", "[4000, 20]"));
  Drop("Toy");
  Step(9);
  EXPECT_FALSE(Gravity()->ShouldFall());
  EXPECT_FLOAT_EQ(PosOf("Toy").x, 100.0f);
}

TEST_F(GroundTest, GrabMidFallStopsTheFallAndTheNextDropStartsAfresh) {
  Boot(Toy("[0, 200]") + ", " + Ground("Floor", "[0, -400]", "[1900, 20]"));
  Drop("Toy");
  Step(10);
  Grab("Toy");
  EXPECT_FALSE(Gravity()->ShouldFall());
  // The grab resets the speed as well, so the first step after the second drop moves 3 units.
  // Carried on from step 10, the fall would have moved 13.
  EXPECT_FLOAT_EQ(Gravity()->Speed(), 120.0f);
  const float y = PosOf("Toy").y;
  Step(10);
  EXPECT_FLOAT_EQ(PosOf("Toy").y, y) << "held objects do not fall";
  Drop("Toy");
  Step();
  EXPECT_FLOAT_EQ(PosOf("Toy").y, y - 3.0f);
}

TEST_F(GroundTest, ObjectsWithoutGravitableAreIgnored) {
  Boot(Obj("Box", "[0, 0]", "[100, 100]") + ", " + Ground("Floor", "[0, -400]", "[1900, 20]"));
  Drop("Box");
  Step(5);
  EXPECT_FALSE(Object("Box")->IsInAction());
  EXPECT_FLOAT_EQ(PosOf("Box").y, 0.0f);
  // Without a PtdGravityable the dropped box is not taken into the list of falling objects, while
  // the floor is registered regardless.
  EXPECT_TRUE(Ctl<PtdGroundController>()->Gravityables().empty());
  EXPECT_EQ(Ctl<PtdGroundController>()->Groundables().size(), 1u);
}

TEST_F(GroundTest, AnotherControllersReportEndsTheFall) {
  Boot(Toy("[0, 200]") + ", " + Ground("Floor", "[0, -400]", "[1900, 20]"));
  Drop("Toy");
  Step(3);
  // A null reporter leaves no controller out, so the ground controller receives this like a report
  // from elsewhere and takes the toy off its list in mid-fall.
  Controller()->OnComponentProcessed(nullptr, Gravity());
  EXPECT_FALSE(Gravity()->ShouldFall());
  EXPECT_TRUE(Ctl<PtdGroundController>()->Gravityables().empty());
  const float y = PosOf("Toy").y;
  Step(3);
  EXPECT_FLOAT_EQ(PosOf("Toy").y, y);
}

TEST_F(GroundTest, GeneratedFootprintLandsByTheFeet) {
  // The footprint is a 20-high strip at the toy's bottom, so a thin ledge level with the toy's middle is
  // passed by and the floor below stops it.
  const std::string gravity = R"({"type": "PtdGravityable", "m_useOtherArea": true, "m_otherArea": {
      "m_reference": "Canvas/Main/Toy", "m_parent": "Canvas/Main/Toy", "m_id": "foot",
      "m_sizeMultiplier": [1, 0.2], "m_anchor": 2}})";
  // The strip covers -50 to -30 of the toy. The ledge, from 35 to 45, lies within the toy's full
  // height but above the strip, so only the floor counts, reached at step 8 as in the soft
  // landing.
  Boot(Obj("Toy", "[0, 0]", "[100, 100]", gravity) + ", " + Ground("Ledge", "[0, 40]", "[400, 10]") + ", " +
       Ground("Floor", "[0, -105]", "[400, 20]"));
  ASSERT_NE(game->Find("Canvas/Main/Toy/foot"), nullptr);
  Drop("Toy");
  Step(8);
  EXPECT_TRUE(Gravity()->BeganLanded());
  EXPECT_FLOAT_EQ(PosOf("Toy").y, -FallDistance(8));
}

}  // namespace
}  // namespace physics_test
