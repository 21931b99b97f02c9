// Dragging driven through the real input path: pointer events at screen points, hit test, the object's
// pointer dispatcher, its gesture handler (20-pixel dead zone) and the drag components.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pretend/behaviours/drag.h"
#include "pretend/runtime/collision_collider.h"
#include "tests/pretend/behaviours/behaviour_fixture.h"

namespace behaviour_test {
namespace {

using ptd_test::Journal;

// Each test boots a small scene from JSON text, plays presses, moves and releases on it, and
// compares positions, parents, counters and the journal of what the controllers and the watcher
// saw. The journal adds up while a scene runs, so later checks either clear it first or filter it
// by text. Press already carries the pointer 10 px to the right, and that distance is part of the
// expected positions. Loops over cases make a new game per case so that no state carries over.
// Frames last 1/60 s, which turns a duration of 0.25 s into 15 steps.
class DragTest : public BehaviourTest {};

// Neither m_parentRemains nor m_siblingRemains is given, so Apple takes the default path: off its
// holder and to the end of Main's children. Both controllers hear of the begin before the
// configured event goes out, and the same order holds for the end.
TEST_F(DragTest, BeginAndEndRunInTheirOrder) {
  // Apple hangs under Holder, with Pear drawn after it.
  Boot(Obj("Holder", "[-400, 0]", "[400, 400]", "",
           Obj("Apple", "[0, 0]", "[100, 100]",
               R"({"type": "PtdDraggable", "m_hasBeginEv": true, "m_beginEv": )" + Send("apple", "ev_begin") +
                   R"(, "m_hasEndEv": true, "m_endEv": )" + Send("apple", "ev_end") +
                   R"(, "m_beginDragSfx": {"m_sfxName": "pick"}, "m_endDragSfx": {"m_sfxName": "drop"}})") +
               ", " + Obj("Pear", "[120, 120]", "[100, 100]")) +
       ", " + Watcher());
  // Taken before the press, because the drag changes the parent and a local position would then
  // mean something else.
  const Vec2 world = NodeOf("Apple")->WorldPosition();

  Press("Apple");
  EXPECT_EQ(Seen(), (Strings{"ctl1:begin Apple", "ctl2:begin Apple", "watch:got ev_begin scope 1"}));
  EXPECT_EQ(ParentNameOf("Apple"), "Main") << "moved under the main root";
  EXPECT_EQ(NodeOf("Apple")->WorldPosition(), world) << "keeping its place on screen";
  EXPECT_EQ(Object("Apple")->Parent(), nullptr);
  // The last sibling is drawn last, so the dragged object lies on top of its new siblings.
  EXPECT_EQ(NodeOf("Apple")->SiblingIndex(), static_cast<int>(NodeOf("Apple")->Parent()->ChildCount()) - 1);
  EXPECT_TRUE(Object("Apple")->IsInAction());
  EXPECT_EQ(Sounds("pick"), 1);

  // Without clearing, the begin lines would still be in the journal and the exact comparison after
  // the release would fail.
  Journal().clear();
  Release();
  EXPECT_EQ(Seen(), (Strings{"ctl1:process Apple", "ctl2:process Apple", "watch:got ev_end scope 1"}));
  EXPECT_FALSE(Object("Apple")->IsInAction());
  EXPECT_EQ(Sounds("drop"), 1);
}

// Holder has Apple at 0 and Pear at 1. Keeping both leaves Apple at 0; keeping only the parent
// moves it behind Pear, to 1. When the parent changes, the old index is of no use: Apple comes
// after Holder and Watcher under Main, which gives 2 although the sibling flag is set.
TEST_F(DragTest, ParentAndSiblingFlagsKeepThePlace) {
  struct Case {
    bool parentRemains;
    bool siblingRemains;
    const char* parent;
    int siblingIndex;
  };
  for (const Case c : {Case{true, true, "Holder", 0}, Case{true, false, "Holder", 1}, Case{false, true, "Main", 2}}) {
    SCOPED_TRACE(std::string("parentRemains ") + (c.parentRemains ? "1" : "0") + " siblingRemains " +
                 (c.siblingRemains ? "1" : "0"));
    MakeGame({});
    Boot(Obj("Holder", "[-400, 0]", "[400, 400]", "",
             Obj("Apple", "[0, 0]", "[100, 100]",
                 std::string(R"({"type": "PtdDraggable", "m_parentRemains": )") + (c.parentRemains ? "true" : "false") +
                     R"(, "m_siblingRemains": )" + (c.siblingRemains ? "true" : "false") + "}") +
                 ", " + Obj("Pear", "[120, 120]", "[100, 100]")) +
         ", " + Watcher());
    Press("Apple");
    EXPECT_EQ(ParentNameOf("Apple"), c.parent);
    EXPECT_EQ(NodeOf("Apple")->SiblingIndex(), c.siblingIndex);
    // The object tree has to follow the node tree: the link to the parent object survives just
    // when the node stays under Holder.
    EXPECT_EQ(Object("Apple")->Parent() != nullptr, c.parentRemains);
    Release();
  }
}

// Pointer travel is measured in screen pixels but positions in scene units, so the travel is
// divided by the root scale. Press and moves add up to 10 + 5 + 45 = 60 px across and 30 px up,
// which is (60, 30) at width 1920 and (30, 15) at 3840. The horizontal flag drops the y part
// altogether.
TEST_F(DragTest, ObjectFollowsTheFingerInSceneUnits) {
  struct Case {
    int screenWidth;  // 1920: root scale 1; 3840: root scale 2
    bool onlyHorizontal;
    Vec2 expected;
  };
  for (const Case c : {Case{1920, false, {60, 30}}, Case{3840, false, {30, 15}}, Case{1920, true, {60, 0}}}) {
    SCOPED_TRACE("screen width " + std::to_string(c.screenWidth) + (c.onlyHorizontal ? " horizontal" : ""));
    // The height follows the width at 16:9, 1080 or 2160, so both axes share one scale.
    MakeGame({c.screenWidth, c.screenWidth * 9 / 16});
    Boot(Obj("Box", "[0, 0]", "[100, 100]",
             std::string(R"({"type": "PtdDraggable", "m_onlyHorizontalMove": )") + (c.onlyHorizontal ? "true" : "false") +
                 "}"));
    Press("Box");  // 10 px to the right
    MoveBy({5, 0});  // 15 px from the press: still inside the dead zone
    EXPECT_EQ(PosOf("Box"), (Vec2{0, 0}));
    MoveBy({45, 30});  // past it: the box catches up with the whole way from the press
    EXPECT_EQ(PosOf("Box"), c.expected);
    Release();
    EXPECT_EQ(PosOf("Box"), c.expected);
  }
}

// The start is refused for an inactive component or for an owner already in action. The moves that
// follow, 10 + 60 + 60 = 130 px and far beyond the dead zone, must not revive the drag, and the
// release must bring neither the end event nor calls to the controllers.
TEST_F(DragTest, RefusedStartIgnoresTheWholeGesture) {
  for (const bool inactive : {false, true}) {
    SCOPED_TRACE(inactive ? "inactive component" : "owner in action");
    MakeGame({});
    Boot(Obj("Box", "[0, 0]", "[100, 100]",
             std::string(R"({"type": "PtdDraggable", "m_isInactive": )") + (inactive ? "true" : "false") +
                 R"(, "m_hasEndEv": true, "m_endEv": )" + Send("box", "ev_end") + "}") +
         ", " + Watcher());
    // The mark does not come from the drag, so the end of the refused gesture may not clear it.
    if (!inactive) Object("Box")->SetIsInAction(true);
    Swipe("Box", {{60, 0}, {60, 0}});
    EXPECT_EQ(PosOf("Box"), (Vec2{0, 0}));
    EXPECT_TRUE(Seen().empty()) << ::testing::PrintToString(Seen());
    EXPECT_EQ(Object("Box")->IsInAction(), !inactive) << "an in-action mark set elsewhere stays";
  }
}

// Border reaches from -200 to 200, so the centre of the 100-unit box may lie between -150 and 150.
// The first move would put it at (190, 180), and only x is pulled back, to 150. The next report
// adds its own -10 to that corrected place and not to the finger's, which gives 140, and now y
// drops from 180 to 150.
TEST_F(DragTest, BorderCorrectsOneEdgePerMoveReport) {
  Boot(Plain("Border", "[0, 0]", "[400, 400]") + ", " +
       Obj("Box", "[140, 140]", "[100, 100]",
           R"({"type": "PtdDraggable", "m_isUsingBorder": true, "m_border": "Canvas/Main/Border"})"));
  Press("Box");
  MoveBy({40, 40});  // past the right and the top edge at once
  EXPECT_EQ(PosOf("Box"), (Vec2{150, 180})) << "only the right edge is corrected";
  MoveBy({-10, 0});
  EXPECT_EQ(PosOf("Box"), (Vec2{140, 150})) << "the next report corrects the top";
  // 140 - 500 = -360 lies past the left edge, so x stops at -150.
  MoveBy({-500, 0});
  EXPECT_EQ(PosOf("Box"), (Vec2{-150, 150}));
  Release();
}

// The limits follow from the sizes: a 400 x 300 picture over a 200 x 100 area may shift by (400 -
// 200) / 2 = 100 and (300 - 100) / 2 = 100 either way. Inner stands at (300, 300), and the limits
// are centred on zero all the same. In the last row the picture cannot cover the area: the left
// edge asks for x = -50 and the right for 50, the top for y = 25 and the bottom for -25, and the
// later step stands.
TEST_F(DragTest, InnerLimitKeepsTheAreaCovered) {
  struct Case {
    const char* size;
    Vec2 delta;
    Vec2 expected;
  };
  const Case cases[] = {
      {"[400, 300]", {150, 0}, {100, 0}},    // the left edge may not come inside the area
      {"[400, 300]", {-150, 0}, {-100, 0}},  // nor the right edge
      {"[400, 300]", {-10, -120}, {0, -100}},  // nor the top edge (the press itself moves 10 px right)
      {"[400, 300]", {20, 30}, {30, 30}},      // still covering: untouched
      {"[100, 50]", {30, 0}, {50, -25}},     // smaller than the area: the right and bottom steps win
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.size) + " moved by " + std::to_string(c.delta.x) + "," + std::to_string(c.delta.y));
    MakeGame({});
    Boot(Plain("Inner", "[300, 300]", "[200, 100]") + ", " +
         Obj("Picture", "[0, 0]", c.size, R"({"type": "PtdDraggable", "m_innerLimitArea": "Canvas/Main/Inner"})"));
    // The press adds 10 px to each delta: 150 becomes 160 and is cut to 100, while 20 becomes 30
    // and passes.
    Swipe("Picture", {c.delta});
    EXPECT_EQ(PosOf("Picture"), c.expected);
  }
}

