/*
 * Checks how pointer and key input travels from the scripted driver through the runtime to
 * components. Tests build a scene from JSON, queue presses, moves and releases at node positions,
 * run frames, and compare the shared journal, where probes write "Node:event" lines in the order
 * of arrival. They fix which node is hit, which handler gets each kind of event, and how clicks,
 * drags and cancelled presses are ordered. The last test skips the driver and feeds the key state
 * directly.
 */
#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/components/groups.h"
#include "platform/components/pointer.h"
#include "test_components.h"

using namespace testing_support;
using platform::Node;
using platform::PointerEventType;
using platform::Vec2;

namespace {

class InputTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    RegisterTestComponents(rt->Registry());
    // Tests compare the whole journal, so it has to start empty.
    Journal().clear();
  }
  Vec2 At(const std::string& path) { return platform::InputDriver::PointOf(*Find(path)); }
};

// Back and Front overlap; Front draws later. Hidden is inactive, Ghost does not catch hits, Pass sits under a
// group that lets hits through, and Clipped lies outside its mask.
const char* kLayers = R"({"roots": [{"name": "Canvas", "children": [
  {"name": "Back", "size": [200, 200], "components": [{"type": "Image"}, {"type": "PointerProbe", "m_types": [0, 1, 2, 3, 4, 5]}]},
  {"name": "Front", "size": [100, 100], "components": [{"type": "Image"}, {"type": "PointerProbe", "m_types": [2]}]},
  {"name": "Hidden", "active": false, "size": [300, 300], "components": [{"type": "Image"}]},
  {"name": "Ghost", "size": [300, 300], "components": [{"type": "Image", "raycastTarget": false}]},
  {"name": "Group", "components": [{"type": "AlphaGroup", "blocksRaycasts": false}], "children": [
    {"name": "Pass", "size": [300, 300], "components": [{"type": "Image"}]}]},
  {"name": "Mask", "pos": [500, 0], "size": [100, 100], "components": [{"type": "RectMask"}], "children": [
    {"name": "Clipped", "pos": [150, 0], "size": [100, 100], "components": [{"type": "Image"}]}]}]}]})";

}  // namespace

TEST_F(InputTest, HitTestFollowsDrawingOrderAndSwitches) {
  AddScene(kLayers);
  auto& input = rt->GetInput();
  // Hidden, Ghost and Pass are larger and cover this point too, yet none of them may take the hit
  // from Front.
  EXPECT_EQ(Find("Canvas/Front"), input.HitTest(At("Canvas/Front")));
  // 80 from the centre is outside Front, which reaches 50, but inside Back, which reaches 100.
  EXPECT_EQ(Find("Canvas/Back"), input.HitTest(At("Canvas/Back") + Vec2{80, 80}));
  // 140 is past Back yet within the 150 reach of Hidden, Ghost and Pass, so a null result proves
  // that these three let the hit through.
  EXPECT_EQ(nullptr, input.HitTest(At("Canvas/Back") + Vec2{140, 0}));
  // The mask spans 450 to 550 from the canvas centre and Clipped is centred at 650, so its own
  // centre is cut away.
  EXPECT_EQ(nullptr, input.HitTest(At("Canvas/Mask/Clipped")));
}

TEST_F(InputTest, NearestHandlerPerTypeAndReleaseOrder) {
  AddScene(kLayers);
  // Front only takes clicks: the down, up and drags on it go to the nearest handler of their own type.
  Find("Canvas/Front")->SetParent(Find("Canvas/Back"), true);
  driver->Tap(At("Canvas/Back/Front"));
  Frames(1);
  // Back handles clicks as well, but Front is nearer and takes the click, so there is no
  // "Back:click".
  EXPECT_EQ((std::vector<std::string>{"Back:down", "Back:up", "Front:click"}), Journal());
}

