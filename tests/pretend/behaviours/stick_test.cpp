// Sticking to a dropped-on area, attaching on events, and the stacking and aligning containers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/node.h"
#include "pretend/behaviours/stick.h"
#include "tests/pretend/behaviours/freeplay_fixture.h"

namespace behaviour_test {
namespace {

// Drops an egg onto a pan, attaches it to a plate by a menu event, and checks how containers line
// up their children. A drop makes the egg's collider send ev_onpan, its stick element answers by
// changing parents and gliding, and ev_stuck follows at the end. Two parents are involved: the
// node's place in the tree and the owning object, and these can change at different moments.
// Timings are counted in frames, about 60 to the second, so step counts must be kept in line with
// durations. The arrangement tests need no scene and work on bare nodes.
class StickTest : public FreePlayTest {
 protected:
  // The two arguments go straight into the stick element. The egg is saveable, which the tests
  // that enter the scene again depend on. Its Hit area sits 5 right and 5 up from its centre, so
  // centring the area is not the same as centring the egg.
  void BootKitchen(bool centerToParent, float duration) {
    Boot(Obj("Pan", "[300, 0]", "[200, 200]",
             R"({"type": "PtdDraggable"}, {"type": "PtdCollider", "m_colliders": [{"m_id": "pan_in", "m_area": "Canvas/Main/Pan/Inside"}]})",
             Plain("Inside", "[20, 0]", "[150, 150]")) +
         ", " +
         Obj("Plate", "[0, -300]", "[200, 100]", "", Plain("Spot", "[0, 20]", "[50, 50]")) + ", " +
         Obj("Egg", "[-300, 0]", "[60, 60]",
             std::string(R"({"type": "PtdDraggable"}, {"type": "PtdCollider", "m_colliders": [{"m_id": "egg", "m_area": "Canvas/Main/Egg/Hit"}],
                 "m_collisionTriggers": [{"m_colliderId": "egg", "m_otherColliderId": "pan_in", "m_senderEv": {"m_senderId": "egg", "m_eventId": "ev_onpan"}}]},
                 {"type": "PtdStickable", "m_stickEvs": [{"m_type": 0, "m_eventId": "ev_onpan", "m_centerToParent": )") +
                 (centerToParent ? "true" : "false") + R"(, "m_offset": [10, 0], "m_duration": )" + std::to_string(duration) +
                 R"(, "m_onStickedEv": {"m_senderId": "egg", "m_eventId": "ev_stuck"}}]},
                 {"type": "PtdAttachable", "m_attachEvs": [{"m_type": 1, "m_eventId": "ev_toplate", "m_senderId": "menu",
                   "m_parent": "Canvas/Main/Plate", "m_parentArea": "Canvas/Main/Plate/Spot", "m_onAttachedEv": {"m_senderId": "egg", "m_eventId": "ev_attached"}}]})",
             Plain("Hit", "[5, 5]", "[40, 40]"), true) +
         ", " + Watcher());
  }
  // Returns while a glide of 0.2 s is still under way, so callers step further before they check
  // the resting place.
  void DragTo(const std::string& from, Vec2 to) {
    game->Input().Drag(platform::InputDriver::PointOf(*game->Find(from)), to, 10);
    Run();
  }
  Vec2 Screen(const std::string& path) const { return platform::InputDriver::PointOf(*game->Find(path)); }
};

TEST_F(StickTest, CenteredStickGlidesOntoTheAreaAndFollowsThePan) {
  BootKitchen(true, 0.0f);
  DragTo("Canvas/Main/Egg", Screen("Canvas/Main/Pan/Inside"));
  EXPECT_EQ(ParentNameOf("Egg"), "Inside") << "re-parented at once";
  EXPECT_EQ(Object("Egg")->Parent(), Object("Pan"));
  // The egg counts as busy for the length of the glide and is released when it ends.
  EXPECT_TRUE(Object("Egg")->IsInAction());
  EXPECT_TRUE(Events().empty() || Events().back() != "ev_stuck");
  // 0.2 s is 12 frames: after 11 the glide is still running, and two more carry it past the end.
  Step(11);
  EXPECT_TRUE(Comp<PtdStickable>("Egg")->IsGliding()) << "a zero duration glides 0.2 s";
  Step(2);
  EXPECT_FALSE(Comp<PtdStickable>("Egg")->IsGliding());
  EXPECT_FALSE(Object("Egg")->IsInAction());
  // Hit has to end at the offset (10, 0) inside the area, and it sits at (5, 5) within the egg, so
  // the egg itself goes to (5, -5).
  EXPECT_EQ(PosOf("Egg"), (Vec2{5, -5})) << "its area ends on the offset";
  EXPECT_EQ(Events().back(), "ev_stuck");
  EXPECT_EQ(Saved("Egg", "collider_area"), "pan_in");

  const Vec2 before = NodeOf("Egg")->WorldPosition();
  const Vec2 panBefore = NodeOf("Pan")->WorldPosition();
  // The point is within the pan's half size of 100 but outside the egg, so the drag takes hold of
  // the pan and not the food.
  const Vec2 grip = Screen("Canvas/Main/Pan") + Vec2{-80, 80};  // beside the egg
  game->Input().Drag(grip, grip + Vec2{130, -40}, 10);
  Run();
  EXPECT_EQ(ParentNameOf("Egg"), "Inside") << "the food rides along with the pan";
  // The pan's travel is measured instead of taken from the drag, so the egg is compared with what
  // the pan really did.
  const Vec2 moved = NodeOf("Pan")->WorldPosition() - panBefore;
  EXPECT_GT(moved.x, 50.0f);
  EXPECT_NEAR(NodeOf("Egg")->WorldPosition().x - before.x, moved.x, 0.01f);
  EXPECT_NEAR(NodeOf("Egg")->WorldPosition().y - before.y, moved.y, 0.01f);
}

TEST_F(StickTest, UncenteredStickGlidesFirstAndReparentsAtTheEnd) {
  BootKitchen(false, 0.5f);
  DragTo("Canvas/Main/Egg", Screen("Canvas/Main/Pan/Inside"));
  // Read while the egg is still a child of Main, so the value is in Main's coordinates.
  const Vec2 dropped = PosOf("Egg");
  EXPECT_EQ(ParentNameOf("Egg"), "Main");
  EXPECT_EQ(Object("Egg")->Parent(), Object("Pan")) << "the parent object changes at once";
  // 32 frames are about 0.53 s, just past the 0.5 s glide.
  Step(32);
  EXPECT_EQ(ParentNameOf("Egg"), "Inside");
  const Vec2 world = NodeOf("Egg")->WorldPosition();
  // Without centring, the egg moves by the offset from where it was dropped. The check uses world
  // positions because its local position now counts from Inside.
  const Vec2 expected = game->Find("Canvas/Main")->WorldPosition() + dropped + Vec2{10, 0};
  EXPECT_NEAR(world.x, expected.x, 0.01f);
  EXPECT_NEAR(world.y, expected.y, 0.01f);
  EXPECT_EQ(Events().back(), "ev_stuck");
}

TEST_F(StickTest, AttachReplacesTheStickRecordAndIsRestored) {
  BootKitchen(true, 0.1f);
  DragTo("Canvas/Main/Egg", Screen("Canvas/Main/Pan/Inside"));
  // The glide of 0.1 s takes about 6 frames, so 10 let it finish before the egg is attached
  // elsewhere.
  Step(10);
  // Cleared so that the first entry belongs to the attach and not to the drag.
  ptd_test::Journal().clear();
  Broadcast("menu", "ev_toplate");
  EXPECT_EQ(ParentNameOf("Egg"), "Spot");
  EXPECT_EQ(Object("Egg")->Parent(), Object("Plate"));
  // The attach is saved under the id of its event, and the area record is emptied. If pan_in
  // stayed, the saved data would name two places for one egg.
  EXPECT_EQ(Saved("Egg", "stick_to_other"), "ev_toplate");
  EXPECT_EQ(Saved("Egg", "collider_area"), "");
  EXPECT_EQ(Events().front(), "ev_attached");
  const Vec2 pos = PosOf("Egg");
  Reenter();
  EXPECT_EQ(ParentNameOf("Egg"), "Spot");
  EXPECT_EQ(Object("Egg")->Parent(), Object("Plate"));
  EXPECT_NEAR(PosOf("Egg").x, pos.x, 1.0f);
}

TEST_F(StickTest, StuckFoodComesBackIntoThePan) {
  BootKitchen(true, 0.0f);
  DragTo("Canvas/Main/Egg", Screen("Canvas/Main/Pan/Inside"));
  Step(15);
  Reenter();
  EXPECT_EQ(ParentNameOf("Egg"), "Inside");
  // The same place as at the end of a live glide, so the offset is not applied a second time on
  // return.
  EXPECT_EQ(PosOf("Egg"), (Vec2{5, -5}));
}

TEST_F(StickTest, NeverSticksAnObjectInsideItself) {
  BootKitchen(true, 0.0f);
  auto* stick = Comp<PtdStickable>("Egg");
  StickableEv ev;
  // The area passed is the egg's own child. Accepting it would put the egg beneath itself in the
  // tree, so the call returns false before it changes either parent or the busy state.
  EXPECT_FALSE(stick->DoStick(ev, Object("Pan"), game->Find("Canvas/Main/Egg/Hit"), Object("Egg"), nullptr));
  EXPECT_EQ(ParentNameOf("Egg"), "Main");
  EXPECT_EQ(Object("Egg")->Parent(), nullptr);
  EXPECT_FALSE(Object("Egg")->IsInAction());
}

// --- arrangements, straight on nodes -----------------------------------------------------------------------

std::vector<platform::Node::Ptr> Row(const std::vector<Vec2>& sizes, const std::vector<float>& xs = {}) {
  std::vector<platform::Node::Ptr> out;
  for (size_t i = 0; i < sizes.size(); ++i) {
    auto n = platform::Node::Create("n" + std::to_string(i));
    n->SetSizeDelta(sizes[i]);
    // The list of x positions may be shorter than the list of sizes; nodes beyond its end are left
    // where they were created.
    if (i < xs.size()) n->SetAnchoredPosition({xs[i], 0});
    out.push_back(n);
  }
  return out;
}

// The pointers returned do not own the nodes, so the vector passed in has to outlive the
// arrangement built on them.
std::vector<platform::Node*> Raw(const std::vector<platform::Node::Ptr>& nodes) {
  std::vector<platform::Node*> out;
  for (const auto& n : nodes) out.push_back(n.get());
  return out;
}

TEST(Arrangement, StackerTargets) {
  struct Case {
    Orvane::UI::SwipeAxis axis;
    int direction;
    float spacing;
    std::vector<Vec2> targets;
  };
  const auto nodes = Row({{20, 10}, {30, 40}});
  // Each target is the one before plus direction times the previous node's size plus the spacing.
  // Direction does not scale the spacing: 20 + 5 = 25, but -20 + 5 = -15. Vertically 10 - 10 = 0,
  // and a direction of 2 gives 2 * 10 = 20.
  for (const Case& c : {Case{Orvane::UI::SwipeAxis::Horizontal, 1, 5, {{0, 0}, {25, 0}}},
                        Case{Orvane::UI::SwipeAxis::Horizontal, -1, 5, {{0, 0}, {-15, 0}}},
                        Case{Orvane::UI::SwipeAxis::Vertical, 1, -10, {{0, 0}, {0, 0}}},
                        Case{Orvane::UI::SwipeAxis::Vertical, 2, 0, {{0, 0}, {0, 20}}}}) {
    SCOPED_TRACE("direction " + std::to_string(c.direction) + " spacing " + std::to_string(c.spacing));
    const Orvane::Pretend::CStacker stacker(Raw(nodes), {0, 0}, c.axis, c.direction, c.spacing, 0.2f);
    ASSERT_EQ(stacker.Units().size(), c.targets.size());
    for (size_t i = 0; i < c.targets.size(); ++i) EXPECT_EQ(stacker.Units()[i].End(), c.targets[i]) << i;
  }
}

TEST(Arrangement, AlignerCentresTheRowSortedByX) {
  const auto nodes = Row({{100, 20}, {50, 60}, {100, 40}}, {300, -50, 0});
  Orvane::Pretend::CAlligner aligner(Raw(nodes), 0.1f, 10.0f);
  std::vector<std::string> order;
  for (const auto& u : aligner.Units()) order.push_back(u.Target()->Name());
  // Order follows x and not the list: -50, 0, 300.
  EXPECT_EQ(order, (std::vector<std::string>{"n1", "n2", "n0"}));
  // The widths and two gaps make 50 + 100 + 100 + 20 = 270, so the row starts at -135 and the
  // first centre is -135 + 25 = -110. Each y is half the node's height, which puts the lower edges
  // on one line at 0.
  EXPECT_EQ(aligner.Units()[0].End(), (Vec2{-110, 30}));
  EXPECT_EQ(aligner.Units()[1].End(), (Vec2{-25, 20}));
  EXPECT_EQ(aligner.Units()[2].End(), (Vec2{85, 10}));
  aligner.Arrange(0.05f);
  // n1 goes from (-50, 0) to (-110, 30), so half way is (-80, 15).
  EXPECT_EQ(nodes[1]->AnchoredPosition(), (Vec2{-80, 15})) << "half way after half the glide";
  // More time than the glide has left; the node stops on its target and does not overshoot.
  aligner.Arrange(0.2f);
  EXPECT_EQ(nodes[0]->AnchoredPosition(), (Vec2{85, 10}));
}

TEST(Arrangement, AlignerExampleOfThreeWidths) {
  const auto nodes = Row({{100, 0}, {50, 0}, {100, 0}}, {0, 1, 2});
  const Orvane::Pretend::CAlligner aligner(Raw(nodes), 0.1f, 10.0f);
  // The row is again 270 wide. From -135, half of the first width gives -85, and the narrow middle
  // node falls on 0.
  EXPECT_EQ(aligner.Units()[0].End().x, -85.0f);
  EXPECT_EQ(aligner.Units()[1].End().x, 0.0f);
  EXPECT_EQ(aligner.Units()[2].End().x, 85.0f);
}

TEST_F(StickTest, StackingContainerRestartsGlidesWhenAChildLeaves) {
  Boot(Obj("Plate", "[0, 0]", "[300, 100]",
           R"({"type": "PtdStackable", "m_axis": 1, "m_direction": 1, "m_spacing": -10, "m_startPos": [0, 0], "m_duration": 0.2})",
           Plain("C1", "[0, -200]", "[50, 40]") + ", " + Plain("C2", "[0, -200]", "[50, 40]") + ", " + Plain("C3", "[0, -200]", "[50, 40]")) +
       ", " + Watcher());
  Step(20);
  EXPECT_EQ(game->Find("Canvas/Main/Plate/C1")->AnchoredPosition(), (Vec2{0, 0}));
  // A step is the height of 40 less 10, so the children stand at 0, 30 and 60.
  EXPECT_EQ(game->Find("Canvas/Main/Plate/C2")->AnchoredPosition(), (Vec2{0, 30}));
  EXPECT_EQ(game->Find("Canvas/Main/Plate/C3")->AnchoredPosition(), (Vec2{0, 60}));
  game->Find("Canvas/Main/Plate/C2")->SetParent(game->Find("Canvas/Main"), true);
  // One frame for the container to notice the missing child, then 6 of the 12 glide frames, which
  // catches C3 between its old place and its new one.
  Step(1);
  Step(6);
  const float y = game->Find("Canvas/Main/Plate/C3")->AnchoredPosition().y;
  EXPECT_GT(y, 30.0f);
  EXPECT_LT(y, 60.0f);
  Step(10);
  // C3 moves up into the freed second slot, while C1 has nothing to make up for and stays.
  EXPECT_EQ(game->Find("Canvas/Main/Plate/C3")->AnchoredPosition(), (Vec2{0, 30})) << "the middle one is gone";
  EXPECT_EQ(game->Find("Canvas/Main/Plate/C1")->AnchoredPosition(), (Vec2{0, 0}));
}

}  // namespace
}  // namespace behaviour_test
