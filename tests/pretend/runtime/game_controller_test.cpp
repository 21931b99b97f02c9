/*
 * Runs whole scenes through the game controller and checks the journal, a shared list in which the
 * probe components and the two injected controllers note the calls they get. A typical test boots
 * a scene from node text, clears the journal to drop the boot entries, then sends an event or
 * steps a frame and compares what was noted, in order. The persistence tests boot with the saving
 * system present and follow object state into ptddata.txt and back across a scene change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/pretend/runtime/ptd_test_components.h"

namespace ptd_test {
namespace {

using Strings = std::vector<std::string>;

// A component belongs to the nearest PtdObject at or above its node. That is why Outer owns D from
// the plain child but not E.
TEST_F(PtdSceneTest, ObjectsAreBuiltFromTheNodeTree) {
  // Outer carries A, B, C and adopts D from a plain child; Inner is an object of its own below Outer.
  Boot(Obj("Outer", {"A", "B", "C"},
           R"({"name": "Plain", "components": [{"type": "ProbeComponent", "m_label": "D"}]}, )" +
               Obj("Inner", {"E"})));
  PtdObject* outer = Object("Outer");
  PtdObject* inner = Object("Inner");
  ASSERT_NE(outer, nullptr);
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->Parent(), outer);
  EXPECT_EQ(outer->Parent(), nullptr);
  EXPECT_EQ(Controller()->Objects(), (std::vector<PtdObject*>{outer, inner}));
  EXPECT_EQ(outer->ComponentSystem().Components().size(), 4u) << "E belongs to Inner only";
  EXPECT_EQ(inner->ComponentSystem().Components().size(), 1u);

  // Every object is awakened before any component is initialised; D, adopted, is never awakened; ids follow
  // list order; starts follow registration order.
  const Strings expected = {"A:awake", "B:awake", "C:awake", "E:awake", "A:init 0", "B:init 1", "C:init 2",
                            "D:init 3", "E:init 0", "A:start", "B:start", "C:start", "D:start", "E:start"};
  EXPECT_EQ(JournalWithout("ctl"), expected);

  // In a frame the injected controllers update ahead of the objects' components, the reverse of
  // the boot, where they start after them.
  Journal().clear();
  game->Step();
  EXPECT_EQ(JournalWith("update"), (Strings{"ctl1:update", "ctl2:update", "A:update", "B:update", "C:update",
                                            "D:update", "E:update"}));
}

TEST_F(PtdSceneTest, InactiveNodesAreIncluded) {
  // An inactive node does not hold its components back: they go through the whole boot and are
  // updated each frame as well.
  Boot(R"({"name": "Hidden", "active": false, "components": [{"type": "PtdObject"},
           {"type": "ProbeComponent", "m_label": "H"}]})");
  ASSERT_NE(Object("Hidden"), nullptr);
  game->Step();
  EXPECT_EQ(JournalWith("H:"), (Strings{"H:awake", "H:init 0", "H:start", "H:update"}));
}

TEST_F(PtdSceneTest, DuplicateObjectNameIsReportedAndLeftOut) {
  // The first object to use a name keeps it. The second stays out of the object list, so a lookup
  // of Box and all later phases reach the first one only.
  Boot(Obj("Box", {"first"}) + ", " + Obj("Box", {"second"}));
  EXPECT_EQ(game->Log().Count("ptd object with game object name = Box already exists"), 1u) << game->LogText();
  ASSERT_EQ(Controller()->Objects().size(), 1u);
  EXPECT_EQ(Probe("Box")->m_label, "first");
  game->Step();
  // The duplicate was set up and awakened, and nothing after that.
  EXPECT_EQ(JournalWith("second:"), (Strings{"second:awake"}));
}

TEST_F(PtdSceneTest, EventReachesEveryObjectWithItsScope) {
  // P holds S1 and S2; Other is unrelated. S1 sends.
  Boot(Obj("P", {"p"}, Obj("S1", {"s1"}) + ", " + Obj("S2", {"s2"})) + ", " + Obj("Other", {"o"}));
  Journal().clear();
  // The scope is worked out for each receiver: 0 for the sending object itself, 2 for its parent
  // and its sibling, 1 for an unrelated object. Delivery follows the object list and not closeness
  // to the sender, so p hears the event before s1 does.
  Probe("S1")->BroadcastEvent(BaseSenderEv("S1", "ding"));
  const Strings expected = {"p:got ding scope 2", "s1:got ding scope 0", "s2:got ding scope 2",
                            "o:got ding scope 1"};
  EXPECT_EQ(Journal(), expected);

  Journal().clear();
  // The test for ids has to hold on both routes, through a component and directly through the
  // controller.
  Probe("S1")->BroadcastEvent(BaseSenderEv());
  Controller()->BroadcastEvent(Object("S1"), BaseSenderEv("", ""));
  EXPECT_TRUE(Journal().empty()) << "an event without ids is never delivered";
}

TEST_F(PtdSceneTest, NestedDeliveryIsDepthFirst) {
  // A's reply to "go" is "next", which B answers; B's answer is seen by everybody before C gets "go".
  Boot(Obj("A", {}, "",
           R"({"type": "ProbeComponent", "m_label": "a", "m_hasReply": true, "m_reply": {"m_eventId": "next"},
               "m_receivers": [{"m_type": 0, "m_eventId": "go"}]})") +
       ", " + Obj("B", {"b"}) + ", " + Obj("C", {"c"}));
  Journal().clear();
  // The reply goes out while the loop over the objects for "go" is still at A, so b and c note
  // "next" before "go". A does not answer its own "next", because its receiver asks for "go".
  Probe("A")->BroadcastEvent(BaseSenderEv("A", "go"));
  const Strings expected = {"a:got go scope 0",   "a:got next scope 0", "b:got next scope 1",
                            "c:got next scope 1", "b:got go scope 1",   "c:got go scope 1"};
  EXPECT_EQ(Journal(), expected);
}

TEST_F(PtdSceneTest, EventThatAnswersItselfStopsAtTheNestingLimit) {
  Boot(Obj("Loop", {}, "",
           R"({"type": "ProbeComponent", "m_label": "loop", "m_hasReply": true,
               "m_reply": {"m_senderId": "loop", "m_eventId": "ping"},
               "m_receivers": [{"m_type": 0, "m_eventId": "ping"}]})"));
  Journal().clear();
  // The reply carries the same ids as the event that caused it, so each delivery starts another
  // one level deeper. The probe notes one entry per level up to kMaxEventDepth. The broadcast
  // beyond that is refused and logged once, not once per level on the way back.
  Probe("Loop")->BroadcastEvent(BaseSenderEv("loop", "ping"));
  EXPECT_EQ(Journal().size(), static_cast<size_t>(PtdGameController::kMaxEventDepth));
  EXPECT_EQ(game->Log().Count("event nesting too deep: Event ID = ping, Sender ID = loop"), 1u) << game->LogText();

  // The depth is back to zero afterwards: the next event is delivered normally.
  Journal().clear();
  Probe("Loop")->BroadcastEvent(BaseSenderEv("x", "other"));
  EXPECT_EQ(Journal(), (Strings{"loop:got other scope 0"}));
}

TEST_F(PtdSceneTest, ActivatorSwitchesTheComponentAndRecordsIt) {
  // The activators use type 1 because the events come from an unrelated object. Their ids differ
  // in case from those sent, OFF against off and switch against Switch, so the switching also
  // depends on matching that ignores case.
  Boot(Obj("Box", {}, "",
           R"({"type": "ProbeComponent", "m_label": "box", "m_activateEvs": [
                 {"m_type": 1, "m_eventId": "OFF", "m_senderId": "switch", "m_flag": false},
                 {"m_type": 1, "m_eventId": "on", "m_senderId": "switch", "m_flag": true}]})") +
       ", " + Obj("Switch", {"sw"}));
  ProbeComponent* box = Probe("Box");
  ASSERT_TRUE(box->IsActive());
  Journal().clear();

  Probe("Switch")->BroadcastEvent(BaseSenderEv("Switch", "off"));
  EXPECT_FALSE(box->IsActive());
  std::string v;
  // The new state goes into the object's data at once, as 0 or 1 under active0. The same entry is
  // what ends up in the save file.
  ASSERT_TRUE(Object("Box")->ObjectData().TryGetString("active0", v));
  EXPECT_EQ(v, "0");
  // Inactive: other events are no longer offered to the behaviour, activators still work.
  Probe("Switch")->BroadcastEvent(BaseSenderEv("Switch", "ding"));
  EXPECT_TRUE(JournalWith("box:").empty());
  Probe("Switch")->BroadcastEvent(BaseSenderEv("Switch", "on"));
  EXPECT_TRUE(box->IsActive());
  ASSERT_TRUE(Object("Box")->ObjectData().TryGetString("active0", v));
  EXPECT_EQ(v, "1");
  EXPECT_EQ(Object("Box")->ObjectData().Count(), 1) << "the entry is overwritten, not appended";

  // Reinit restores the authored state.
  box->SetIsActive(false);
  // The object data still says 1 here while the component was switched off directly. Reinit goes
  // by the scene, which has no m_isInactive, so the component is active again.
  box->Reinit();
  EXPECT_TRUE(box->IsActive());
}

TEST_F(PtdSceneTest, StartsInactiveWhenAuthoredSo) {
  Boot(Obj("Box", {}, "", R"({"type": "ProbeComponent", "m_label": "box", "m_isInactive": true})"));
  EXPECT_FALSE(Probe("Box")->IsActive());
}

TEST_F(PtdSceneTest, ControllersSeeRetentionInteractionsAndTheirOwnOrder) {
  Boot(Obj("Box", {"a", "b"}) + ", " + Obj("Ball", {"c"}));
  // Retention is reported component by component: both controllers hear of one before the next
  // follows, and all of it is done before either controller starts.
  const Strings boot = {"ctl1:retain Box/0", "ctl2:retain Box/0",  "ctl1:retain Box/1", "ctl2:retain Box/1",
                        "ctl1:retain Ball/0", "ctl2:retain Ball/0", "ctl1:start",        "ctl2:start"};
  EXPECT_EQ(JournalWith("ctl"), boot);
  EXPECT_LT(std::find(Journal().begin(), Journal().end(), "c:start"),
            std::find(Journal().begin(), Journal().end(), "ctl1:start"))
      << "controllers start after every object";

  Journal().clear();
  PtdGameController* gc = Controller();
  gc->BeginComponentInteraction(Object("Box"));
  gc->ProcessComponentInteraction(Object("Ball"));
  // The first argument names the reporting controller, which is left out of the notification. With
  // ctl1 reporting, only ctl2 notes the component with id 1.
  gc->OnComponentProcessed(Injector()->ctl1, Probe("Box", 1));
  EXPECT_EQ(Journal(), (Strings{"ctl1:begin Box", "ctl2:begin Box", "ctl1:process Ball", "ctl2:process Ball",
                                "ctl2:processed 1"}));
}

TEST_F(PtdSceneTest, ProviderDataComesFromTheFirstProviderWithData) {
  Boot(Obj("Box", {}, "",
           R"({"type": "AreaProvider"}, {"type": "AreaProvider", "m_area": "Canvas/Main/Area"},
              {"type": "AreaProvider", "m_area": "Canvas/Main"})") +
       R"(, {"name": "Area"})");
  // Providers are asked in order. The first has no area and is passed over, the second answers
  // with Area, and the third does not count although it has an area too.
  std::optional<ParentAreaData> d = Controller()->GetProviderData<ParentAreaData>(SaveObjectData("x"));
  ASSERT_TRUE(d.has_value());
  EXPECT_EQ(d->m_area.get(), game->Find("Canvas/Main/Area"));
  EXPECT_EQ(Controller()->DataProviders().size(), 3u);
  // No provider supplies an int, so the answer is an empty optional rather than a zero.
  EXPECT_FALSE(Controller()->GetProviderData<int>(SaveObjectData("x")).has_value());
}

TEST_F(PtdSceneTest, LookupOfUnknownIdIsEmpty) {
  Boot(Obj("Box", {"a"}));
  EXPECT_EQ(Controller()->GetObjectById("Box"), Object("Box"));
  EXPECT_EQ(Controller()->GetObjectById("box"), nullptr) << "ids are exact";
  EXPECT_EQ(Controller()->GetObjectById("Nope"), nullptr);
  EXPECT_EQ(Controller()->MainRoot(), game->Find("Canvas/Main"));
}

TEST_F(PtdSceneTest, SceneWithoutEngineRunsWithoutSaving) {
  Boot(R"({"name": "Box", "components": [{"type": "PtdObject", "m_isSaveable": true},
           {"type": "ProbeComponent", "m_label": "a"}]})");
  EXPECT_TRUE(game->Log().Contains("found no ptd persister")) << game->LogText();
  // With no persister in the scene the save key has nothing to act on, and the frame must still
  // run through.
  game->PressKey("S");
  game->Step();
  EXPECT_EQ(game->ReadData("ptddata.txt"), "");
  EXPECT_EQ(JournalWith("a:loaded").size(), 1u) << "saveable objects still load from an empty record";
}

TEST_F(PtdSceneTest, DestroyedObjectsAndComponentsAreSkipped) {
  Boot(Obj("Box", {"box"}, R"({"name": "Part", "components": [{"type": "ProbeComponent", "m_label": "part"}]})") +
       ", " + Obj("Gone", {"gone"}));
  game->Rt().Destroy(game->Find("Canvas/Main/Gone"));
  game->Rt().Destroy(game->Find("Canvas/Main/Box/Part"));
  game->Step();  // destroyed at the end of this frame
  // The journal is cleared only after the frame that removes the nodes, since Gone and Part may
  // still be updated in it. From the next frame on they get neither updates nor events.
  Journal().clear();
  game->Step();
  Probe("Box")->BroadcastEvent(BaseSenderEv("Box", "ding"));
  EXPECT_EQ(JournalWithout("ctl"), (std::vector<std::string>{"box:update", "box:got ding scope 0"}));
  EXPECT_EQ(Controller()->GetObjectById("Gone"), nullptr);
  EXPECT_EQ(Controller()->Objects().size(), 1u);
  EXPECT_EQ(Object("Box")->ComponentSystem().Components().size(), 1u) << "a destroyed component leaves the list";
}

// --- saving and loading with the persistence system ----------------------------------------------------------

class PtdPersistenceTest : public PtdSceneTest {
 protected:
  // Both scenes hold the same children but are saved under different scene ids. This lets a test
  // tell restored state from authored state: Box in Next must look untouched while the record for
  // S holds changes.
  void BootWithEngine(const std::string& mainChildren) {
    game->AddScene("S", PtdScene(mainChildren, true));
    game->AddScene("Next", PtdScene(mainChildren, true, "scene2"));
    ASSERT_TRUE(game->Boot("S")) << game->LogText();
  }
  std::string SavedFile() { return game->ReadData("ptddata.txt"); }
};

// Box starts active at 5, 6, so any restored change stands out. Only Box is saveable; Switch is
// there to send the event and to stay out of the file.
const char* kBoxAndSwitch = R"({"name": "Box", "pos": [5, 6], "components": [{"type": "PtdObject", "m_isSaveable": true},
      {"type": "ProbeComponent", "m_label": "box", "m_activateEvs": [
        {"m_type": 1, "m_eventId": "off", "m_senderId": "sw", "m_flag": false}]}]},
    {"name": "Switch", "components": [{"type": "PtdObject"}, {"type": "ProbeComponent", "m_label": "sw"}]})";

TEST_F(PtdPersistenceTest, LeavingTheSceneSavesAndComingBackRestores) {
  BootWithEngine(kBoxAndSwitch);
  Probe("Switch")->BroadcastEvent(BaseSenderEv("sw", "off"));
  platform::Node* box = Object("Box")->RootNode();
  // The fractions show how positions are saved: they are cut toward zero, so 12.9 becomes 12 and
  // -3.7 becomes -3, where rounding down would give -4.
  box->SetAnchoredPosition({12.9f, -3.7f});
  // Neither of these two entries appears in the expected record below, which goes from active0
  // straight to the position and parent. They are dropped on saving.
  Object("Box")->ObjectData().InsertPair(KVData("collider_area", "Tray"));
  Object("Box")->ObjectData().InsertPair(KVData("stick_to_other", "stuck"));
  Journal().clear();

  // ToScene notifies the controllers and writes the file right away, but the new scene is loaded
  // only by the next Step. The file is therefore checked before stepping.
  Controller()->ToScene("Next");
  EXPECT_EQ(JournalWith("ctl"), (Strings{"ctl1:exit", "ctl2:exit"}));
  const std::string file = SavedFile();
  EXPECT_NE(file.find(R"({"m_sceneId":"scene1","m_saveables":[{"id":"Box","kv":[{"k":"active0","v":"0"},)"
                      R"({"k":"x","v":"12"},{"k":"y","v":"-3"},{"k":"parent","v":""}]}]})"),
            std::string::npos)
      << file;
  EXPECT_EQ(file.find("Switch"), std::string::npos) << "only saveable objects are saved";

  game->Step();  // Next loads: a different scene record, so nothing is restored
  ASSERT_NE(Object("Box"), nullptr);
  EXPECT_TRUE(Probe("Box")->IsActive());
  EXPECT_EQ(Object("Box")->RootNode()->AnchoredPosition(), (platform::Vec2{5, 6}));

  // The record for S outlives the stay in Next, even though Box sat there active and at its
  // authored place. Records are kept per scene.
  Controller()->ToScene("S");
  game->Step();
  EXPECT_FALSE(Probe("Box")->IsActive()) << "the activator's state survives leaving the scene";
  EXPECT_EQ(Object("Box")->RootNode()->AnchoredPosition(), (platform::Vec2{12, -3}));
}

TEST_F(PtdPersistenceTest, KeyboardSaveWritesTheCurrentState) {
  BootWithEngine(kBoxAndSwitch);
  // Cutting toward zero turns -0.5 into a plain 0 without a minus sign, and 40.2 into 40.
  Object("Box")->RootNode()->SetAnchoredPosition({-0.5f, 40.2f});
  game->PressKey("S");
  game->Step();
  const std::string file = SavedFile();
  EXPECT_NE(file.find(R"({"k":"x","v":"0"},{"k":"y","v":"40"})"), std::string::npos) << file;
  // A second save rewrites the scene's list rather than appending to it.
  game->PressKey("S");
  game->Step();
  const std::string again = SavedFile();
  // If Box were stored twice, find and rfind would give different positions.
  EXPECT_EQ(again.find("\"Box\""), again.rfind("\"Box\"")) << again;
}

}  // namespace
}  // namespace ptd_test