// A holder with a nested snap-back object at (20, 10).
std::string SnapBackScene(const std::string& extra = "") {
  // Chalk has Tray as its origin parent, while Loose hangs straight under Main and has none, which
  // decides whether a release glides home. The duration of 0.25 s is 15 frames. The extra text is
  // pasted in before the component's closing brace, so it has to start with a comma.
  return Obj("Tray", "[-400, 0]", "[400, 400]", "",
             Obj("Chalk", "[20, 10]", "[80, 80]",
                 R"({"type": "PtdDragSnapBack", "m_snapBackDuration": 0.25, "m_endDragSfx": {"m_sfxName": "drop"},
                     "m_snapBackEv": )" + Recv(1, "ev_back", "watcher") +
                     R"(, "m_setDefaultEv": )" + Recv(1, "ev_here", "watcher") + extra + "}")) +
         ", " + Obj("Loose", "[400, 0]", "[80, 80]", R"({"type": "PtdDragSnapBack", "m_snapBackDuration": 0.25})") +
         ", " + Watcher();
}

// The swipe covers 10 + 190 = 200 across and 50 up, from (20, 10) to (220, 60). That these numbers
// still hold under Tray shows that the change of parent on release keeps the place on screen.
TEST_F(DragTest, SnapBackGlidesHomeUnderItsOriginParent) {
  Boot(SnapBackScene());
  Swipe("Chalk", {{190, 50}});  // 200 px with the press
  EXPECT_EQ(ParentNameOf("Chalk"), "Tray") << "back under the origin parent at once";
  EXPECT_EQ(Object("Chalk")->Parent(), Object("Tray"));
  EXPECT_TRUE(Object("Chalk")->IsInAction()) << "gliding";
  EXPECT_EQ(PosOf("Chalk"), (Vec2{220, 60})) << "the glide starts where the object was released";
  // Frame 8 of 15: the object must be strictly between both ends, which leaves the easing of the
  // glide open.
  Step(8);
  EXPECT_LT(PosOf("Chalk").x, 220.0f);
  EXPECT_GT(PosOf("Chalk").x, 20.0f);
  // 8 + 10 = 18 frames are past the 15 of the glide, so the object has landed exactly and the
  // in-action mark is gone.
  Step(10);
  EXPECT_EQ(PosOf("Chalk"), (Vec2{20, 10}));
  EXPECT_FALSE(Object("Chalk")->IsInAction());
  EXPECT_FALSE(Comp<PtdDragSnapBack>("Chalk")->IsGliding());

  // Without an origin parent the object stays where it was released.
  Swipe("Loose", {{-110, 0}});
  // The press takes 10 off the way to the left, so 400 - 100 = 300. With no glide to wait for, the
  // in-action mark has to go at the release itself.
  EXPECT_EQ(PosOf("Loose"), (Vec2{300, 0}));
  EXPECT_FALSE(Object("Loose")->IsInAction());
}

