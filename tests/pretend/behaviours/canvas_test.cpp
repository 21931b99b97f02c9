// Canvas dots from a fixed pool (recycled or not), stamps left by taps up to a cap and flushed by events,
// and a container scrolled from inside by the objects that still belong to it.
#include <gtest/gtest.h>

#include <string>

#include "platform/components/image.h"
#include "pretend/behaviours/canvas.h"
#include "tests/pretend/behaviours/behaviour_fixture.h"

namespace behaviour_test {
namespace {

// Checks which picture is reused once a canvas or a stamp pad is full, and which objects may
// scroll a container. The pool rules are tried by calling Draw with world positions; drawing by
// drag, stamping and scrolling go through pointer events, so there the objects must also be hit.
// At the default screen size one pixel is one scene unit, which lets pointer offsets be compared
// with positions.
class CanvasTest : public BehaviourTest {
 protected:
  // Board: a canvas area at (0, 0) with `capacity` dots of model "Dot".
  std::string Board(int capacity, bool recycle) {
    return Obj("Board", "[0, 0]", "[800, 600]",
               R"({"type": "PtdCanvas", "m_canvasArea": "Canvas/Main/Board/Area", "m_reference": "Canvas/Main/Board/Dot",
                   "m_size": [12, 12], "m_maxCapacity": )" +
                   std::to_string(capacity) + R"(, "m_isRecycleable": )" + (recycle ? "true" : "false") + "}",
               R"({"name": "Area", "size": [800, 600]}, {"name": "Dot", "components": [{"type": "Image"}]})");
  }
  PtdCanvas* Canvas() { return Comp<PtdCanvas>("Board"); }
  int Shown() {
    int n = 0;
    for (platform::Image* d : Canvas()->Dots()) n += d->GetNode()->ActiveSelf() ? 1 : 0;
    return n;
  }
};

TEST_F(CanvasTest, FullCanvasReusesItsLastDotOrWithRecyclingItsFirst) {
  for (bool recycle : {false, true}) {
    SCOPED_TRACE(recycle ? "recycling" : "not recycling");
    MakeGame({});
    Boot(Board(3, recycle));
    const Vec2 origin = NodeOf("Board")->WorldPosition();
    ASSERT_EQ(Canvas()->Dots().size(), 3u);
    EXPECT_EQ(Shown(), 0);
    for (int i = 1; i <= 4; ++i) Canvas()->Draw(origin + Vec2{10.0f * i, 5}, platform::Color{1, 0, 0, 1});
    // Draws 1 to 4 go to x = 10, 20, 30 and 40. The three dots are used up after 30, so 40 moves
    // dot 2, or dot 0 with recycling. The next draw, at 50, takes dot 2 again without recycling
    // but dot 1 with it, as the reuse moves round the pool.
    const size_t moved = recycle ? 0 : 2;
    EXPECT_NEAR(Canvas()->Dots()[moved]->GetNode()->WorldPosition().x, origin.x + 40, 1e-3f);
    EXPECT_EQ(Canvas()->Dots()[moved]->GetNode()->SizeDelta(), (Vec2{12, 12}));
    EXPECT_EQ(Canvas()->Dots()[moved]->GetColor(), (platform::Color{1, 0, 0, 1}));
    Canvas()->Draw(origin + Vec2{50, 5}, platform::Color{});
    EXPECT_NEAR(Canvas()->Dots()[recycle ? 1 : 2]->GetNode()->WorldPosition().x, origin.x + 50, 1e-3f);
    EXPECT_EQ(Shown(), 3);
  }
}

TEST_F(CanvasTest, TheSamePointTwiceShowsOneDotAndAnEmptyCanvasDrawsNothing) {
  Boot(Board(5, false));
  const Vec2 p = NodeOf("Board")->WorldPosition() + Vec2{30, 30};
  Canvas()->Draw(p, platform::Color{});
  Canvas()->Draw(p, platform::Color{});
  EXPECT_EQ(Shown(), 1);
  EXPECT_EQ(Canvas()->CurrentIndex(), 1);
  Canvas()->Clear();
  EXPECT_EQ(Shown(), 0);
  // The same point as before: Clear has to forget the last point too, or this draw would be
  // skipped as a repeat.
  Canvas()->Draw(p, platform::Color{});
  EXPECT_EQ(Shown(), 1) << "a wiped canvas draws again, from its first dot";
  MakeGame({});
  // With no dots there is nothing to recycle, so the draw must return before picking one. p is a
  // plain value and outlives the game it was measured in.
  Boot(Board(0, true));
  Canvas()->Draw(p, platform::Color{});
  EXPECT_TRUE(Canvas()->Dots().empty());
}

TEST_F(CanvasTest, DraggingADrawerOverTheCanvasLeavesDots) {
  Boot(Board(50, false) + ", " +
       Obj("Chalk", "[-300, 0]", "[60, 60]",
           R"({"type": "PtdDraggable"}, {"type": "PtdDrawer", "m_drawArea": "Canvas/Main/Chalk"})"));
  // Press adds 10 pixels that move nothing, then the chalk travels up to 190 to the right, staying
  // on the 800 wide board. The count is a lower bound, so the spacing of the dots is not fixed
  // here.
  Swipe("Chalk", {{30, 0}, {40, 0}, {40, 10}, {40, 10}, {40, 0}});
  EXPECT_GE(Shown(), 3);
}

// Pad: taps leave stamps under Stamps; the flush event hides them.
std::string Pad(int cap) {
  // The stamp ignores touches, or a stamp lying under the finger would take the next tap instead
  // of the pad.
  return Obj("Pad", "[0, 0]", "[1000, 800]",
             R"({"type": "PtdRenderer", "m_reference": "Canvas/Main/Pad/Stamp", "m_parentArea": "Canvas/Main/Pad/Stamps",
                 "m_maxStamps": )" +
                 std::to_string(cap) + R"(, "m_hasRenderedEv": true, "m_onRenderedEv": )" + Send("pad", "ev_stamped") +
                 R"(, "m_flushEvs": [)" + Recv(1, "ev_clear", "watcher") + "]}",
             R"({"name": "Stamps", "size": [10, 10]}, {"name": "Stamp", "size": [40, 40], "components": [{"type": "Image", "raycastTarget": false}]})") +
         ", " + Watcher();
}