TEST_F(InputTest, SmallDragStillClicksAndEndsTheDragAfterTheClick) {
  AddScene(kLayers);
  const Vec2 from = At("Canvas/Back") + Vec2{60, 60};
  driver->Drag(from, from + Vec2{15, 0}, 3);
  // One frame each for the down, the three moves and the up; a drag of n moves needs n + 2 frames.
  Frames(5);
  // Three moves give only two drags, so the first was still under the threshold. The click comes
  // because the release is still over Back, and the drag ends after it.
  EXPECT_EQ((std::vector<std::string>{"Back:down", "Back:begin-drag", "Back:drag", "Back:drag", "Back:up",
                                      "Back:click", "Back:end-drag"}),
            Journal());
}

TEST_F(InputTest, MovesBelowTheThresholdAreNoDrag) {
  AddScene(kLayers);
  const Vec2 from = At("Canvas/Back") + Vec2{60, 60};
  // Five units in total stay under the threshold, so the press remains a plain click.
  driver->Drag(from, from + Vec2{5, 0}, 2);
  Frames(4);
  EXPECT_EQ((std::vector<std::string>{"Back:down", "Back:up", "Back:click"}), Journal());
}

TEST_F(InputTest, DragIsCapturedAndReleaseElsewhereGivesNoClick) {
  AddScene(kLayers);
  const Vec2 from = At("Canvas/Back") + Vec2{60, 60};
  // The pointer leaves Back, but the drag events and the up keep going there; only the click needs
  // the release to be over the node.
  driver->Drag(from, from + Vec2{800, 300}, 4);
  Frames(6);
  EXPECT_EQ((std::vector<std::string>{"Back:down", "Back:begin-drag", "Back:drag", "Back:drag", "Back:drag",
                                      "Back:drag", "Back:up", "Back:end-drag"}),
            Journal());
  auto* probe = Find("Canvas/Back")->GetComponent<PointerProbe>();
  EXPECT_FLOAT_EQ(from.x + 800.0f, probe->last.position.x);
  // The press position stays at the start of the gesture while the position follows the pointer.
  EXPECT_FLOAT_EQ(from.x, probe->last.pressPosition.x);
}

TEST_F(InputTest, DragTakenByAnotherNodeCancelsThePress) {
  // Inner takes down and up, Outer takes drags: the drag start sends Inner its up, and no click follows.
  AddScene(R"({"roots": [{"name": "Canvas", "children": [
    {"name": "Outer", "size": [400, 400], "components": [{"type": "PointerProbe", "m_types": [3, 4, 5]}], "children": [
      {"name": "Inner", "size": [100, 100], "components": [{"type": "Image"}, {"type": "PointerProbe", "m_types": [0, 1, 2]}]}]}]}]})");
  const Vec2 at = At("Canvas/Outer/Inner");
  // A single move of 30 is enough to pass the threshold.
  driver->Drag(at, at + Vec2{30, 0}, 1);
  Frames(3);
  // Inner gets its up before Outer's drag begins, so it is not left pressed. It is not called
  // again at the release, although it handles clicks.
  EXPECT_EQ((std::vector<std::string>{"Inner:down", "Inner:up", "Outer:begin-drag", "Outer:drag", "Outer:end-drag"}),
            Journal());
}

TEST_F(InputTest, CancelAndDestroyedCaptureEndQuietly) {
  AddScene(kLayers);
  const Vec2 from = At("Canvas/Back") + Vec2{60, 60};
  driver->Down(from);
  driver->Cancel();
  Frames(2);
  // A cancelled press still gets its up, so the node can reset, but no click.
  EXPECT_EQ((std::vector<std::string>{"Back:down", "Back:up"}), Journal());
  Journal().clear();
  driver->Down(from);
  driver->Move(from + Vec2{50, 0});
  Frames(2);
  // The captured node goes away in mid-drag; the move and release that follow must neither reach
  // it nor move on to another node.
  rt->Destroy(Find("Canvas/Back"));
  driver->Move(from + Vec2{100, 0});
  driver->Up(from + Vec2{100, 0});
  Frames(3);
  EXPECT_EQ((std::vector<std::string>{"Back:down", "Back:begin-drag", "Back:drag"}), Journal());
}