// A gliding object is in action, so the swipe cannot start a drag, yet its release still starts a
// new glide from the current place. The frame counts tell the two apart: the first glide has run
// about 7 + 3 frames at the release and would be over some 5 frames later, but 10 frames on the
// object is still under way.
TEST_F(DragTest, SwipeDuringTheGlideIsRefusedAndItsEndRestartsTheGlide) {
  Boot(SnapBackScene());
  Swipe("Chalk", {{200, 0}});
  Step(7);  // halfway home
  const Vec2 halfway = PosOf("Chalk");
  Swipe("Chalk", {{-100, 0}});  // three frames: press, move, release
  EXPECT_LT(PosOf("Chalk").x, halfway.x) << "the refused swipe moved nothing, the glide went on";
  const Vec2 restart = PosOf("Chalk");
  Step(10);
  EXPECT_TRUE(Object("Chalk")->IsInAction()) << "the new glide takes the whole duration from where it began";
  EXPECT_GT(PosOf("Chalk").x, 20.0f);
  EXPECT_LT(PosOf("Chalk").x, restart.x);
  // 10 + 8 = 18 frames since the release are enough for the second glide of 15.
  Step(8);
  EXPECT_EQ(PosOf("Chalk"), (Vec2{20, 10}));
  EXPECT_FALSE(Object("Chalk")->IsInAction());
}

