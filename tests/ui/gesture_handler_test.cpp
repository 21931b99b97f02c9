/*
 * Plays scripted pointer input on a pad that carries a gesture handler and compares the callbacks
 * with an expected journal. The gesture tests boot a small scene, queue a drag, press or tap at
 * the pad's centre, step frames until the driver is idle, and then read the results. The host
 * component owns the handler and feeds it frame time, so its drive flag decides whether press time
 * grows. The closing table test needs no scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/components/pointer.h"
#include "platform/input_driver.h"
#include "tests/support/test_runtime.h"
#include "ui/gesture_handler.h"

namespace {

using Orvane::UI::CGestureHandler;
using Orvane::UI::SwipeAxis;
using Orvane::UI::SwipeEventData;
using platform::Vec2;

// Owns a gesture handler on its node, wires every gesture, journals every callback and drives the press
// timer from its frame update unless told not to.
class GestureHost : public platform::Component {
 public:
  void VisitFields(platform::FieldVisitor& v) override { platform::Visit(v, "m_drive", m_drive); }
  void Awake() override {
    handler = std::make_unique<CGestureHandler>(GetNode());
    // The second call is deliberate: the tests expect one "tap" per click and one click listener,
    // so wiring the same gesture again must not add another.
    handler->SetTappable();
    handler->SetTappable();
    handler->SetDraggable();
    handler->SetPressable();
    handler->OnTapListeners.Add([this](Vec2) { log.push_back("tap"); });
    handler->OnStartSwipeListeners.Add([this](const SwipeEventData&) { log.push_back("start"); });
    handler->OnSwipingListeners.Add([this](const SwipeEventData& e) {
      log.push_back("swipe");
      last = e;
      // Summing the deltas shows whether the distance covered before the first swipe is reported
      // or lost.
      swiped = swiped + e.Delta;
    });
    handler->OnEndSwipeListeners.Add([this](const SwipeEventData&) { log.push_back("end"); });
    handler->OnStartPressListeners.Add([this] { log.push_back("down"); });
    handler->OnPressingListeners.Add([this](float) { ++pressing; });
    handler->OnEndPressListeners.Add([this](float total) {
      log.push_back("up");
      pressTotal = total;
    });
  }
  void Update(float dt) override {
    // The null check lets frames go on after a test has destroyed the handler.
    if (m_drive && handler) handler->UpdateHandler(dt);
  }
  bool m_drive = true;
  std::unique_ptr<CGestureHandler> handler;
  std::vector<std::string> log;
  SwipeEventData last;
  Vec2 swiped;
  int pressing = 0;
  // Starts at -1 so that a reported total of 0 can be told from no report at all.
  float pressTotal = -1;
};

class GestureTest : public ::testing::Test {
 protected:
  void Boot(bool drive = true) {
    game.Registry().Add<GestureHost>("GestureHost");
    game.AddScene("S", R"({"roots": [{"name": "Canvas", "children": [{"name": "Pad", "size": [400, 400],
        "components": [{"type": "Image"}, {"type": "GestureHost", "m_drive": )" +
                           std::string(drive ? "true" : "false") + R"(}]}]}]})");
    ASSERT_TRUE(game.Boot()) << game.LogText();
    host = game.Get<GestureHost>("Canvas/Pad");
    center = platform::InputDriver::PointOf(*game.Find("Canvas/Pad"));
  }
  void Run() {
    while (game.Input().Busy()) game.Step();
  }
  game_test::TestRuntime game;
  GestureHost* host = nullptr;
  Vec2 center;
};

// Three steps of 5 px end at 15 px: far enough to begin a drag at 10 px, but not past the 20 px
// that make a swipe. So start and end come without a swipe, and the tap survives.
TEST_F(GestureTest, ShortDragStaysInTheDeadZoneAndStillTaps) {
  Boot();
  game.Input().Drag(center, center + Vec2{15, 0}, 3);
  Run();
  EXPECT_EQ(host->log, (std::vector<std::string>{"down", "start", "up", "tap", "end"}));
}

TEST_F(GestureTest, LongDragSwipesAndSwallowsTheTap) {
  Boot();
  game.Input().Drag(center, center + Vec2{100, 0}, 10);
  Run();
  // The drag begins 10 px out; moves more than 20 px from the press are swipes (30 ... 100 px), and the first
  // one carries the whole way from the press.
  const std::vector<std::string> expected = {"down",  "start", "swipe", "swipe", "swipe", "swipe",
                                             "swipe", "swipe", "swipe", "swipe", "up",    "end"};
  EXPECT_EQ(host->log, expected);
  // 30 px from the first swipe plus seven moves of 10 px make 100.
  EXPECT_EQ(host->swiped, (Vec2{100, 0})) << "every pixel of the drag reaches the swipe listeners";
  EXPECT_EQ(host->last.Axis(), SwipeAxis::Horizontal);
  EXPECT_EQ(host->last.Direction(), 1);
  EXPECT_FALSE(host->handler->IsSwiping()) << "cleared at the end of the drag";
}

TEST_F(GestureTest, HoldingAccumulatesThePressTime) {
  Boot();
  game.Input().Press(center, 120);
  Run();
  EXPECT_EQ(host->pressing, 120);
  // 120 frames add up to 2 s, so one step is 1/60 s.
  EXPECT_NEAR(host->pressTotal, 2.0f, 1e-4);
  EXPECT_FLOAT_EQ(host->handler->PressTime(), 0.0f) << "reset after the report";
}

// The press time grows only through UpdateHandler; without it the release is still reported, with
// a total of zero.
TEST_F(GestureTest, WithoutFrameUpdatesThePressTimeIsZero) {
  Boot(false);
  game.Input().Press(center, 30);
  Run();
  EXPECT_EQ(host->pressing, 0);
  EXPECT_FLOAT_EQ(host->pressTotal, 0.0f);
}

TEST_F(GestureTest, WiringTwiceTapsOnce) {
  Boot();
  game.Input().Tap(center);
  Run();
  EXPECT_EQ(host->log, (std::vector<std::string>{"down", "up", "tap"}));
}

TEST_F(GestureTest, HandlerUnhooksFromTheDispatcherWhenGone) {
  Boot();
  auto* dispatcher = game.Find("Canvas/Pad")->GetComponent<platform::PointerDispatcher>();
  ASSERT_NE(dispatcher, nullptr) << "added when missing";
  ASSERT_EQ(dispatcher->FindEntry(platform::PointerEventType::Click)->listeners.Count(), 1u);
  // Destroying the handler must take its listeners off the dispatcher, which stays on the node
  // with its entries; a listener left behind would call into a dead object.
  host->handler.reset();
  for (auto& e : dispatcher->Entries()) EXPECT_EQ(e.listeners.Count(), 0u);
  game.Input().Tap(center);
  Run();
  EXPECT_TRUE(host->log.empty());
}

TEST(SwipeEventDataTest, AxisAndDirection) {
  struct Case {
    Vec2 delta;
    SwipeAxis axis;
    int direction;
  };
  // Horizontal needs |x| larger than |y|, so the tie {3, 3} counts as vertical. The vertical sign
  // is reversed: y = 5 gives -1 and y = -5 gives 1. No movement gives 0.
  const std::vector<Case> cases = {
      {{5, 1}, SwipeAxis::Horizontal, 1}, {{-5, 1}, SwipeAxis::Horizontal, -1}, {{0, 5}, SwipeAxis::Vertical, -1},
      {{1, -5}, SwipeAxis::Vertical, 1},  {{3, 3}, SwipeAxis::Vertical, -1},    {{0, 0}, SwipeAxis::Vertical, 0},
  };
  for (const Case& c : cases) {
    SwipeEventData e(c.delta, {});
    EXPECT_EQ(e.Axis(), c.axis) << c.delta.x << "," << c.delta.y;
    EXPECT_EQ(e.Direction(), c.direction) << c.delta.x << "," << c.delta.y;
  }
}

}  // namespace
