/*
 * Follows an object dropped on a bin from the hit to its return. The bin's collision trigger sends
 * an event to the bin itself; its PtdDestroyer then takes the food under its own node, pulls it to
 * the anchor while shrinking it, marks it destroyed and sends an event of its own. If the food has
 * a PtdRespawnable, the next step resets it, and after a hidden pause it pops back in. Waits are
 * counted in frames, 60 to the second.
 */
#include <gtest/gtest.h>

#include "tests/pretend/runtime/physics_fixture.h"

namespace physics_test {
namespace {

// A 200 x 100 bin that swallows what is dropped on it, pulling it to `anchor` (fractions of its size).
std::string Bin(const std::string& anchor = "[0, 0.5]") {
  // The ids tie the parts together: the trigger names the moving "food" first, and its event must
  // be the one that m_destroyEvs waits for.
  return Obj("Bin", "[300, 0]", "[200, 100]",
             R"({"type": "PtdCollider", "m_colliders": [{"m_id": "bin", "m_area": "Canvas/Main/Bin"}],
                 "m_collisionTriggers": [{"m_colliderId": "food", "m_otherColliderId": "bin",
                                          "m_senderEv": )" + Send("bin", "ev_into_bin") + R"(}]},
                {"type": "PtdDestroyer", "m_destroyEvs": [{"m_type": 0, "m_eventId": "ev_into_bin",
                  "m_anchorFromCenter": )" + anchor + R"(, "m_onDestroyedEv": )" + Send("bin", "ev_eaten") + "}]}");
}

// The area path is fixed to Canvas/Main/Food, so a scene holds one food, directly under Main.
// `extra` is added as further component JSON.
std::string Food(const std::string& extra, bool saveable = false) {
  std::string comps = R"({"type": "PtdCollider", "m_colliders": [{"m_id": "food", "m_area": "Canvas/Main/Food"}]})";
  if (!extra.empty()) comps += ", " + extra;
  return Obj("Food", "[-400, 200]", "[80, 80]", comps, "", saveable);
}

const char* kRespawn = R"({"type": "PtdRespawnable", "m_respawnTime": 1.5})";

class DestructionTest : public PhysicsTest {
 protected:
  // Puts the food on the bin and lets go of it there; steps until the pull-in has finished.
  void Throw() {
    NodeOf("Food")->SetAnchoredPosition({310, 10});
    Drop("Food");
    // Stopping in the very frame the swallow ends matters: the reset comes one step later, and
    // callers look at the state between. The 60 frames are a limit for when nothing is swallowed.
    for (int i = 0; i < 60 && !Object("Food")->IsDestroyed(); ++i) Step();
    ASSERT_TRUE(Object("Food")->IsDestroyed()) << game->LogText();
  }
  Vec2 Scale() const { return NodeOf("Food")->LocalScale(); }
};

TEST_F(DestructionTest, SwallowPullsTheObjectInAndShrinksIt) {
  Boot(Bin() + ", " + Food("") + ", " + Watcher());
  NodeOf("Food")->SetAnchoredPosition({310, 10});
  Drop("Food");
  Step();
  EXPECT_TRUE(Object("Food")->IsInAction()) << "being pulled in";
  EXPECT_EQ(ParentNameOf("Food"), "Bin");
  EXPECT_EQ(Comp<PtdDestroyer>("Bin")->PendingCount(), 1u);
  for (int i = 0; i < 19; ++i) Step();
  EXPECT_TRUE(Object("Food")->IsDestroyed());
  EXPECT_FALSE(Object("Food")->IsInAction());
  // Anchor [0, 0.5] of a 200 x 100 bin is (0, 50), measured from its centre and local to the bin.
  EXPECT_EQ(PosOf("Food"), (Vec2{0, 50}));
  EXPECT_EQ(Scale(), (Vec2{0, 0}));
  EXPECT_FALSE(Seen("watch:got ev_eaten").empty());
  EXPECT_EQ(Comp<PtdDestroyer>("Bin")->PendingCount(), 0u);
  // Without a respawnable it stays swallowed.
  Step(200);
  EXPECT_TRUE(Object("Food")->IsDestroyed());
  EXPECT_EQ(ParentNameOf("Food"), "Bin");
}

TEST_F(DestructionTest, AMatchingEventThatIsNoCollisionSwallowsNothing) {
  Boot(Bin() + ", " + Food(""));
  PtdDestroyer* bin = Comp<PtdDestroyer>("Bin");
  // The ids match, but a plain event carries no collider, so there is nothing to pull in and the
  // call returns false.
  EXPECT_FALSE(bin->OnReceiveEvent(BaseSenderEv("bin", "ev_into_bin"), EventScope::Internal));
  EXPECT_EQ(bin->PendingCount(), 0u);
  EXPECT_EQ(ParentNameOf("Food"), "Main");
}

TEST_F(DestructionTest, RespawnResetsAfterTheSwallowAndReportsAfterThePopIn) {
  // First stands before Food in the scene, so finding Food at index 0 later shows that the reset
  // moved it.
  Boot(Bin() + ", " + Obj("First", "[0, 400]", "[10, 10]") + ", " + Food(kRespawn));
  Throw();
  EXPECT_EQ(ParentNameOf("Food"), "Bin");
  ptd_test::Journal().clear();
  Step();
  // Reset: back under Main at its start, first sibling, invisible.
  EXPECT_EQ(ParentNameOf("Food"), "Main");
  EXPECT_EQ(PosOf("Food"), (Vec2{-400, 200}));
  EXPECT_EQ(NodeOf("Food")->SiblingIndex(), 0);
  EXPECT_EQ(Scale(), (Vec2{0, 0}));
  EXPECT_TRUE(Object("Food")->IsDestroyed());
  Step(88);  // 1.48 s
  EXPECT_EQ(Scale(), (Vec2{0, 0})) << "hidden for the whole pause";
  EXPECT_TRUE(Seen("processed").empty());
  // 1 + 88 + 35 frames are about 2.07 s, just past the 1.5 s pause plus the pop.
  Step(35);  // the pop lasts 0.5 s
  EXPECT_EQ(Scale(), (Vec2{1, 1}));
  EXPECT_FALSE(Object("Food")->IsDestroyed());
  EXPECT_EQ(Seen("ctl1:processed").size(), 1u) << ::testing::PrintToString(Seen());
}

TEST_F(DestructionTest, ObjectInActionIsNotResetUntilTheFlagClears) {
  Boot(Bin() + ", " + Food(kRespawn));
  Throw();
  Object("Food")->SetIsInAction(true);
  Step(5);
  EXPECT_EQ(ParentNameOf("Food"), "Bin");
  Object("Food")->SetIsInAction(false);
  Step();
  EXPECT_EQ(ParentNameOf("Food"), "Main");
}

TEST_F(DestructionTest, RespawnPositionAndCustomSwallowTween) {
  const std::string extra = R"({"type": "PtdRespawnable", "m_respawnTime": 0.3, "m_hasRespawnPos": true,
                                "m_respawnPos": [-100, -100]}, )" +
                            ScaleTween("tw_gone", "[0.5, 0.5]", 0.2f);
  Boot(Bin() + ", " + Food(extra));
  auto* d = Comp<PtdDestroyer>("Bin");
  // Set on the live component, since Bin() has no such option; the id names a tween of the
  // swallowed food, not of the bin.
  d->m_destroyEvs[0].m_destroyTweenId = "tw_gone";
  Throw();
  EXPECT_EQ(Scale(), (Vec2{0.5f, 0.5f})) << "the object's own tween instead of the standard shrink";
  Step(60);
  EXPECT_FALSE(Object("Food")->IsDestroyed());
  EXPECT_EQ(PosOf("Food"), (Vec2{-100, -100}));
  EXPECT_EQ(Scale(), (Vec2{1, 1}));
}