// The two receivers work on different schedules: ev_here stores the object's present position as
// the origin at once, while ev_back only asks for a glide that begins on the next frame.
TEST_F(DragTest, SnapBackEventsMoveTheOriginAndGlideAFrameLater) {
  Boot(SnapBackScene());
  NodeOf("Chalk")->SetAnchoredPosition({50, 50});
  Broadcast("watcher", "ev_here");
  EXPECT_EQ(Comp<PtdDragSnapBack>("Chalk")->OriginPos(), (Vec2{50, 50}));
  NodeOf("Chalk")->SetAnchoredPosition({150, 50});
  // Sender and event id are written in another case than in the scene's receiver, so matching has
  // to ignore case.
  Broadcast("Watcher", "EV_BACK");
  EXPECT_FALSE(Comp<PtdDragSnapBack>("Chalk")->IsGliding()) << "the glide waits a frame";
  Step();
  EXPECT_TRUE(Comp<PtdDragSnapBack>("Chalk")->IsGliding());
  // The glide heads for the moved origin (50, 50), no longer for the scene's (20, 10).
  Step(20);
  EXPECT_EQ(PosOf("Chalk"), (Vec2{50, 50}));
}

// One drop and what it should leave behind. The fields text follows a comma in the component's
// JSON, so it must hold at least one member. The end position is local to the parent, hence (0, 0)
// back under Holder.
struct DropCase {
  const char* name;
  std::string fields;  // PtdDragDrop members
  bool nested;         // under a holder (origin parent) or directly under Main
  Vec2 delta;          // (790, 0) after the press's 10 px lands on the basket
  Strings events;
  const char* parent;
  Vec2 end;
};

