/*
 * Exercises how a dropped object finds what it was dropped on. A drop makes the collision
 * controller gather colliders into a task, and game steps then check its candidates in order until
 * one overlaps and a trigger of either side matches. That match sends the trigger's event and ends
 * the task; otherwise the task waits. Tests of hits therefore keep one order: Boot a scene, Drop,
 * Step, then read the journal or the remaining tasks. Others cover areas built at run time and the
 * area a saved child was stuck to.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pretend/runtime/collision_collider.h"
#include "pretend/runtime/collision_controller.h"
#include "tests/pretend/runtime/ptd_test_components.h"

namespace ptd_test {
namespace {

using Strings = std::vector<std::string>;

// An object at `pos` of `size` with a probe labelled after it and the given collider (JSON members of a
// PtdCollider), or none when empty.
std::string ColObj(const std::string& name, const std::string& pos, const std::string& size, const std::string& collider,
                   const std::string& children = "") {
  std::string comps = R"({"type": "PtdObject"}, {"type": "ProbeComponent", "m_label": ")" + name + R"("})";
  if (!collider.empty()) comps += R"(, {"type": "PtdCollider", )" + collider + "}";
  return R"({"name": ")" + name + R"(", "pos": )" + pos + R"(, "size": )" + size + R"(, "components": [)" + comps +
         R"(], "children": [)" + children + "]}";
}

// A collider whose one area is the object's own node.
std::string Area(const std::string& path, const std::string& id, const std::string& triggers = "") {
  std::string s = R"("m_colliders": [{"m_id": ")" + id + R"(", "m_area": ")" + path + R"("}])";
  if (!triggers.empty()) s += R"(, "m_collisionTriggers": [)" + triggers + "]";
  return s;
}

// The first id is matched against the moving area and the second against the area it hits,
// whichever object owns the trigger. The sender is "col" throughout, so the journal tells events
// apart by their event id.
std::string Trigger(const std::string& colliderId, const std::string& otherId, const std::string& eventId) {
  return R"({"m_colliderId": ")" + colliderId + R"(", "m_otherColliderId": ")" + otherId +
         R"(", "m_senderEv": {"m_senderId": "col", "m_eventId": ")" + eventId + R"("}})";
}

// Records the areas of the last collision event it receives.
class ContactProbe : public PtdComponentActive {
 public:
  // Plain events fail the cast and leave the record alone. Each collision event adds one line to
  // `seen`, while the two pointers are overwritten and so describe the latest one.
  bool OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) override {
    if (const auto* col = dynamic_cast<const CollisionSenderEv*>(&ev)) {
      seen.push_back(col->m_data.m_colliderData.m_id + ">" + col->m_data.m_otherColliderData.m_id + " scope " +
                     std::to_string(static_cast<int>(scope)));
      mover = col->m_data.m_collider.get();
      hit = col->m_data.m_otherCollider.get();
    }
    return PtdComponentActive::OnReceiveEvent(ev, scope);
  }
  Strings seen;
  ICollider* mover = nullptr;
  ICollider* hit = nullptr;
};

class CollisionTest : public PtdSceneTest {
 protected:
  // The base makes the game, so the type is registered after it, and it must be known before Boot
  // reads a scene that names ContactProbe.
  void SetUp() override {
    PtdSceneTest::SetUp();
    game->Registry().Add<ContactProbe>("ContactProbe");
  }
  // A fresh runtime for the next row of a table.
  void Reset() {
    // Runs the test hooks by hand. The old game goes, so pointers into it must be fetched anew and
    // a scene booted again.
    TearDown();
    SetUp();
  }
  // Searches by type, so most tests do not depend on the controllers' order. It gives null when
  // there is none, and callers use the result directly, so boot a scene first.
  PtdCollisionController* Collision() {
    for (IComponentController* c : Controller()->Controllers())
      if (auto* col = dynamic_cast<PtdCollisionController*>(c)) return col;
    return nullptr;
  }
  // Reports the drop straight to the controller. The task is made at once, but no overlap is
  // checked until the next step.
  void Drop(const std::string& id) { Controller()->ProcessComponentInteraction(Object(id)); }
  // Owner ids in the order in which the task will check them. An index past the tasks gives an
  // empty list, and a collider that has since gone shows as "<gone>".
  Strings CandidateOwners(size_t task = 0) {
    Strings out;
    const auto tasks = Collision()->Tasks();
    if (task >= tasks.size()) return out;
    for (const platform::Ref<ICollider>& c : tasks[task]->CheckedColliders())
      out.push_back(c.get() ? c.get()->Owner()->ObjectId() : "<gone>");
    return out;
  }
  PtdCollider* Collider(const std::string& id) { return Object(id)->ComponentSystem().GetComponent<PtdCollider>(); }
};

TEST_F(CollisionTest, ControllerIsCreatedAfterInjectedOnesAndRetainsColliders) {
  Boot(ColObj("A", "[0, 0]", "[50, 50]", Area("Canvas/Main/A", "a")) + ", " + ColObj("Plain", "[0, 0]", "[50, 50]", ""));
  ASSERT_NE(Collision(), nullptr);
  // After the two injected ones: collision, ground, destruction, layering, drawing.
  ASSERT_EQ(Controller()->Controllers().size(), 7u);
  EXPECT_EQ(Controller()->Controllers()[2], Collision());
  EXPECT_EQ(Collision()->Colliders(), (std::vector<ICollider*>{Collider("A")}));
}

TEST_F(CollisionTest, BroadPhaseOrdersNearCandidatesFirstInReverseDiscovery) {
  // Drop at x = 0. A (50 away) is found first, B (300 away, horizontally overlapping) second, C (80) third;
  // Low sits far below but overlaps horizontally; Far does not overlap horizontally.
  Boot(ColObj("Drop", "[0, 0]", "[700, 40]", Area("Canvas/Main/Drop", "d")) + ", " +
       ColObj("A", "[50, 0]", "[40, 40]", Area("Canvas/Main/A", "a")) + ", " +
       ColObj("B", "[300, 0]", "[40, 40]", Area("Canvas/Main/B", "b")) + ", " +
       ColObj("C", "[0, 80]", "[40, 40]", Area("Canvas/Main/C", "c")) + ", " +
       ColObj("Low", "[-200, -900]", "[40, 40]", Area("Canvas/Main/Low", "l")) + ", " +
       ColObj("Far", "[2000, 0]", "[40, 40]", Area("Canvas/Main/Far", "f")));
  // Drop spans x -350 to 350, so Low (-220 to -180) counts however far down it is, and Far (from
  // 1980) is left out. Near candidates go to the front and others to the end: [A], [A, B], [C, A,
  // B], [C, A, B, Low].
  Drop("Drop");
  ASSERT_EQ(Collision()->Tasks().size(), 1u);
  EXPECT_EQ(CandidateOwners(), (Strings{"C", "A", "B", "Low"}));
}

TEST_F(CollisionTest, TwoActiveCollidersAddEveryCandidateTwiceAndTheFirstHitEndsTheTask) {
  // Drop carries a collider on its own node and one adopted from a plain child, both over the same area.
  Boot(ColObj("Drop", "[0, 0]", "[100, 100]", Area("Canvas/Main/Drop", "d"),
              R"({"name": "Second", "components": [{"type": "PtdCollider", )" + Area("Canvas/Main/Drop", "d") + "}]}") +
       ", " + ColObj("Target", "[10, 0]", "[100, 100]", Area("Canvas/Main/Target", "t", Trigger("d", "t", "hit"))));
  Drop("Drop");
  // Each of the two colliders runs its own search, so Target is listed once for each.
  EXPECT_EQ(CandidateOwners(), (Strings{"Target", "Target"}));
  Journal().clear();
  game->Step();
  // Drop hears it directly and again in the broadcast, Target in the broadcast: 3 lines. Going on
  // to the second Target entry would give 6.
  EXPECT_EQ(JournalWith("got hit").size(), 3u) << "one contact: direct delivery plus one broadcast";
  EXPECT_TRUE(Collision()->Tasks().empty());
  game->Step();
  EXPECT_EQ(JournalWith("got hit").size(), 3u);
}

// One row: the two ids of the hit object's trigger, the id of the dropped area, and whether the
// event must come. The hit area is "t" in each row.
struct TriggerCase {
  const char* colliderRule;
  const char* otherRule;
  const char* droppedAreaId;
  bool fires;
};

TEST_F(CollisionTest, TriggerColliderRuleAlwaysNamesTheMovingArea) {
  const TriggerCase cases[] = {
      {"d", "t", "d", true},   // the hit object's trigger names the dropped area, then its own
      {"t", "d", "d", false},  // its own area first: the moving area is "d"
      {"t", "t", "t", true},   // fires only because the dropped area happens to be named "t" too
      {"D", "T", "d", true},   // Match ignores case
  };
  for (const TriggerCase& c : cases) {
    // A row that does not fire leaves its task pending, so each row needs a fresh game.
    Reset();
    Boot(ColObj("Drop", "[0, 0]", "[100, 100]", Area("Canvas/Main/Drop", c.droppedAreaId)) + ", " +
         ColObj("Target", "[0, 0]", "[100, 100]",
                Area("Canvas/Main/Target", "t", Trigger(c.colliderRule, c.otherRule, "hit"))));
    Drop("Drop");
    Journal().clear();
    game->Step();
    EXPECT_EQ(!JournalWith("got hit").empty(), c.fires)
        << "rule " << c.colliderRule << "/" << c.otherRule << " dropped area " << c.droppedAreaId << ": "
        << ::testing::PrintToString(Journal());
    // An overlap without a matching trigger does not use up the task.
    EXPECT_EQ(Collision()->Tasks().empty(), c.fires);
  }
}

TEST_F(CollisionTest, EventReachesTheOtherSideDirectlyAndThroughTheBroadcast) {
  // The dropped object's own trigger fires: Target hears it directly (Internal), then from the broadcast.
  Boot(ColObj("Drop", "[0, 0]", "[100, 100]", Area("Canvas/Main/Drop", "d", Trigger("d", "t", "mine"))) + ", " +
       ColObj("Target", "[0, 0]", "[100, 100]", Area("Canvas/Main/Target", "t", Trigger("d", "t", "theirs"))));
  Drop("Drop");
  Journal().clear();
  game->Step();
  // Target's first line is the direct delivery. The broadcast then runs in scene order, with scope
  // 0 for Drop, which owns the trigger, and scope 1 for Target.
  EXPECT_EQ(JournalWith("got "), (Strings{"Target:got mine scope 0", "Drop:got mine scope 0", "Target:got mine scope 1"}))
      << "the dropped object is asked first, so the hit object's trigger never fires";

  // The hit object's trigger fires: the dropped object hears it directly, then from the broadcast.
  Reset();
  Boot(ColObj("Drop", "[0, 0]", "[100, 100]", Area("Canvas/Main/Drop", "d")) + ", " +
       ColObj("Target", "[0, 0]", "[100, 100]", Area("Canvas/Main/Target", "t", Trigger("d", "t", "theirs"))));
  Drop("Drop");
  Journal().clear();
  game->Step();
  // The scopes swap with the trigger's owner: in the broadcast Target now gets 0 and Drop 1.
  EXPECT_EQ(JournalWith("got "),
            (Strings{"Drop:got theirs scope 0", "Drop:got theirs scope 1", "Target:got theirs scope 0"}));
}

TEST_F(CollisionTest, CollisionEventCarriesBothSidesWithTheMoverFirst) {
  Boot(ColObj("Drop", "[0, 0]", "[100, 100]", Area("Canvas/Main/Drop", "d")) + ", " +
       R"({"name": "Target", "size": [100, 100], "components": [{"type": "PtdObject"}, {"type": "ContactProbe"},
           {"type": "PtdCollider", )" + Area("Canvas/Main/Target", "t", Trigger("d", "t", "hit")) + "}]}");
  auto* probe = Object("Target")->ComponentSystem().GetComponent<ContactProbe>();
  Drop("Drop");
  game->Step();
  EXPECT_EQ(probe->seen, (Strings{"d>t scope 0"})) << "the hit object's own trigger reaches it once, by the broadcast";
  EXPECT_EQ(probe->mover, Collider("Drop"));
  EXPECT_EQ(probe->hit, Collider("Target"));
}

// S1 and S2 fully overlap and their ids match, so the shared Holder is the one thing that keeps
// them apart.
TEST_F(CollisionTest, ObjectsUnderTheSameParentNeverCollide) {
  const std::string holder = R"({"name": "Holder", "components": [{"type": "PtdObject"}], "children": [)" +
                             ColObj("S1", "[0, 0]", "[100, 100]", Area("Canvas/Main/Holder/S1", "d")) + ", " +
                             ColObj("S2", "[0, 0]", "[100, 100]",
                                    Area("Canvas/Main/Holder/S2", "t", Trigger("d", "t", "hit"))) +
                             "]}";
  Boot(holder + ", " + ColObj("Loose", "[0, 0]", "[100, 100]", Area("Canvas/Main/Loose", "d")));
  Drop("S1");
  Journal().clear();
  game->Step(3);
  EXPECT_TRUE(JournalWith("got hit").empty()) << ::testing::PrintToString(Journal());
  EXPECT_EQ(Collision()->Tasks().size(), 1u) << "the task waits on";

  // Loose has no parent object, since Main is a plain node. Having none differs from having
  // Holder, and elsewhere in these tests two objects without a parent also hit each other.
  Drop("Loose");
  game->Step();
  EXPECT_EQ(JournalWith("S2:got hit").size(), 1u) << "an object that hangs under nobody still hits S2";
}

// Two separate brakes on a task that would otherwise hit in the first step, since both areas
// coincide. Each is lifted in turn, and the task must survive both.
TEST_F(CollisionTest, TaskWaitsWhileItsObjectIsInActionOrTheCandidateInactive) {
  Boot(ColObj("Drop", "[0, 0]", "[100, 100]", Area("Canvas/Main/Drop", "d")) + ", " +
       ColObj("Target", "[0, 0]", "[100, 100]", Area("Canvas/Main/Target", "t", Trigger("d", "t", "hit"))));
  Drop("Drop");
  Object("Drop")->SetIsInAction(true);
  Journal().clear();
  game->Step(2);
  EXPECT_TRUE(JournalWith("got hit").empty());
  Object("Drop")->SetIsInAction(false);
  Collider("Target")->SetIsActive(false);
  game->Step(2);
  EXPECT_TRUE(JournalWith("got hit").empty()) << "an inactive candidate is skipped for that check";
  ASSERT_EQ(Collision()->Tasks().size(), 1u);
  Collider("Target")->SetIsActive(true);
  // The same task now hits without a new drop, so a skipped candidate stays in its list.
  game->Step();
  EXPECT_EQ(JournalWith("Target:got hit").size(), 1u);
  EXPECT_TRUE(Collision()->Tasks().empty());
}

TEST_F(CollisionTest, NoTaskWithoutAnActiveColliderAndOneTaskPerObject) {
  // A and B lie far below the drop places, so they are candidates that are never touched.
  Boot(ColObj("Drop", "[0, 0]", "[100, 100]", Area("Canvas/Main/Drop", "d")) + ", " +
       ColObj("Plain", "[0, 0]", "[100, 100]", "") + ", " +
       ColObj("A", "[0, -500]", "[100, 100]", Area("Canvas/Main/A", "t", Trigger("d", "t", "hit"))) + ", " +
       ColObj("B", "[1000, -500]", "[100, 100]", Area("Canvas/Main/B", "t", Trigger("d", "t", "hit"))));
  Drop("Plain");
  EXPECT_TRUE(Collision()->Tasks().empty());
  Collider("Drop")->SetIsActive(false);
  Drop("Drop");
  EXPECT_TRUE(Collision()->Tasks().empty()) << "an inactive collider can never fire";
  Collider("Drop")->SetIsActive(true);

  // At x 0 Drop shares the x range of A (-50 to 50), so this task holds A. After the move to x
  // 1000 the second drop finds B alone and takes A over from the first task.
  Drop("Drop");
  game->Find("Canvas/Main/Drop")->SetAnchoredPosition({1000, 0});
  Drop("Drop");
  ASSERT_EQ(Collision()->Tasks().size(), 1u) << "the pending task is merged into the new one";
  EXPECT_EQ(CandidateOwners(), (Strings{"B", "A"})) << "new candidates first, then the old ones";
  Drop("Drop");
  EXPECT_EQ(CandidateOwners(), (Strings{"B", "A"})) << "nothing is added twice";

  // Either old hit is still possible after the merge.
  game->Find("Canvas/Main/Drop")->SetAnchoredPosition({0, -480});
  Journal().clear();
  // Drop now spans y -530 to -430 and A -550 to -450. B is checked first and missed, 1000 to the
  // side, and the check goes on to A.
  game->Step();
  EXPECT_EQ(JournalWith("A:got hit").size(), 1u);
}

TEST_F(CollisionTest, ProcessedComponentCancelsTheTasksOfThatObjectIdOnly) {
  Boot(ColObj("Drop", "[0, 0]", "[100, 100]", Area("Canvas/Main/Drop", "d")) + ", " +
       ColObj("drop", "[0, 0]", "[100, 100]", Area("Canvas/Main/drop", "d")) + ", " +
       ColObj("Far", "[0, -500]", "[100, 100]", Area("Canvas/Main/Far", "t")));
  Drop("Drop");
  Drop("drop");
  ASSERT_EQ(Collision()->Tasks().size(), 2u);
  Controller()->OnComponentProcessed(nullptr, Probe("drop"));
  ASSERT_EQ(Collision()->Tasks().size(), 1u) << "ids compare exactly here";
  EXPECT_EQ(Collision()->Tasks()[0]->Owner(), Object("Drop"));
}

// Size is the reference's times the multiplier: 120 x 200 by (1, 0.25) gives 120 x 50. Anchor 0
// centres the area, 1 puts it at the top edge and 2 at the bottom, (200 - 50) / 2 = 75 from the
// centre. Positions are relative to the parent, so Box's own (10, 20) does not show up.
TEST_F(CollisionTest, RuntimeAreaIsSizedAndPlacedInsideItsReference) {
  struct Case {
    int anchor;
    float y;
  };
  for (const Case c : {Case{0, 0.0f}, Case{1, 75.0f}, Case{2, -75.0f}}) {
    Reset();
    Boot(ColObj("Box", "[10, 20]", "[120, 200]",
                R"("m_hasRuntimeCollider": true, "m_runtimeColliders": [{"m_reference": "Canvas/Main/Box",
                   "m_parent": "Canvas/Main/Box", "m_id": "foot", "m_sizeMultiplier": [1, 0.25], "m_anchor": )" +
                    std::to_string(c.anchor) + "}]"));
    const std::vector<ColliderData>& areas = Collider("Box")->Colliders();
    ASSERT_EQ(areas.size(), 1u);
    platform::Node* area = areas[0].m_area.get();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(areas[0].m_id, "foot");
    EXPECT_EQ(area->Name(), "foot");
    EXPECT_EQ(area->Parent(), game->Find("Canvas/Main/Box"));
    EXPECT_EQ(area->Size(), (platform::Vec2{120, 50}));
    EXPECT_EQ(area->AnchoredPosition(), (platform::Vec2{0, c.y})) << "anchor " << c.anchor;
  }
}

TEST_F(CollisionTest, RuntimeAreaWithoutReferenceIsReportedAndNeverHit) {
  Boot(ColObj("Box", "[0, 0]", "[100, 100]",
              R"("m_hasRuntimeCollider": true, "m_runtimeColliders": [{"m_parent": "Canvas/Main/Box", "m_id": "foot"}])"));
  EXPECT_EQ(game->Log().Count("runtime collider foot has no reference; its area is not created"), 1u) << game->LogText();
  // The entry stays in the list with a null area, so code that walks Colliders() has to test the
  // area first.
  ASSERT_EQ(Collider("Box")->Colliders().size(), 1u);
  EXPECT_EQ(Collider("Box")->Colliders()[0].m_area.get(), nullptr);
}

// The saved parent must name the asked object and the saved area one of its ids: "pan_in" with
// parent "Pot" fails the first test, "lid" the second.
TEST_F(CollisionTest, ProvidesTheSavedAreaOfAStuckChild) {
  Boot(ColObj("Pan", "[0, 0]", "[300, 100]",
              R"("m_colliders": [{"m_id": "rim", "m_area": "Canvas/Main/Pan"}, {"m_id": "pan_in", "m_area": "Canvas/Main/Pan/Inside"}])",
              R"({"name": "Inside", "size": [180, 60]})"));
  struct Case {
    const char* parent;
    const char* area;
    const char* expected;  // node name, or "" for nothing
  };
  const Case cases[] = {
      {"pan", "PAN_IN", "Inside"},  // both compare ignoring case
      {"Pan", "rim", "Pan"},
      {"Pot", "pan_in", ""},
      {"Pan", "lid", ""},
      {"Pan", nullptr, ""},
  };
  for (const Case& c : cases) {
    SaveObjectData record("Egg");
    record.AddPair(KVData("parent", c.parent));
    if (c.area) record.AddPair(KVData("collider_area", c.area));
    std::optional<ParentAreaData> got = Collider("Pan")->ProvideData(record);
    // No result and a result without an area both become "", so the table does not tell them
    // apart.
    const std::string name = got && got->m_area ? got->m_area->Name() : "";
    EXPECT_EQ(name, c.expected) << c.parent << " / " << (c.area ? c.area : "(none)");
  }
}

}  // namespace
}  // namespace ptd_test

namespace ptd_test {
namespace {

TEST_F(CollisionTest, ColliderOnAChildThatWasNeverActiveIsForgottenWithTheChild) {
  // The spare collider is adopted by Drop but never awoken, so nothing tells Drop when it goes.
  Boot(ColObj("Drop", "[0, 0]", "[100, 100]", Area("Canvas/Main/Drop", "d"),
              R"({"name": "Spare", "active": false, "components": [{"type": "PtdCollider", )" +
                  Area("Canvas/Main/Drop", "d") + "}]}") +
       ", " + ColObj("Target", "[10, 0]", "[100, 100]", Area("Canvas/Main/Target", "t", Trigger("d", "t", "hit"))));
  ASSERT_EQ(Object("Drop")->ComponentSystem().GetComponents<ICollider>().size(), 2u);
  game->Rt().Destroy(game->Find("Canvas/Main/Drop/Spare"));
  game->Step();
  EXPECT_EQ(Object("Drop")->ComponentSystem().GetComponents<ICollider>().size(), 1u);
  Drop("Drop");
  // One entry, not two as with two live colliders: the destroyed one no longer searches.
  EXPECT_EQ(CandidateOwners(), (Strings{"Target"}));
  Journal().clear();
  game->Step();
  EXPECT_EQ(JournalWith("got hit").size(), 3u) << "the own collider still hits";
}

}  // namespace
}  // namespace ptd_test