TEST_F(DestructionTest, ASaveWhileSwallowedKeepsTheFoodWhereItComesBack) {
  struct Case {
    const char* when;
    const char* respawnable;
    int frames;  // after the drop; -1 saves at the frame the swallow ends, before the reset
    Vec2 expected;
  };
  const char* kRespawnSpot = R"({"type": "PtdRespawnable", "m_respawnTime": 1.5, "m_hasRespawnPos": true,
                                 "m_respawnPos": [-100, -150]})";
  for (const Case& c : {Case{"in the middle of the pull-in", kRespawn, 8, {-400, 200}},
                        Case{"in the pull-in, with a respawn spot", kRespawnSpot, 8, {-100, -150}},
                        Case{"swallowed, not yet reset", kRespawn, -1, {-400, 200}}}) {
    SCOPED_TRACE(c.when);
    // A new game for each row keeps one row's save out of the next.
    MakeGame({});
    Boot(Bin() + ", " + Food(c.respawnable, true));
    if (c.frames < 0) {
      Throw();
    } else {
      NodeOf("Food")->SetAnchoredPosition({310, 10});
      Drop("Food");
      Step(c.frames);
      ASSERT_TRUE(Object("Food")->IsInAction());
    }
    ASSERT_EQ(ParentNameOf("Food"), "Bin");
    // Entering the scene again saves and reloads the food. What is kept is the place where it
    // would respawn, not its place in the bin.
    Controller()->ToScene("Play");
    Step();
    ASSERT_NE(Object("Food"), nullptr);
    EXPECT_EQ(ParentNameOf("Food"), "Main");
    EXPECT_EQ(PosOf("Food"), c.expected);
    EXPECT_EQ(Scale(), (Vec2{1, 1}));
    EXPECT_EQ(Object("Food")->Parent(), nullptr);
  }
}

}  // namespace
}  // namespace physics_test