TEST_F(DragTest, DropIsJudgedAgainstItsTarget) {
  const std::string ok = R"("m_hasSuccessDropEv": true, "m_successDropEv": )" + Send("bun", "ev_ok");
  const std::string fail = R"("m_hasFailDropEv": true, "m_failedDropEv": )" + Send("bun", "ev_fail");
  const Strings okSeen = {"watch:got ev_ok scope 1"};
  const Strings failSeen = {"watch:got ev_fail scope 1"};
  // 10 + 790 brings Bun from x = -500 to 300, the basket's centre. 10 + 390 brings it to -100,
  // where its right edge at -60 is well short of the basket's left edge at 200. A negative
  // duration switches the glide off but still sends the fail event, whereas a positive one without
  // an origin parent gives neither glide nor event.
  const DropCase cases[] = {
      {"hit, nothing configured", R"("m_snapBackDuration": 0.2)", true, {790, 0}, {}, "Main", {300, -200}},
      {"hit with success event", ok, true, {790, 0}, okSeen, "Main", {300, -200}},
      {"hit, glide back on success", R"("m_snapBackOnSuccess": true, "m_parentRemains": true)", true, {790, 0}, {},
       "Holder", {0, 0}},
      {"miss without glide", R"("m_snapBackDuration": -1, )" + fail, true, {390, 0}, failSeen, "Main", {-100, -200}},
      {"miss with glide", R"("m_snapBackDuration": 0.2, )" + fail, true, {390, 0}, failSeen, "Holder", {0, 0}},
      {"miss without origin parent", R"("m_snapBackDuration": 0.2, )" + fail, false, {390, 0}, {}, "Main",
       {-100, -200}},
  };
  for (const DropCase& c : cases) {
    SCOPED_TRACE(c.name);
    MakeGame({});
    // The nested Bun sits at (0, 0) in a holder that stands where the loose Bun would, so both
    // layouts share one starting place on screen and the same deltas.
    const std::string bun = Obj("Bun", c.nested ? "[0, 0]" : "[-500, -200]", "[80, 80]",
                                R"({"type": "PtdDragDrop", "m_dropTarget": "Canvas/Main/Basket", )" + c.fields + "}");
    Boot((c.nested ? Obj("Holder", "[-500, -200]", "[200, 200]", "", bun) : bun) + ", " +
         Plain("Basket", "[300, -200]", "[200, 200]") + ", " + Watcher());
    Swipe("Bun", {c.delta});
    // A glide of 0.2 s takes 12 frames, so 20 see it through. Events sent at the release or during
    // the glide are all in the journal by then, and their timing is not told apart.
    Step(20);
    EXPECT_EQ(Seen("watch:"), c.events);
    EXPECT_EQ(ParentNameOf("Bun"), c.parent);
    EXPECT_EQ(PosOf("Bun"), c.end);
    EXPECT_FALSE(Object("Bun")->IsInAction());
  }
}

// Magnet ends at x = -400 + 10 + 400 = 10 and spans -20 to 40, which overlaps SlotA (-50 to 50)
// and SlotB (-30 to 70) alike. SlotB wins because it comes first in m_dropTargets, though SlotA
// comes first in the scene. The target's name is appended to the event id, so ev_on_ is sent as
// ev_on_SlotB.
TEST_F(DragTest, DragColLocksOntoTheFirstListedTargetItTouches) {
  Boot(Obj("Board", "[-400, 0]", "[200, 200]", "",
           Obj("Magnet", "[0, 0]", "[60, 60]",
               R"({"type": "PtdDragCol", "m_dropTargets": ["Canvas/Main/SlotB", "Canvas/Main/SlotA"],
                   "m_successDropEv": )" + Send("magnet", "ev_on_") +
                   R"(, "m_snapBackDuration": 0.2, "m_snapBackEv": )" + Recv(1, "ev_back", "watcher") + "}")) +
       ", " + Plain("SlotA", "[0, 0]", "[100, 100]") + ", " + Plain("SlotB", "[20, 0]", "[100, 100]") + ", " +
       Watcher());
  Press("Magnet");
  MoveBy({400, 0});
  EXPECT_EQ(Seen(), (Strings{"ctl1:begin Magnet", "ctl2:begin Magnet", "watch:got ev_on_SlotB scope 1",
                                       "ctl1:process Magnet", "ctl2:process Magnet"}))
      << "the drag ends at the hit";
  EXPECT_FALSE(Object("Magnet")->IsInAction());
  EXPECT_TRUE(Comp<PtdDragCol>("Magnet")->IsSwipeLocked());
  // Taken after the hit: the rest of the same gesture and a whole new swipe must both leave it
  // unchanged.
  const Vec2 stuck = PosOf("Magnet");
  MoveBy({100, 0});
  Release();
  EXPECT_EQ(PosOf("Magnet"), stuck) << "locked: neither moved nor glided back";
  Swipe("Magnet", {{-100, 0}});
  EXPECT_EQ(PosOf("Magnet"), stuck);
  // Still one: neither the later release nor the refused swipe ends the drag a second time.
  EXPECT_EQ(Seen("ctl1:process").size(), 1u);

  // The snap-back event leads out of the lock. Its glide takes 12 frames, so after 20 the object
  // is home and can be dragged again.
  Broadcast("watcher", "ev_back");
  Step(20);
  EXPECT_EQ(ParentNameOf("Magnet"), "Board");
  EXPECT_EQ(PosOf("Magnet"), (Vec2{0, 0}));
  EXPECT_FALSE(Comp<PtdDragCol>("Magnet")->IsSwipeLocked()) << "released when the glide completed";
  // The way goes up from the board, where no slot is touched, so the object glides back instead of
  // locking again.
  Swipe("Magnet", {{0, 200}});
  Step(20);
  EXPECT_EQ(Seen("ctl1:process").size(), 2u) << "draggable again";
}