TEST_F(CanvasTest, TapsLeaveStampsWhereTheFingerWasAndFlushHidesThemAll) {
  Boot(Pad(500));
  auto* pad = Comp<PtdRenderer>("Pad");
  EXPECT_FALSE(game->Rt().Find("Canvas/Main/Pad/Stamp")->ActiveSelf());
  const Vec2 centre = platform::InputDriver::PointOf(*NodeOf("Pad"));
  for (int i = 0; i < 5; ++i) {
    game->Input().Tap(centre + Vec2{30.0f * i, 0});
    Run();
  }
  EXPECT_EQ(pad->ShownCount(), 5u);
  EXPECT_EQ(pad->StampCount(), 5u) << "one free stamp and four copies";
  Node* stamps = game->Rt().Find("Canvas/Main/Pad/Stamps");
  ASSERT_EQ(stamps->ChildCount(), 5u);
  // The fifth tap was 4 x 30 = 120 to the right of the first.
  EXPECT_NEAR(stamps->Child(4)->WorldPosition().x, centre.x + 120, 1e-2f);
  EXPECT_EQ(stamps->Child(4)->Name(), "renderer");
  EXPECT_EQ(Seen("ev_stamped").size(), 5u);
  Broadcast("watcher", "ev_clear");
  EXPECT_EQ(pad->ShownCount(), 0u);
  for (size_t i = 0; i < stamps->ChildCount(); ++i) EXPECT_FALSE(stamps->Child(i)->ActiveSelf());
  game->Input().Tap(centre);
  Run();
  EXPECT_EQ(pad->StampCount(), 5u) << "free stamps are used again";
}

TEST_F(CanvasTest, StampsBeyondTheCapReuseTheOldest) {
  Boot(Pad(3));
  auto* pad = Comp<PtdRenderer>("Pad");
  const Vec2 centre = platform::InputDriver::PointOf(*NodeOf("Pad"));
  for (int i = 0; i < 5; ++i) {
    game->Input().Tap(centre + Vec2{30.0f * i, 0});
    Run();
  }
  EXPECT_EQ(pad->ShownCount(), 3u);
  EXPECT_EQ(pad->StampCount(), 3u);
  Node* stamps = game->Rt().Find("Canvas/Main/Pad/Stamps");
  float maxX = -1e9f;
  // Taps at 90 and 120 replace the stamps at 0 and 30, leaving 60, 90 and 120. Taking the largest
  // x finds the last tap whichever child was reused.
  for (size_t i = 0; i < stamps->ChildCount(); ++i) maxX = std::max(maxX, stamps->Child(i)->WorldPosition().x);
  EXPECT_NEAR(maxX, centre.x + 120, 1e-2f);
}

TEST_F(CanvasTest, ObjectsScrollTheirContainerOnlyWhileTheyBelongToIt) {
  Boot(R"({"name": "Shelf", "size": [1000, 300], "components": [{"type": "Image"}, {"type": "PtdObject"},
         {"type": "PtdScrollable", "m_axis": 0, "m_limit": [-600, 600]}],
        "children": [)" +
       Obj("Jar", "[300, 0]", "[100, 100]") + "]}, " + Obj("Tray", "[0, -400]", "[100, 100]"));
  Node* shelf = NodeOf("Shelf");
  auto* scroll = Comp<PtdScrollable>("Shelf");
  ASSERT_EQ(scroll->Cells().size(), 1u);
  Swipe("Shelf", {{-100, 0}, {-100, 0}});
  const float afterShelf = shelf->AnchoredPosition().x;
  EXPECT_LT(afterShelf, -100.0f);
  Swipe("Jar", {{100, 0}, {100, 0}});
  const float afterJar = shelf->AnchoredPosition().x;
  EXPECT_GT(afterJar, afterShelf + 100.0f);
  Object("Jar")->SetParent(Object("Tray"));
  Step();
  // The cell stays in the list when its object leaves; only its listener goes, checked after a
  // frame has passed.
  EXPECT_FALSE(scroll->Cells()[0]->IsListenerAdded());
  // Needed before the exact comparison below: the rest of the last swipe's glide would otherwise
  // look like scrolling by the jar.
  Step(120);  // the glide settles
  const float settled = shelf->AnchoredPosition().x;
  Swipe("Jar", {{100, 0}, {100, 0}});
  Step(120);
  EXPECT_EQ(shelf->AnchoredPosition().x, settled) << "taken out: its swipes no longer scroll the shelf";
  Object("Jar")->SetParent(Object("Shelf"));
  Step();
  Swipe("Jar", {{100, 0}, {100, 0}});
  EXPECT_GT(shelf->AnchoredPosition().x, settled + 100.0f);
}

}  // namespace
}  // namespace behaviour_test
