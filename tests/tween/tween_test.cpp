/*
 * Steps single tweens by hand against real nodes in a test runtime and checks the value each kind
 * leaves on its target. A tween is built on a node, started with Play, which fixes its first start
 * value, and then moved on by UpdateTween until that returns false. Stop, FastForward and a
 * destroyed target cut this short in different ways. The cases cover segment chaining, loops,
 * delays, random times, rotation, fades, numbers and colours, and what happens with zero times,
 * bad frame times, empty lists and missing targets.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/components/groups.h"
#include "platform/components/image.h"
#include "platform/node.h"
#include "tests/support/test_runtime.h"
#include "tween/tweens.h"

namespace {

using namespace Orvane::Tween;
using Orvane::RangeData;
using Orvane::TimeData;
using platform::Color;
using platform::Node;
using platform::Vec2;

// Steps of 0.1 s against segments of 0.25 s: one delay step, two interpolating steps, one closing step.
constexpr float kStep = 0.1f;
// The delay step is spent even when the delay is 0, and the count applies to each segment: a pass
// over two segments takes 8.
constexpr int kStepsPerPass = 4;

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override { m_canvas = game.Rt().AddSceneRoot(Node::Create("Canvas")); }
  // A node at the origin with an image and a text label, under the running scene's canvas.
  Node* MakeNode(const std::string& name = "Box") {
    // Image and label sit on one node so that it can serve the Image, Node and Text targets alike.
    // An alpha group is left out, since building a fade on the CanvasGroup target adds one.
    Node::Ptr n = Node::Create(name);
    n->AddComponent<platform::Image>();
    n->AddComponent<platform::TextLabel>();
    return m_canvas->AddChild(n);
  }
  Node* m_canvas = nullptr;
  static int Steps(ITween& t, int n, float dt = kStep) {
    int running = 0;
    // Counts the steps that report true and does not stop at the end, unlike RunToEnd.
    for (int i = 0; i < n; ++i) running += t.UpdateTween(dt) ? 1 : 0;
    return running;
  }
  // Steps until the tween reports false; the number of steps taken, or -1 past the limit.
  static int RunToEnd(ITween& t, float dt = kStep, int limit = 10000) {
    // The step that reports false is counted too. The limit keeps an endless tween from hanging
    // the test.
    for (int i = 1; i <= limit; ++i)
      if (!t.UpdateTween(dt)) return i;
    return -1;
  }

  game_test::TestRuntime game;
};

TEST_F(TweenTest, SegmentsChainFromThePresentValue) {
  struct Case {
    const char* name;
    std::vector<MoveData> moves;
    Vec2 end;
  };
  // A By segment adds to the end of the one before, and the first adds to the node's position: 0 +
  // 100 + 100 = 200, and (-50, 20) + (10, 10) = (-40, 30).
  const Case cases[] = {
      {"By, By", {MoveData({100, 0}, 0.25f, 0.0f, TweenType::By), MoveData({100, 0}, 0.25f, 0.0f, TweenType::By)},
       {200, 0}},
      {"To, By", {MoveData({100, 0}, 0.25f), MoveData({0, 50}, 0.25f, 0.0f, TweenType::By)}, {100, 50}},
      {"By from elsewhere", {MoveData({10, 10}, 0.25f, 0.0f, TweenType::By)}, {-40, 30}},
  };
  for (const Case& c : cases) {
    Node* node = MakeNode();
    node->SetAnchoredPosition(std::string(c.name) == "By from elsewhere" ? Vec2{-50, 20} : Vec2{0, 0});
    CTweenMove move("m", TargetType::Node, node, c.moves);
    move.Play();
    EXPECT_EQ(RunToEnd(move), kStepsPerPass * static_cast<int>(c.moves.size())) << c.name;
    EXPECT_EQ(node->AnchoredPosition(), c.end) << c.name << ": got " << node->AnchoredPosition().x << ", "
                                                << node->AnchoredPosition().y;
  }
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
  struct Case {
    const char* name;
    LoopData loop;
    int stepsToEnd;  // -1: never ends
    float endX;
  };
  // The count gives the passes after the first, so 2 means three passes of 4 steps, 12 in all. A
  // yoyo rests at its start after an even number of passes and at its end after an odd one.
  const Case cases[] = {
      {"once", LoopData(0), 4, 100},
      {"restart 2: three passes", LoopData(2), 12, 100},
      {"yoyo 1: there and back", LoopData(1, Loop::Yoyo), 8, 0},
      {"yoyo 2: odd pass count rests at the end", LoopData(2, Loop::Yoyo), 12, 100},
      {"endless", LoopData(-1), -1, 0},
  };
  for (const Case& c : cases) {
    Node* node = MakeNode();
    CTweenMove move("m", TargetType::Node, node, {MoveData({100, 0}, 0.25f)}, c.loop);
    move.Play();
    EXPECT_EQ(RunToEnd(move, kStep, 400), c.stepsToEnd) << c.name;
    if (c.stepsToEnd > 0) {
      EXPECT_FLOAT_EQ(node->AnchoredPosition().x, c.endX) << c.name;
    } else {
      EXPECT_TRUE(move.IsPlaying()) << c.name;
    }
  }
}

// Left untouched, an endless loop waits at its start between passes (so a still screen draws nothing); a
// touch wakes it, and finite loops are never held.
TEST_F(TweenTest, EndlessLoopsRestWhileNobodyTouches) {
  Node* pulse = MakeNode("Pulse");
  CTweenMove endless("e", TargetType::Node, pulse, {MoveData({100, 0}, 0.25f)}, LoopData(-1, Loop::Yoyo));
  endless.Play();
  game.Step(static_cast<int>(platform::Runtime::kAmbientRestSeconds * 60.0) + 1);
  ASSERT_TRUE(game.Rt().AmbientResting());

  Node* finite = MakeNode("Finite");
  CTweenMove twice("f", TargetType::Node, finite, {MoveData({100, 0}, 0.25f)}, LoopData(2, Loop::Yoyo));
  twice.Play();
  EXPECT_EQ(RunToEnd(twice), 12) << "a finite loop runs to its end while resting";

  Steps(endless, 2 * kStepsPerPass);  // at most a pass forward and back to reach the start
  EXPECT_EQ(pulse->AnchoredPosition(), (Vec2{0, 0}));
  // The held tween keeps reporting true, so its owner does not take it for finished.
  EXPECT_EQ(Steps(endless, 50), 50) << "still playing";
  EXPECT_EQ(pulse->AnchoredPosition(), (Vec2{0, 0})) << "held at its start";

  game.Input().Tap({5, 5});
  game.Step();
  EXPECT_FALSE(game.Rt().AmbientResting());
  // The first step may go to the delay, so more than one is needed before the position changes.
  Steps(endless, 3);
  EXPECT_GT(pulse->AnchoredPosition().x, 0.0f) << "moving again after the touch";
}

TEST_F(TweenTest, YoyoRunsTheSegmentListBackwards) {
  Node* node = MakeNode();
  CTweenMove move("m", TargetType::Node, node, {MoveData({100, 0}, 0.25f), MoveData({100, 80}, 0.25f)},
                  LoopData(1, Loop::Yoyo));
  move.Play();
  Steps(move, 8);
  EXPECT_EQ(node->AnchoredPosition(), (Vec2{100, 80}));
  Steps(move, 3);  // delay, then 0.1 s and 0.2 s of the way back from (100, 80) to (100, 0)
  // 0.2 s of 0.25 s is 0.8 of the way, so y is 80 - 64 = 16.
  EXPECT_NEAR(node->AnchoredPosition().y, 80 - 80 * 0.8f, 1e-3f);
  EXPECT_EQ(RunToEnd(move), 5);
  EXPECT_EQ(node->AnchoredPosition(), (Vec2{0, 0}));
}

TEST_F(TweenTest, DelayHoldsTheStartAndItsLastStepDoesNotMove) {
  Node* node = MakeNode();
  CTweenMove move("m", TargetType::Node, node, {MoveData({100, 0}, 1.0f, 0.25f)});
  move.Play();
  // Play has already taken (0, 0) as the start, so the delay steps write that back over the
  // foreign move.
  node->SetAnchoredPosition({-30, 0});  // something else moves the node meanwhile
  move.UpdateTween(kStep);
  EXPECT_EQ(node->AnchoredPosition(), (Vec2{0, 0})) << "held at the segment's start during the delay";
  move.UpdateTween(kStep);
  move.UpdateTween(kStep);  // the delay runs out: no interpolation yet
  EXPECT_EQ(node->AnchoredPosition(), (Vec2{0, 0}));
  // 0.1 s of the 1 s segment gives 10 of 100. The 0.05 s by which the third step overran the delay
  // is not carried over.
  move.UpdateTween(kStep);
  EXPECT_NEAR(node->AnchoredPosition().x, 10.0f, 1e-4f) << "the first interpolated value one step later";
}

TEST_F(TweenTest, OvershootingCurvesStayInsideTheRangeOnScreen) {
  // The bare curves leave the range 0 to 1: InBack falls to about -0.088 at its midpoint, which
  // would put x near -8.8, and OutBack rises to about 1.088. The tween has to clamp what it
  // writes.
  for (Easing e : {Easing::InBack, Easing::OutBack, Easing::InOutBack}) {
    Node* node = MakeNode();
    CTweenMove move("m", TargetType::Node, node, {MoveData({100, 0}, 1.0f, 0.0f, TweenType::To, e)});
    move.Play();
    float lo = 0, hi = 0;
    while (move.UpdateTween(1.0f / 60.0f)) {
      lo = std::min(lo, node->AnchoredPosition().x);
      hi = std::max(hi, node->AnchoredPosition().x);
    }
    EXPECT_GE(lo, 0.0f) << static_cast<int>(e);
    EXPECT_LE(hi, 100.0f) << static_cast<int>(e);
  }
}

TEST_F(TweenTest, RandomDurationsAndDelaysFollowTheRuntimeSeed) {
  Node* node = MakeNode();
  CTweenMove move("m", TargetType::Node, node,
                  {MoveData({100, 0}, RangeData(1.0f, 2.0f), RangeData(0.5f, 1.0f))}, LoopData(1));
  // The seed must be set before Play, because Play draws the first delay.
  game.Rt().Random().Reseed(42);
  // A twin of the runtime's source. Both must be asked in the same order, delay then duration in
  // each pass, and each draw takes a new generator; an extra draw anywhere shifts the values after
  // it.
  platform::RandomSource expected(42);
  move.Play();
  const TweenLerpData& seg = move.Core().Lerper()->Nodes()[0];
  for (int pass = 0; pass < 2; ++pass) {
    const float delay = 0.5f + static_cast<float>(0.5 * expected.NewGenerator().NextDouble());
    EXPECT_FLOAT_EQ(seg.Delay(), delay) << "pass " << pass;
    while (seg.InDelay()) move.UpdateTween(0.01f);
    const float duration = 1.0f + static_cast<float>(1.0 * expected.NewGenerator().NextDouble());
    EXPECT_FLOAT_EQ(seg.Duration(), duration) << "pass " << pass << ": drawn when the delay ends";
    while (!seg.InDelay() && move.UpdateTween(0.01f)) {
    }
  }
  EXPECT_FALSE(move.IsPlaying());
}

TEST_F(TweenTest, StopKeepsAndFastForwardLandsWithoutCompletion) {
  Node* node = MakeNode();
  int done = 0;
  CTweenMove move("m", TargetType::Node, node, {MoveData({100, 0}, 1.0f), MoveData({100, 100}, 1.0f)});
  move.SetCompleteCallback([&] { ++done; });
  move.Play();
  // One delay step and 0.5 s of the first segment, so the node is about halfway to (100, 0).
  Steps(move, 6);
  const Vec2 mid = node->AnchoredPosition();
  move.Stop();
  EXPECT_FALSE(move.IsPlaying());
  EXPECT_EQ(node->AnchoredPosition(), mid);

  move.Play();
  Steps(move, 3);
  // Called in the middle of the first segment, so the second one's end has to be applied without
  // being played.
  move.FastForward();
  EXPECT_EQ(node->AnchoredPosition(), (Vec2{100, 100})) << "the end of the last segment";
  EXPECT_FALSE(move.IsPlaying());
  EXPECT_EQ(done, 0);
}

TEST_F(TweenTest, CompletionCallbackRunsOnEveryStepThatIsNotRunning) {
  Node* node = MakeNode();
  int done = 0;
  CTweenScale scale("s", TargetType::Node, node, {ScaleData({2, 2}, 0.25f)});
  scale.SetCompleteCallback([&] { ++done; });
  // A step on a tween that is not playing reports false and runs the callback, even if it was not
  // started before. Whoever steps a finished tween again gets the callback again.
  EXPECT_FALSE(scale.UpdateTween(kStep)) << "never played";
  EXPECT_EQ(done, 1);
  scale.Start();
  EXPECT_EQ(RunToEnd(scale), kStepsPerPass);
  EXPECT_EQ(done, 2) << "once, on the step that ended it";
  EXPECT_EQ(node->LocalScale(), (Vec2{2, 2}));
}

TEST_F(TweenTest, ZeroDurationsEndAtOnceWithoutNaN) {
  Node* node = MakeNode();
  CTweenMove move("m", TargetType::Node, node, {MoveData({100, 50}, 0.0f), MoveData({0, 0}, 0.0f, 0.0f, TweenType::By)},
                  LoopData(3, Loop::Yoyo));
  move.Play();
  // Zero-time frames (the first frame after a load) must not divide 0 by 0.
  int steps = 0;
  // A normal frame alternates with a zero one, and the limit of 100 ends the loop if the tween
  // gets stuck.
  while (move.UpdateTween(steps % 2 == 0 ? 1.0f / 60.0f : 0.0f) && steps < 100) {
    ++steps;
    ASSERT_TRUE(std::isfinite(node->AnchoredPosition().x) && std::isfinite(node->AnchoredPosition().y))
        << "step " << steps;
  }
  EXPECT_LT(steps, 100);
  EXPECT_EQ(node->AnchoredPosition(), (Vec2{0, 0})) << "four passes of a yoyo rest at the start";

  CTweenFade fade(node, 0.0f, 0.0f, TargetType::Image, false);
  fade.Play();
  fade.UpdateTween(1.0f / 60.0f);
  EXPECT_FALSE(fade.UpdateTween(0.0f));
  EXPECT_EQ(node->GetComponent<platform::Image>()->Alpha(), 0.0f);

  CTweenMove broken("m", TargetType::Node, node, {MoveData({10, 0}, 0.25f)});
  broken.Play();
  // Both bad times leave the tween where it was, before its delay step, so a full pass of 4 steps
  // remains.
  broken.UpdateTween(NAN);
  broken.UpdateTween(-1.0f);
  EXPECT_EQ(RunToEnd(broken), kStepsPerPass) << "a broken frame time counts as no time";
  EXPECT_EQ(node->AnchoredPosition(), (Vec2{10, 0}));
}

TEST_F(TweenTest, NoSegmentsOrNoTargetNeverStarts) {
  Node* node = MakeNode("Empty");
  int done = 0;
  CTweenMove empty("tw_empty", TargetType::Node, node, std::vector<MoveData>{});
  empty.SetCompleteCallback([&] { ++done; });
  empty.Play();
  // The second Play is refused as well, yet the warning below is counted once.
  empty.Play();
  EXPECT_FALSE(empty.IsPlaying());
  // A refused tween still runs its callback when stepped, so whoever waits for it is not left
  // hanging.
  EXPECT_FALSE(empty.UpdateTween(kStep));
  EXPECT_EQ(done, 1);
  EXPECT_EQ(game.Log().Count("tween has no segments, not played: tw_empty"), 1u) << game.LogText();

  CTweenNumber number("tw_num", TargetType::Image, node, NumberData(0, 10, 1.0f));
  number.Play();
  EXPECT_FALSE(number.IsPlaying());
  EXPECT_FALSE(number.UpdateTween(kStep));
  EXPECT_EQ(game.Log().Count("tween has no target, not played: tw_num"), 1u) << game.LogText();

  // Without a node, Play and FastForward must both return without reaching for one.
  CTweenMove nowhere("tw_null", TargetType::Node, nullptr, {MoveData({1, 1}, 1.0f)});
  nowhere.Play();
  nowhere.FastForward();
  EXPECT_FALSE(nowhere.IsPlaying());
}

TEST_F(TweenTest, WhichTargetsServeWhichKinds) {
  Node* node = MakeNode();
  Node* bare = m_canvas->AddChild(Node::Create("Bare"));
  // Takes temporaries as well, since a check needs nothing but the target found by the
  // constructor. The data lists stay empty for the same reason.
  auto has = [](auto&& tween) { return tween.Core().HasTarget(); };
  struct Row {
    TargetType type;
    bool move, rotation, scale, fade, color, number;
  };
  const Row rows[] = {
      {TargetType::Image, true, true, true, true, true, false},
      {TargetType::CanvasGroup, false, false, false, true, false, false},
      {TargetType::Node, true, true, true, false, false, false},
      {TargetType::Text, false, false, false, true, true, true},
  };
  for (const Row& r : rows) {
    const int t = static_cast<int>(r.type);
    EXPECT_EQ(has(CTweenMove("x", r.type, node, std::vector<MoveData>{})), r.move) << "move on " << t;
    EXPECT_EQ(has(CTweenRotation("x", r.type, node, RotationData())), r.rotation) << "rotation on " << t;
    EXPECT_EQ(has(CTweenScale("x", r.type, node, std::vector<ScaleData>{})), r.scale) << "scale on " << t;
    EXPECT_EQ(has(CTweenFade("x", r.type, node, std::vector<FadeData>{}, false)), r.fade) << "fade on " << t;
    EXPECT_EQ(has(CTweenColor("x", r.type, node, std::vector<ColorData>{})), r.color) << "colour on " << t;
    EXPECT_EQ(has(CTweenNumber("x", r.type, node, NumberData())), r.number) << "number on " << t;
  }
  // The image's node serves move, rotation and scale; fade and colour need the image itself.
  EXPECT_TRUE(has(CTweenMove("x", TargetType::Image, bare, std::vector<MoveData>{})));
  EXPECT_FALSE(has(CTweenFade("x", TargetType::Image, bare, std::vector<FadeData>{}, false)));
  EXPECT_FALSE(has(CTweenNumber("x", TargetType::Text, bare, NumberData())));
  EXPECT_EQ(bare->GetComponent<platform::AlphaGroup>(), nullptr) << "no group for kinds it cannot serve";
}

TEST_F(TweenTest, RotationStartsTheShortWay) {
  struct Case {
    float at;
    RotationData segment;
    float firstStart, end;
    int restsAt;
  };
  // 350 is taken as -10, so turning to 10 covers 20 degrees and not 340. A By end is reckoned from
  // the angle before that shift, 350 + 20 = 370. The node reports its resting angle within one
  // turn: 370 reads as 10 and -45 as 315.
  const Case cases[] = {
      {350, RotationData(10, 0.25f), -10, 10, 10},
      {350, RotationData(20, 0.25f, 0.0f, TweenType::By), -10, 370, 10},
      {270, RotationData(0, 0.25f), -90, 0, 0},
      {90, RotationData(-45, 0.25f), 90, -45, 315},
  };
  for (const Case& c : cases) {
    Node* node = MakeNode();
    node->SetLocalRotation(c.at);
    CTweenRotation rot("r", TargetType::Node, node, c.segment);
    rot.Play();
    const TweenLerpData& seg = rot.Core().Lerper()->Nodes()[0];
    EXPECT_FLOAT_EQ(seg.Start()[0], c.firstStart) << "from " << c.at;
    EXPECT_FLOAT_EQ(seg.End()[0], c.end) << "from " << c.at;
    RunToEnd(rot);
    EXPECT_EQ(node->WorldRotation(), c.restsAt) << "from " << c.at;
  }
  // A later segment starts from the earlier one's end as computed, not as normalised.
  Node* node = MakeNode();
  node->SetLocalRotation(350);
  CTweenRotation rot("r", TargetType::Node, node,
                     {RotationData(20, 0.25f, 0.0f, TweenType::By), RotationData(10, 0.25f, 0.0f, TweenType::By)});
  rot.Play();
  // The first segment ends at 350 + 20 = 370. The second starts at 370 less one turn, 10, but its
  // end is 370 + 10 = 380.
  EXPECT_FLOAT_EQ(rot.Core().Lerper()->Nodes()[1].Start()[0], 10.0f);
  EXPECT_FLOAT_EQ(rot.Core().Lerper()->Nodes()[1].End()[0], 380.0f);
}

TEST_F(TweenTest, FadeFlipJumpsToTheFarSideFirst) {
  struct Case {
    float lastAlpha, jumpsTo;
  };
  // Play jumps to 0 if the last alpha is 1 and to 1 in the other two cases, 0.4 included. The
  // image begins at 0.5, which is neither.
  for (const Case c : {Case{0.0f, 1.0f}, Case{1.0f, 0.0f}, Case{0.4f, 1.0f}}) {
    Node* node = MakeNode();
    platform::Image* img = node->GetComponent<platform::Image>();
    img->SetAlpha(0.5f);
    CTweenFade fade("f", TargetType::Image, node, {FadeData(c.lastAlpha, 0.25f)}, true);
    fade.Play();
    EXPECT_FLOAT_EQ(img->Alpha(), c.jumpsTo) << "last alpha " << c.lastAlpha;
    RunToEnd(fade);
    EXPECT_FLOAT_EQ(img->Alpha(), c.lastAlpha);
  }
}

TEST_F(TweenTest, AlphaGroupFlagsFollowFullOpacity) {
  Node* node = MakeNode();
  ASSERT_EQ(node->GetComponent<platform::AlphaGroup>(), nullptr);
  CTweenFade out(node, 0.5f, 0.25f, TargetType::CanvasGroup, false);
  // Fetched after the fade is built, because the constructor adds the group.
  auto* group = node->GetComponent<platform::AlphaGroup>();
  ASSERT_NE(group, nullptr) << "added to the node when missing";
  out.Play();
  out.UpdateTween(kStep);
  out.UpdateTween(kStep);
  EXPECT_FALSE(group->Interactable()) << "touches pass while fading";
  RunToEnd(out);
  EXPECT_FLOAT_EQ(group->Alpha(), 0.5f);
  // The fade is over, but at 0.5 the group is not fully opaque, so its flags stay off until the
  // second fade brings it to 1.
  EXPECT_FALSE(group->Interactable());
  EXPECT_FALSE(group->BlocksRaycasts());

  CTweenFade back(node, 1.0f, 0.25f, TargetType::CanvasGroup, false);
  EXPECT_EQ(node->GetComponents<platform::AlphaGroup>().size(), 1u) << "an existing group is reused";
  back.Play();
  RunToEnd(back);
  EXPECT_TRUE(group->Interactable());
  EXPECT_TRUE(group->BlocksRaycasts());
}

TEST_F(TweenTest, NumbersShowWholeValuesRoundedHalfAwayFromZero) {
  struct Case {
    float value;
    const char* text;
  };
  // -0.4 gives 0 with no minus sign, 1e10 does not fit a 32-bit integer and must still print in
  // full, and a value that is not a number prints as 0.
  const Case cases[] = {{2.5f, "3"},   {-2.5f, "-3"},     {2.49f, "2"},   {0.5f, "1"},          {-0.4f, "0"},
                        {0.0f, "0"},   {1234567.0f, "1234567"},            {9.999f, "10"}, {1e10f, "10000000000"}, {NAN, "0"}};
  for (const Case& c : cases) EXPECT_EQ(FormatTweenNumber(c.value), c.text) << "value " << c.value;

  Node* node = MakeNode();
  auto* label = node->GetComponent<platform::TextLabel>();
  label->SetText("old");
  CTweenNumber count("n", TargetType::Text, node, NumberData(0, 10, 1.0f));
  count.Play();
  std::vector<std::string> shown;
  // Notes a text when it differs from the last one. The closing step is left out, but values from
  // 9.5 up already read 10, so the list still has 11 entries.
  while (count.UpdateTween(1.0f / 60.0f))
    if (shown.empty() || shown.back() != label->Text()) shown.push_back(label->Text());
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), "0") << "the label's own text plays no part";
  EXPECT_EQ(label->Text(), "10");
  for (const std::string& s : shown) EXPECT_EQ(s.find('.'), std::string::npos) << s;
  EXPECT_EQ(shown.size(), 11u) << "0 up to 10";
}

TEST_F(TweenTest, ColourWritesTheGivenChannels) {
  Node* node = MakeNode();
  auto* img = node->GetComponent<platform::Image>();
  auto* label = node->GetComponent<platform::TextLabel>();
  CTweenColor tint(node, Color(1, 0, 0, 0.5f), 0.25f, 0.0f, Easing::Linear, TargetType::Image);
  tint.Play();
  RunToEnd(tint);
  EXPECT_EQ(img->GetColor(), Color(1, 0, 0, 0.5f));

  CTweenColor text("t", TargetType::Text, node, {ColorData(Color(0, 0, 1, 1), 0.25f)});
  text.Play();
  text.Core().SetValues({0.2f, 0.3f});
  EXPECT_EQ(label->GetColor(), Color(0.2f, 0.3f, 1, 1)) << "channels beyond the array keep their value";
  RunToEnd(text);
  EXPECT_EQ(label->GetColor(), Color(0, 0, 1, 1));
}

TEST_F(TweenTest, DestroyedTargetEndsTheTweenUntouched) {
  Node* node = MakeNode("Doomed");
  int done = 0;
  auto move = std::make_unique<CTweenMove>("m", TargetType::Image, node, std::vector<MoveData>{MoveData({100, 0}, 1.0f)});
  move->SetCompleteCallback([&] { ++done; });
  move->Play();
  Steps(*move, 3);
  game.Rt().Destroy(node);
  game.Step();
  ASSERT_EQ(game.Find("Canvas/Doomed"), nullptr);
  // The first update after the loss ends the tween and completes it once.
  EXPECT_FALSE(move->UpdateTween(kStep));
  EXPECT_FALSE(move->IsPlaying());
  EXPECT_EQ(done, 1);
  // With its target gone, Play must not start the tween again, nor may FastForward write to the
  // node.
  move->Play();
  move->FastForward();
  EXPECT_FALSE(move->IsPlaying());
}

}  // namespace