// Two dirt spots at the same place, each counting to 2 with a 0.1 s scrub tween, and a sponge on a dish.
std::string CounterScene(const std::string& dirtB = "") {
  // The tween text is pasted in behind the receiver in the same component list, so it must be
  // blank or begin with a comma.
  auto dirt = [](const std::string& name, const std::string& tween) {
    return Obj(name, "[0, 0]", "[120, 120]",
               R"({"type": "PtdDragCounterReceiver", "m_maxCounter": 2, "m_evExceedCounter": )" + Send("dirt", "ev_spot") +
                   "}" + tween);
  };
  // Spot and sponge agree on the id tw_scrub, which the sponge names in m_tweenCount. One play
  // lasts 0.1 s, or 6 frames.
  const std::string scrub = R"(, {"type": "TweenFade", "m_tweenData": {"m_id": "tw_scrub"}, "m_type": 0,
                                 "m_fadeData": [)" + Seg("m_alpha", "-0.3", 0.1f, 1) + "]}";
  // A dirtB text replaces the tween of the second spot alone; DirtA keeps the scrub.
  return Obj("Dish", "[-400, 0]", "[200, 200]", "",
             Obj("Sponge", "[0, 0]", "[80, 80]",
                 R"({"type": "PtdDragCounter", "m_targets": ["Canvas/Main/DirtA", "Canvas/Main/DirtB"],
                     "m_tweenCount": "tw_scrub", "m_sfxs": [{"m_sfxName": "rub"}], "m_snapBackDuration": 0.2,
                     "m_hasEndEv": true, "m_endEv": )" + Send("sponge", "ev_end") +
                     R"(, "m_onAllCounterDoneEv": )" + Send("sponge", "ev_all_clean") + "}")) +
         ", " + dirt("DirtA", scrub) + ", " + dirt("DirtB", dirtB.empty() ? scrub : dirtB) + ", " + Watcher();
}

// A rub counts when a move report finds the sponge on a spot whose tween is at rest. The first
// report counts 1, the next falls within the 6 frames of the tween and is ignored, 10 steps let it
// run out, and the following one counts 2, the maximum. Each spot sends its own event, and the
// sponge sends one more after both.
TEST_F(DragTest, DragCounterCountsOnePlayOfTheTweenPerRubUntilEveryReceiverIsDone) {
  Boot(CounterScene());
  auto* a = Comp<PtdDragCounterReceiver>("DirtA");
  auto* b = Comp<PtdDragCounterReceiver>("DirtB");
  auto* sponge = Comp<PtdDragCounter>("Sponge");
  Press("Sponge");
  MoveBy({400, 0});  // over both spots in one report
  EXPECT_EQ(a->Counter(), 1);
  EXPECT_EQ(b->Counter(), 1);
  EXPECT_EQ(Sounds("rub"), 1) << "one sound for the report, however many spots counted";
  MoveBy({2, 0});
  EXPECT_EQ(a->Counter(), 1) << "the scrub tween is still playing";
  Step(10);
  MoveBy({2, 0});
  EXPECT_EQ(a->Counter(), 2);
  EXPECT_EQ(b->Counter(), 2);
  // The second scrub gets time to finish before the closing state is read.
  Step(10);
  EXPECT_FALSE(a->IsActive());
  EXPECT_FALSE(b->IsActive());
  EXPECT_TRUE(sponge->IsDone());
  EXPECT_FALSE(sponge->IsActive());
  EXPECT_EQ(Seen("watch:"), (Strings{"watch:got ev_spot scope 1", "watch:got ev_spot scope 1",
                                            "watch:got ev_all_clean scope 1"}));

  // The release after the last spot does nothing: no end event, no glide, and the sponge stays in action.
  const Vec2 at = PosOf("Sponge");
  Journal().clear();
  Release();
  Step(20);
  EXPECT_TRUE(Seen().empty()) << ::testing::PrintToString(Seen());
  EXPECT_EQ(PosOf("Sponge"), at);
  EXPECT_TRUE(Object("Sponge")->IsInAction());
}