TEST_F(InputTest, ButtonsCallBoundOperationsUnlessTheGroupIsOff) {
  AddScene(R"({"roots": [{"name": "Canvas", "components": [{"type": "Recorder"}], "children": [
    {"name": "Panel", "components": [{"type": "AlphaGroup"}], "children": [
      {"name": "Button", "size": [100, 100], "components": [{"type": "Image"}, {"type": "UiButton", "onClick": [
        {"target": "Canvas", "method": "Ping"}, {"target": "Canvas", "method": "Say", "argument": 1, "string": "hi"}]}]}]}]}]})");
  // Runs a frame and then empties the journal, so that nothing logged while the scene came up is
  // compared.
  Frames(1);
  Journal().clear();
  driver->Tap(At("Canvas/Panel/Button"));
  Frames(1);
  // Bound calls run in the order of the list, and the string argument reaches the method.
  EXPECT_EQ((std::vector<std::string>{"Canvas:ping", "Canvas:say hi"}), Journal());
  // The switch is on Panel, the parent of the button, so this also shows that a group governs the
  // nodes below it.
  Find("Canvas/Panel")->GetComponent<platform::AlphaGroup>()->SetInteractable(false);
  Journal().clear();
  driver->Tap(At("Canvas/Panel/Button"));
  Frames(1);
  EXPECT_TRUE(Journal().empty());
}

TEST_F(InputTest, DispatcherEntriesReachRuntimeListeners) {
  AddScene(R"({"roots": [{"name": "Canvas", "children": [
    {"name": "Pad", "size": [100, 100], "components": [{"type": "Image"}, {"type": "PointerDispatcher"}]}]}]})");
  auto* d = Find("Canvas/Pad")->GetComponent<platform::PointerDispatcher>();
  std::vector<std::string> seen;
  d->AddEntry(PointerEventType::Click).listeners.Add([&](const platform::PointerEvent& ev) {
    seen.push_back(std::string("click at ") + std::to_string(static_cast<int>(ev.position.x)));
  });
  driver->Tap(At("Canvas/Pad"));
  Frames(1);
  // Pad has no offset, so the tap lands on the canvas centre, at x = 960.
  EXPECT_EQ((std::vector<std::string>{"click at 960"}), seen);
}

TEST_F(InputTest, ListenerRemovedByAnEarlierOneIsNotCalled) {
  AddScene(R"({"roots": [{"name": "Canvas", "children": [
    {"name": "Pad", "size": [100, 100], "components": [{"type": "Image"}, {"type": "PointerDispatcher"}]}]}]})");
  auto* dispatcher = Find("Canvas/Pad")->GetComponent<platform::PointerDispatcher>();
  auto& listeners = dispatcher->AddEntry(PointerEventType::Click).listeners;
  std::vector<std::string> seen;
  // Declared ahead of both listeners because the first one captures it by reference; the real id
  // is filled in before the tap reads it.
  platform::PointerCallbackList::Id second = 0;
  listeners.Add([&](const platform::PointerEvent&) {
    seen.push_back("first");
    // Both calls change the list while it is being walked, so the walk must cope with removed and
    // added entries.
    listeners.Remove(second);
    listeners.Add([&](const platform::PointerEvent&) { seen.push_back("added"); });
  });
  second = listeners.Add([&](const platform::PointerEvent&) { seen.push_back("second"); });
  driver->Tap(At("Canvas/Pad"));
  Frames(1);
  EXPECT_EQ((std::vector<std::string>{"first"}), seen) << "removed before its turn; one added waits for the next";
}

TEST_F(InputTest, KeyDownIsAnEdgeOfOneFrame) {
  auto& input = rt->GetInput();
  input.KeyDown("S");
  // The press shows up after Dispatch. EndFrame then ends the edge, while the held state lasts, as
  // no release was sent.
  input.Dispatch();
  EXPECT_TRUE(input.GetKeyDown("S"));
  input.EndFrame();
  EXPECT_FALSE(input.GetKeyDown("S"));
  EXPECT_TRUE(input.GetKey("S"));
}
