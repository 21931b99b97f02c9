/*
 * Boots small JSON scenes holding tween components and plays them by id through chainers, checking
 * what ends up on the nodes. Registering the components comes first, then a scene boots, and the
 * chainer that its object or TweenChainer component holds is driven by stepping the game; two
 * tests build chainers of their own and call Update directly instead. Covered are end values,
 * callbacks that change the running chainer, tweens aimed at other nodes, destroyed nodes and
 * tweens that cannot start. The last test skips scenes and chainers and steps a TweenSpriteAnim
 * component by itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/components/image.h"
#include "platform/node.h"
#include "tests/pretend/runtime/ptd_test_components.h"
#include "tween/components.h"
#include "tween/register.h"

namespace {

using namespace Orvane::Tween;
using platform::Node;
using platform::Vec2;

// Builds the JSON of one segment. The minimum and maximum duration are equal, which leaves nothing
// to chance, and value is pasted in raw, so it must already be valid JSON such as [100, 50] or 90.
// With tweenType 0 the value is where the segment ends; with 1 it is added to where the segment
// starts.
std::string Seg(const std::string& valueField, const std::string& value, float duration, int ease = 0,
                int tweenType = 0) {
  return R"({")" + valueField + R"(": )" + value + R"(, "m_tween": {"m_tweenType": )" + std::to_string(tweenType) +
         R"(, "m_easeType": )" + std::to_string(ease) + R"(, "m_timeData": {"m_duration": {"m_min": )" +
         std::to_string(duration) + R"(, "m_max": )" + std::to_string(duration) + "}}}}";
}

// Pretend-play scenes with the tween components registered.
class TweenSceneTest : public ptd_test::PtdSceneTest {
 protected:
  void SetUp() override {
    PtdSceneTest::SetUp();
    game->Register(RegisterTweenComponents);
  }
  // A plain scene of the given roots.
  void BootRoots(const std::string& roots) {
    game->AddScene("Plain", R"({"roots": [)" + roots + "]}");
    // A failed ASSERT leaves this helper only; the calling test would carry on with whatever state
    // there is.
    ASSERT_TRUE(game->Boot("Plain")) << game->LogText();
  }
};

TEST_F(TweenSceneTest, ObjectChainerPlaysAnIdFromTheSceneToItsEndValues) {
  const std::string tweens =
      R"({"type": "Image"},
         {"type": "TweenMove", "m_tweenData": {"m_id": "tw_show"}, "m_type": 2,
          "m_moveData": [)" + Seg("m_pos", "[100, 50]", 0.5f, 2) + R"(]},
         {"type": "TweenFade", "m_tweenData": {"m_id": "tw_show"}, "m_type": 0,
          "m_fadeData": [)" + Seg("m_alpha", "0", 1.0f) + R"(]},
         {"type": "TweenScale", "m_tweenData": {"m_id": "tw_hide"}, "m_type": 2,
          "m_scaleData": [)" + Seg("m_scale", "[0, 0]", 0.2f) + R"(], "m_loopData": {"m_loopCount": 1, "m_loopType": 1}})";
  Boot(ptd_test::Obj("Box", {}, "", tweens));
  ptd_test::PtdObject* box = Object("Box");
  ASSERT_NE(box, nullptr);
  CTweenChainer* chainer = box->Tweener();
  ASSERT_NE(chainer, nullptr);
  ASSERT_EQ(chainer->Tweens().size(), 3u) << "SetupTweens registered every tween component of the node";

  int done = 0;
  ASSERT_TRUE(chainer->PlayExistingTween({"TW_SHOW"}, [&] { ++done; }));
  EXPECT_FALSE(chainer->PlayExistingTween({"tw_show"}, [&] { done += 100; })) << "already running";
  Node* node = game->Find("Canvas/Main/Box");
  // At sixty steps a second 40 steps are about 0.67 s, past the move's 0.5 s and short of the
  // fade's 1.0 s.
  game->Step(40);
  EXPECT_EQ(node->AnchoredPosition(), (Vec2{100, 50})) << "the move is over";
  EXPECT_EQ(done, 0) << "the fade still runs";
  // The bound keeps a callback that does not come from hanging the test; the five steps afterwards
  // would expose a second call.
  for (int i = 0; i < 40 && done == 0; ++i) game->Step();
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(node->GetComponent<platform::Image>()->Alpha(), 0.0f);
  EXPECT_EQ(node->LocalScale(), (Vec2{1, 1})) << "tw_hide was not played";
  game->Step(5);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(chainer->IsPlaying());
}

TEST_F(TweenSceneTest, FastForwardRestoresAStateWithoutCallbacks) {
  Boot(ptd_test::Obj("Box", {}, "",
                     R"({"type": "TweenMove", "m_tweenData": {"m_id": "tw_open"}, "m_type": 2,
                         "m_moveData": [)" + Seg("m_pos", "[0, -40]", 0.6f, 20, 1) + ", " +
                         Seg("m_pos", "[0, 0]", 0.8f, 0, 1) + "]}"));
  CTweenChainer* chainer = Object("Box")->Tweener();
  ASSERT_TRUE(chainer->PlayExistingTween({"tw_open"}, [] { FAIL() << "no callback on fast-forward"; }));
  chainer->FastForward();
  // Both segments add to their start: (0, 0) + (0, -40) + (0, 0) gives (0, -40).
  EXPECT_EQ(game->Find("Canvas/Main/Box")->AnchoredPosition(), (Vec2{0, -40}));
  EXPECT_FALSE(chainer->IsPlaying());
  game->Step(3);
}

TEST_F(TweenSceneTest, CallbackThatStopsTheChainerRunningIt) {
  Boot(ptd_test::Obj("Box", {}, "",
                     R"({"type": "TweenScale", "m_tweenData": {"m_id": "a"}, "m_type": 2,
                         "m_scaleData": [)" + Seg("m_scale", "[2, 2]", 0.1f) + R"(]},
                        {"type": "TweenMove", "m_tweenData": {"m_id": "b"}, "m_type": 2,
                         "m_moveData": [)" + Seg("m_pos", "[300, 0]", 1.0f) + "]}"));
  CTweenChainer* chainer = Object("Box")->Tweener();
  int second = 0;
  // Stop must come before the replay. While b is still running, a second PlayExistingTween for it
  // would be refused and second would stay 0. The old chunk of b is dropped with its failing
  // callback, and the new one reports through second.
  chainer->PlayExistingTween({"a"}, [&] {
    chainer->Stop();
    chainer->PlayExistingTween({"b"}, [&] { ++second; });
  });
  chainer->PlayExistingTween({"b"}, [] { FAIL() << "stopped by the first callback"; });
  game->Step(10);
  EXPECT_TRUE(chainer->IsTweenPlaying("b")) << "replayed by the callback";
  for (int i = 0; i < 70 && second == 0; ++i) game->Step();
  EXPECT_EQ(second, 1);
  EXPECT_EQ(game->Find("Canvas/Main/Box")->AnchoredPosition(), (Vec2{300, 0}));
}

TEST_F(TweenSceneTest, TweenChainerPlaysItsSubtreeOnStartAndReplays) {
  // Three tweens share one id, one of them in capitals: a rotation on Logo that turns
  // Canvas/Other, an endless bob on a child and a scale on an inactive child. Because the bob does
  // not end, the chunk they share stays open.
  BootRoots(R"({"name": "Canvas", "children": [
      {"name": "Other"},
      {"name": "Logo", "components": [
         {"type": "TweenChainer", "m_tweenerType": 0, "m_playOnCreate": ["amb_bob"]},
         {"type": "TweenRotation", "m_tweenData": {"m_id": "amb_bob", "m_otherTarget": "Canvas/Other"}, "m_type": 2,
          "m_rotationData": [)" + Seg("m_rotation", "90", 0.5f) + R"(]}],
       "children": [
         {"name": "Bob", "components": [{"type": "TweenMove", "m_tweenData": {"m_id": "amb_bob"}, "m_type": 2,
            "m_moveData": [)" + Seg("m_pos", "[0, 12]", 0.5f, 0, 1) + R"(], "m_loopData": {"m_loopCount": -1, "m_loopType": 1}}]},
         {"name": "Hidden", "active": false, "components": [{"type": "TweenScale", "m_tweenData": {"m_id": "AMB_BOB"},
            "m_type": 2, "m_scaleData": [)" + Seg("m_scale", "[2, 2]", 0.5f) + R"(]}]}]}]})");
  auto* comp = game->Get<TweenChainer>("Canvas/Logo");
  ASSERT_NE(comp, nullptr);
  ASSERT_NE(comp->Tweener(), nullptr);
  EXPECT_EQ(comp->Tweener()->Tweens().size(), 3u) << "inactive descendants included";
  // About 0.75 s, enough for the two half-second tweens to finish while the bob goes on.
  game->Step(45);
  EXPECT_EQ(game->Find("Canvas/Other")->WorldRotation(), 90) << "the other target turns, not the own node";
  EXPECT_EQ(game->Find("Canvas/Logo")->WorldRotation(), 0);
  EXPECT_EQ(game->Find("Canvas/Logo/Hidden")->LocalScale(), (Vec2{2, 2}));
  EXPECT_TRUE(comp->Tweener()->IsTweenPlaying("amb_bob")) << "the endless bob runs on";

  // Midway up: Replay lands on the end (12) and bobs on from there.
  Node* bob = game->Find("Canvas/Logo/Bob");
  game->Step(45);
  ASSERT_GT(bob->AnchoredPosition().y, 0.0f);
  ASSERT_LT(bob->AnchoredPosition().y, 12.0f);
  const platform::ComponentType* type = game->Registry().Find("TweenChainer");
  ASSERT_NE(type, nullptr);
  ASSERT_NE(type->FindMethod("Replay"), nullptr);
  // Called through the registered method table and not directly, so a missing or misbound
  // registration fails here too.
  type->FindMethod("Replay")->call(*comp, platform::BoundCall{});
  EXPECT_FLOAT_EQ(bob->AnchoredPosition().y, 12.0f);
  // The value is relative, so the new pass runs from 12 towards 24.
  game->Step(20);
  EXPECT_GT(bob->AnchoredPosition().y, 12.0f) << "started again from the landed value";
}

TEST_F(TweenSceneTest, DestroyedTweenNodesAreDroppedFromChainers) {
  // The rotation loops without end, so losing its node is the one way its chunk can finish in this
  // test.
  BootRoots(R"({"name": "Canvas", "components": [{"type": "TweenChainer", "m_playOnCreate": ["spin"]}], "children": [
      {"name": "Piece", "components": [{"type": "TweenRotation", "m_tweenData": {"m_id": "spin"}, "m_type": 2,
         "m_rotationData": [)" + Seg("m_rotation", "-360", 1.5f, 0, 1) + R"(], "m_loopData": {"m_loopCount": -1}}]}]})");
  auto* comp = game->Get<TweenChainer>("Canvas");
  ASSERT_TRUE(comp->Tweener()->IsPlaying());
  game->Step(5);
  game->Rt().Destroy(game->Find("Canvas/Piece"));
  game->Step(2);
  EXPECT_TRUE(comp->Tweener()->Tweens().empty());
  EXPECT_FALSE(comp->Tweener()->IsPlaying()) << "a chunk whose tweens are gone completes";
  EXPECT_FALSE(comp->Tweener()->PlayExistingTween({"spin"}, nullptr));
}

TEST_F(TweenSceneTest, AComponentAddedTwiceIsRebuiltAndPlaysInBoth) {
  BootRoots(R"({"name": "Canvas", "children": [{"name": "Box", "components": [
      {"type": "TweenMove", "m_tweenData": {"m_id": "go"}, "m_type": 2, "m_moveData": [)" +
            Seg("m_pos", "[50, 0]", 0.25f) + "]}]}]}");
  auto* move = game->Get<TweenMove>("Canvas/Box");
  ASSERT_NE(move, nullptr);
  EXPECT_EQ(move->Inner(), nullptr) << "nothing runs before a chainer sets it up";
  EXPECT_FALSE(move->UpdateTween(0.1f));
  CTweenChainer first, second;
  // Both chainers register the same component, and each Add runs Setup on it, which replaces the
  // inner tween that first was set up with. It still plays through first, so a chainer must hold
  // the component and not its inner tween.
  first.Add(game->Find("Canvas/Box"), false);
  const ITween* built = move->Inner();
  second.Add(std::vector<Node*>{game->Find("Canvas/Box")});
  EXPECT_NE(move->Inner(), built) << "Setup builds a new inner tween";
  ASSERT_TRUE(first.PlayExistingTween({"go"}, nullptr));
  while (first.Update(0.1f)) {
  }
  EXPECT_EQ(game->Find("Canvas/Box")->AnchoredPosition(), (Vec2{50, 0}));
  EXPECT_FALSE(second.IsTweenPlaying("go"));
}

TEST_F(TweenSceneTest, EmptyListsAndMissingTargetsCompleteSafely) {
  // None of the three can run: a move without segments, a number on a node without a label, and a
  // sprite animation without clips.
  BootRoots(R"({"name": "Canvas", "children": [{"name": "Box", "components": [
      {"type": "TweenMove", "m_tweenData": {"m_id": "empty"}, "m_type": 2, "m_moveData": []},
      {"type": "TweenNumber", "m_tweenData": {"m_id": "nolabel"}, "m_type": 3,
       "m_numData": {"m_from": 0, "m_to": 5, "m_timeData": {"m_duration": {"m_min": 1, "m_max": 1}}}},
      {"type": "TweenSpriteAnim", "m_tweenData": {"m_id": "noclips"}}]}]})");
  CTweenChainer chainer;
  chainer.Add(game->Find("Canvas/Box"), true);
  int done = 0;
  // The ids are found, so the call succeeds even though no tween starts; the first Update then
  // completes the chunk at once.
  ASSERT_TRUE(chainer.PlayExistingTween({"empty", "nolabel", "noclips"}, [&] { ++done; }));
  EXPECT_FALSE(chainer.IsTweensPlaying({"empty", "nolabel", "noclips"}));
  EXPECT_FALSE(chainer.Update(1.0f / 60.0f));
  EXPECT_EQ(done, 1);
  EXPECT_EQ(game->Log().Count("tween has no segments, not played: empty"), 1u) << game->LogText();
  EXPECT_EQ(game->Log().Count("tween has no target, not played: nolabel"), 1u) << game->LogText();
}

// Three frames, two of them with a position; the first and third limit the size, the second keeps it.
TEST(TweenSpriteAnimTest, ShowsEachClipForItsDuration) {
  game_test::TestRuntime game;
  Node* canvas = game.Rt().AddSceneRoot(Node::Create("Canvas"));
  Node* node = canvas->AddChild(Node::Create("Flip"));
  auto* img = node->AddComponent<platform::Image>();
  auto* anim = node->AddComponent<TweenSpriteAnim>();
  auto sprite = [](const std::string& name, Vec2 size) {
    auto s = std::make_shared<platform::Sprite>();
    s->name = name;
    s->size = size;
    return platform::SpriteRef(s);
  };
  anim->m_tweenData.m_id = "flip";
  // A clip holds its sprite, its duration and the limit for its longer side. The first shrinks 200
  // x 100 by 50 / 200 to 50 x 25; the third becomes 60 x 60; a limit of 0 leaves the size alone.
  anim->m_clips = {{sprite("a", {200, 100}), 0.25f, 50.0f}, {sprite("b", {10, 10}), 0.25f, 0.0f},
                   {sprite("c", {300, 300}), 0.25f, 60.0f}};
  anim->m_clipPositions = {{1, 1}, {2, 2}};
  anim->m_loopData = LoopData(1);
  node->SetSizeDelta({80, 80});
  anim->Setup();
  anim->Play();
  anim->UpdateTween(0.1f);
  EXPECT_EQ(img->SpriteName(), "a");
  EXPECT_EQ(node->SizeDelta(), (Vec2{50, 25}));
  EXPECT_EQ(node->AnchoredPosition(), (Vec2{1, 1}));
  // Each clip of 0.25 s takes four steps of 0.1 s, so steps 1, 5, 9 and 13 are the first of a
  // clip.
  for (int i = 0; i < 4; ++i) anim->UpdateTween(0.1f);
  EXPECT_EQ(img->SpriteName(), "b");
  EXPECT_EQ(node->SizeDelta(), (Vec2{50, 25})) << "a clip without a size limit keeps the present size";
  EXPECT_EQ(node->AnchoredPosition(), (Vec2{2, 2}));
  for (int i = 0; i < 4; ++i) anim->UpdateTween(0.1f);
  EXPECT_EQ(img->SpriteName(), "c");
  EXPECT_EQ(node->SizeDelta(), (Vec2{60, 60}));
  EXPECT_EQ(node->AnchoredPosition(), (Vec2{2, 2})) << "no position for the third clip";
  for (int i = 0; i < 4; ++i) anim->UpdateTween(0.1f);
  EXPECT_EQ(img->SpriteName(), "a") << "a restart loop begins again at the first clip";
  // Thirteen steps are behind us: 1 + 4 + 4 + 4. The loop counts the steps that report true and
  // the closing false one is added below, giving 2 x 3 x 4 = 24.
  int steps = 13;
  while (anim->UpdateTween(0.1f)) ++steps;
  EXPECT_EQ(steps + 1, 24) << "two passes of three clips, four steps each";
  EXPECT_EQ(img->SpriteName(), "c") << "the last clip shown stays";
  anim->Replay();
  EXPECT_TRUE(anim->IsPlaying());
  anim->FastForward();
  EXPECT_FALSE(anim->IsPlaying());
}

}  // namespace