// DirtB has no tw_scrub, and its counter stays at 1 through the later rubs, one short of its
// maximum of 2. The sponge needs all its targets full, so DirtA alone cannot finish it.
TEST_F(DragTest, ReceiverWithoutItsTweenCountsOnceAndTheCounterNeverFinishes) {
  Boot(CounterScene(" "));
  Press("Sponge");
  MoveBy({400, 0});
  // Each turn leaves 10 frames for a tween of 6, so a spot able to count again has five chances to
  // do so.
  for (int i = 0; i < 5; ++i) {
    Step(10);
    MoveBy({2, 0});
  }
  EXPECT_EQ(Comp<PtdDragCounterReceiver>("DirtA")->Counter(), 2);
  EXPECT_EQ(Comp<PtdDragCounterReceiver>("DirtB")->Counter(), 1);
  EXPECT_FALSE(Comp<PtdDragCounter>("Sponge")->IsDone());
  Release();
  Step(20);
  EXPECT_EQ(PosOf("Sponge"), (Vec2{0, 0})) << "not done: the release glides back";
  // A sponge that is not done still sends its end event, which a finished one does not.
  EXPECT_EQ(Seen("ev_end").size(), 1u);
}

// The target's own tween paces the counting: a touch starts tw_stir, and further reports count
// only after its 6 frames. The four moves therefore give 1, nothing, 2, and nothing again because
// the maximum is reached. That makes two cooking events and a single ready.
TEST_F(DragTest, DragStayCountsTouchesOfItsTargetUpToTheMaximum) {
  Boot(Obj("Pot", "[300, 0]", "[200, 200]", ScaleTween("tw_stir", "[1.1, 1.1]", 0.1f)) + ", " +
       Obj("Spoon", "[-300, 0]", "[60, 60]",
           R"({"type": "PtdDragStay", "m_target": "Canvas/Main/Pot", "m_onCollidingTweenId": "tw_stir", "m_maxCount": 2,
               "m_hasCounterEv": true, "m_onIncrementedEv": )" + Send("spoon", "cooking") +
               R"(, "m_hasExceedMaxEv": true, "m_onExceedMaxEv": )" + Send("spoon", "ready") +
               R"(, "m_onResetCounterEv": )" + Recv(1, "empty", "pot") + "}") +
       ", " + Watcher());
  auto* spoon = Comp<PtdDragStay>("Spoon");
  Press("Spoon");
  // -300 + 10 + 590 = 300 puts the spoon on the pot's centre; the three later moves of 2 px make
  // up the final 306.
  MoveBy({590, 0});
  EXPECT_EQ(spoon->Counter(), 1);
  EXPECT_TRUE(Object("Pot")->Tweener()->IsTweenPlaying("tw_stir"));
  MoveBy({2, 0});
  EXPECT_EQ(spoon->Counter(), 1) << "no second touch while the target's tween plays";
  Step(10);
  MoveBy({2, 0});
  Step(10);
  MoveBy({2, 0});
  EXPECT_EQ(spoon->Counter(), 2);
  EXPECT_EQ(Seen("watch:"), (Strings{"watch:got cooking scope 1", "watch:got cooking scope 1",
                                            "watch:got ready scope 1"}));
  Release();
  EXPECT_EQ(PosOf("Spoon"), (Vec2{306, 0})) << "stays where it was released";

  Broadcast("pot", "empty");
  EXPECT_EQ(spoon->Counter(), 0) << "the reset receiver works without its flag";
}

// The trigger sits on Pan and pairs two collider ids, food from Tomato and pan_in from Pan itself.
// The first swipe ends at -400 + 10 + 300 = -90, with the right edge at -50 against the pan's left
// edge at 200. The second starts there and ends at -90 + 10 + 400 = 320, inside the pan.
TEST_F(DragTest, DropOntoAColliderSendsTheCollisionEvent) {
  const std::string food = R"({"type": "PtdDraggable"}, {"type": "PtdCollider", "m_colliders": [{"m_id": "food",
                               "m_area": "Canvas/Main/Tomato"}]})";
  Boot(Obj("Tomato", "[-400, 0]", "[80, 80]", food) + ", " +
       Obj("Pan", "[300, 0]", "[200, 100]",
           R"({"type": "PtdCollider", "m_colliders": [{"m_id": "pan_in", "m_area": "Canvas/Main/Pan"}],
               "m_collisionTriggers": [{"m_colliderId": "food", "m_otherColliderId": "pan_in", "m_senderEv": )" +
               Send("pan", "ev_into_pan") + "}]}") +
       ", " + Watcher());
  Swipe("Tomato", {{300, 0}});  // beside the pan
  // The collision needs frames to be noticed; without them the empty result would prove nothing.
  Step(2);
  EXPECT_TRUE(Seen("ev_into_pan").empty());
  Swipe("Tomato", {{400, 0}});  // onto it
  Step();
  EXPECT_EQ(Seen("watch:"), (Strings{"watch:got ev_into_pan scope 1"}));
}

// The counter is run state and starts over with the scene, whereas the place comes back from saved
// data.
TEST_F(DragTest, ReenteringTheSceneResetsCountersAndKeepsTheSavedPlace) {
  Boot(Obj("Pot", "[300, 0]", "[200, 200]", ScaleTween("tw_stir", "[1.1, 1.1]", 0.1f)) + ", " +
       Obj("Spoon", "[-300, 0]", "[60, 60]",
           R"({"type": "PtdDragStay", "m_target": "Canvas/Main/Pot", "m_onCollidingTweenId": "tw_stir", "m_maxCount": 5})",
           "", true));
  // -300 + 10 + 590.7 = 300.7, a fraction that tells a save in whole units, 300, from an exact
  // one.
  Swipe("Spoon", {{590.7f, 0}});
  EXPECT_EQ(Comp<PtdDragStay>("Spoon")->Counter(), 1);
  Controller()->ToScene("Play");
  Step();
  // The component is looked up anew after the scene change, and the assert stops the test before a
  // null pointer would be used below.
  ASSERT_NE(Comp<PtdDragStay>("Spoon"), nullptr);
  EXPECT_EQ(Comp<PtdDragStay>("Spoon")->Counter(), 0);
  EXPECT_EQ(PosOf("Spoon"), (Vec2{300, 0})) << "saved as whole units";
  EXPECT_EQ(ParentNameOf("Spoon"), "Main");
}

// The target takes over the reference's size with each axis raised to at least 50: 30 x 80 becomes
// 50 x 80, and 120 x 10 becomes 120 x 50. Its own 100 x 100 survives only when no target is named.
// Booting is enough for this; no press is needed.
TEST_F(DragTest, TouchAreaGrowsToTheThreshold) {
  struct Case {
    const char* reference;
    const char* target;  // "" leaves the target out
    Vec2 expected;
  };
  for (const Case c : {Case{"[30, 80]", "Canvas/Main/Box/Hit", {50, 80}}, Case{"[120, 10]", "Canvas/Main/Box/Hit", {120, 50}},
                       Case{"[30, 80]", "", {100, 100}}}) {
    MakeGame({});
    const std::string target = *c.target ? std::string(R"(, "m_target": ")") + c.target + "\"" : "";
    Boot(Obj("Box", "[0, 0]", c.reference,
             R"({"type": "PtdDraggable", "m_tapArea": {"m_reference": "Canvas/Main/Box")" + target + "}}",
             Plain("Hit", "[0, 0]", "[100, 100]", R"({"type": "Image"})")));
    EXPECT_EQ(game->Find("Canvas/Main/Box/Hit")->Size(), c.expected) << c.reference << " " << c.target;
  }
}

}  // namespace
}  // namespace behaviour_test

namespace behaviour_test {
namespace {

// The grabbed object stays under the finger from the first move: nothing of the drag's start is lost.
TEST_F(DragTest, ObjectStaysUnderTheFingerFromTheFirstMove) {
  struct Case {
    const char* name;
    std::vector<Vec2> moves;  // pointer offsets from the press, one report each
  };
  // Offsets count from the press, not from the report before. In the second row the first three
  // lie inside the 20 px dead zone and (25, 6) leaves it. In the third the pointer comes back to
  // 10 px after leaving, and the drag must go on following it.
  const Case cases[] = {
      {"one fast flick", {{350, 0}}},
      {"small steps through both thresholds", {{4, 0}, {9, 2}, {16, 4}, {25, 6}, {60, -20}, {120, 40}}},
      {"back towards the start after leaving the dead zone", {{40, 0}, {10, 0}, {-30, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeGame({});
    Boot(Obj("Box", "[0, 0]", "[100, 100]", R"({"type": "PtdDraggable"})"));
    const Vec2 press = platform::InputDriver::PointOf(*NodeOf("Box"));
    // Goes to the input driver directly, since Press would add its own 10 px and the box could not
    // be compared with the bare offset.
    game->Input().Down(press);
    for (Vec2 m : c.moves) game->Input().Move(press + m);
    game->Input().Up(press + c.moves.back());
    Run();
    EXPECT_EQ(PosOf("Box"), c.moves.back());
  }
}

}  // namespace
}  // namespace behaviour_test
