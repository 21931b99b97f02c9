/*
 * Plays a rotten-item clean-up scene frame by frame and checks what can be seen and heard: the
 * drawn items, the guiding hand, the bin, the gliding wall and the change to the finishing scene.
 * Each test calls Boot first, which builds the scene as JSON text, registers it and opens it;
 * helpers such as Mode and Segment then look things up in the running scene. Touches go through
 * DragTo or Trash, which feed the simulated pointer and step frames until it is idle. Frame counts
 * after a touch therefore start from the moment the pointer went idle.
 */
#include "supermarket/modes/rotten_mode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/register.h"
#include "audio/sfx_manager.h"
#include "audio/sound.h"
#include "kernel/register.h"
#include "platform/node.h"
#include "pretend/register.h"
#include "pretend/runtime/object.h"
#include "serialization/game_persisters.h"
#include "supermarket/behaviours/hand_pointer.h"
#include "supermarket/modes/shelf_register.h"
#include "tests/audio/audio_fixture.h"
#include "tests/pretend/runtime/ptd_test_components.h"
#include "tests/support/test_runtime.h"
#include "tween/chainer.h"
#include "tween/register.h"

namespace {

using platform::Node;
using platform::Vec2;
using Quillberry::Supermarket::QGRHandPointer;
using Quillberry::Supermarket::QGRRottenItem;
using Quillberry::Supermarket::QGRRottenMode;
using Quillberry::Supermarket::QGRRottenSegment;

// Prefix of the paths in the scene JSON and of the lookups below, so the two cannot drift apart.
constexpr const char* kMode = "Canvas/Main/RottenMode";

// Gives the hand pointer a registration function of its own, so that it can stand in the list
// passed to Register in SetUp.
void RegisterHand(platform::ComponentRegistry& registry) {
  registry.Add<QGRHandPointer>("QGRHandPointer");
}

// A rotten-item scene over a 3840-wide wall: two segments of five candidates each, `maxItem` of them
// rotten in play, a bin at (760, -360) and a "Done" scene to finish in.
class RottenTest : public ::testing::Test {
 protected:
  // Prepares components, templates and clips but opens no scene; the lookups work only after Boot.
  void SetUp() override {
    game = std::make_unique<game_test::TestRuntime>();
    game->Register(RegisterKernelComponents, RegisterPretendComponents,
                   Orvane::Serialization::RegisterSerializationComponents, RegisterTweenComponents,
                   RegisterAudioComponents, Quillberry::Supermarket::RegisterShelfComponents, RegisterHand);
    game->AddTemplate("templates/Persisters", ptd_test::kPersistersTemplate);
    game->AddTemplate("systems/Audio", audio_test::SfxOnlyAudioTemplate(8));
    // These are the clip names the tests pass to Sounds.
    for (const char* clip : {"expired_food", "item_drop", "end_customer2"})
      game->WriteContent(std::string("sfx/") + clip + ".wav", audio_test::SilentWav(audio_test::SamplesFor(6)));
  }
  void TearDown() override { game.reset(); }

  // Both segments get the same `maxItem`. Item numbers run on across segments: Rot_0 to Rot_4,
  // then Rot_5 to Rot_9.
  void Boot(int maxItem, int segments = 2) {
    std::string segs, segRefs;
    int k = 0;
    for (int s = 0; s < segments; ++s) {
      const std::string name = "Segment_" + std::to_string(s + 1);
      const std::string path = std::string(kMode) + "/Wall/" + name;
      std::string items, itemRefs;
      for (int i = 0; i < 5; ++i, ++k) {
        const std::string item = "Rot_" + std::to_string(k);
        // Segment 0 has its items at x -1700, -1350, -1000, -650 and -300, segment 1 at 200 to
        // 1600, so each fills one half of the wall. A third segment would land on top of the
        // second.
        const int x = (s == 0 ? -1700 : 200) + 350 * i;
        items += std::string(i ? ", " : "") + R"({"name": ")" + item + R"(", "pos": [)" + std::to_string(x) +
                 R"(, 200], "size": [110, 110], "components": [{"type": "Image"}, {"type": "QGRRottenItem"}]})";
        itemRefs += std::string(i ? ", " : "") + "\"" + path + "/" + item + "\"";
      }
      // The leading comma is valid because the Marker child comes first in the wall's list.
      segs += R"(, {"name": ")" + name + R"(", "size": [0, 0],
        "components": [{"type": "QGRRottenSegment", "m_maxItem": )" +
              std::to_string(maxItem) + R"(, "m_rottenItems": [)" + itemRefs + R"(]}], "children": [)" + items + "]}";
      segRefs += std::string(s ? ", " : "") + "\"" + path + "\"";
    }
    // The Clerk's tween "next" has equal minimum and maximum, which fixes its length at 0.4 s. The
    // tests look for that id on the mode's tweener when a segment is cleared.
    const std::string main = R"({"name": "RottenMode", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0],
      "components": [{"type": "PtdObject"},
        {"type": "QGRRottenMode", "m_bgGroup": ")" + std::string(kMode) + R"(/Wall", "m_trashArea": ")" + kMode +
                             R"(/Bin", "m_handPointer": ")" + kMode + R"(/Hand", "m_segments": [)" + segRefs +
                             R"(], "m_toSceneOnDone": "Done"}],
      "children": [
        {"name": "Wall", "size": [3840, 1080], "components": [{"type": "Image", "raycastTarget": false}],
         "children": [{"name": "Marker", "size": [10, 10]})" + segs + R"(]},
        {"name": "Bin", "pos": [760, -360], "size": [260, 300], "components": [{"type": "Image"}]},
        {"name": "Clerk", "pos": [-800, 0], "size": [100, 100], "components": [{"type": "TweenScale",
          "m_tweenData": {"m_id": "next"}, "m_type": 2, "m_scaleData": [{"m_scale": [1.1, 1.1],
          "m_tween": {"m_timeData": {"m_duration": {"m_min": 0.4, "m_max": 0.4}}}}]}]},
        {"name": "Hand", "size": [80, 80], "components": [{"type": "QGRHandPointer"}]}]})";
    game->AddScene("Rotten", Scene(main));
    // The name must match m_toSceneOnDone above.
    game->AddScene("Done", Scene(R"({"name": "Nothing", "components": [{"type": "PtdObject"}]})"));
    // A failed ASSERT leaves only this helper, so the test body would still run on after a boot
    // that failed.
    ASSERT_TRUE(game->Boot("Rotten")) << game->LogText();
  }

  // `mainChildren` is JSON text for one or more nodes, separated by commas and without the
  // enclosing brackets. The system templates named here must be added in SetUp.
  static std::string Scene(const std::string& mainChildren) {
    return R"({"roots": [
      {"name": "Engine", "components": [{"type": "OrvEngine",
        "m_systemTemplates": ["templates/Persisters", "systems/Audio"]}]},
      {"name": "Canvas", "components": [
        {"type": "ScreenScaler", "referenceResolution": [1920, 1080], "screenMatchMode": 1},
        {"type": "SceneStarter", "m_sceneControllerObjs": ["Canvas"]},
        {"type": "PtdGameController", "m_screenId": "rotten", "m_mainScreen": "Canvas/Main",
         "m_objectRoot": "Canvas/Main", "m_layerGroup": "Canvas/Main"}],
       "children": [{"name": "Main", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0], "children": [)" +
           mainChildren + "]}]}]}";
  }

  // Looked up again at each call, so it follows a scene change. A test that may have left the
  // scene checks the result for null.
  QGRRottenMode* Mode() const { return game->Get<QGRRottenMode>(kMode); }
  // The index counts in the configured list, not among the segments left: after segment 0 is
  // cleared, the second one is still Segment(1). The scene must be open and the index in range.
  QGRRottenSegment* Segment(int s) const { return Mode()->m_segments[static_cast<size_t>(s)].get(); }
  // The remaining list shrinks with each trashed item, so a second call after a trash gives the
  // next one. It needs at least one item left.
  QGRRottenItem* FirstRotten(int s) const { return Segment(s)->RemainingRottens().front(); }
  Node* Hand() const { return game->Find(std::string(kMode) + "/Hand"); }
  Node* Bin() const { return game->Find(std::string(kMode) + "/Bin"); }
  Node* Wall() const { return game->Find(std::string(kMode) + "/Wall"); }
  // Counts the sources that carry this clip name at the moment of the call. It does not ask
  // whether they are playing, and it is no count of starts.
  int Sounds(const std::string& clip) const {
    int n = 0;
    for (auto* s : Orvane::Audio::FindAudioManager<Orvane::Audio::SfxManager>()->Sources())
      n += s->GetAudioName() == clip ? 1 : 0;
    return n;
  }

  // Reads the node before the drag begins and not afterwards, so the drop may replace the scene.
  // `settle` is the number of extra frames after the release; with 0 the test sees the state right
  // after the drop.
  void DragTo(const Node& node, Vec2 to, int settle = 0) {
    const Vec2 from = platform::InputDriver::PointOf(node);
    // The first step only begins the drag: aim one step further so that the item lands on `to`.
    constexpr int kSteps = 10;
    // For a move of (0, -300) a step is (0, -30), so the pointer goes to (0, -330) in 11 steps and
    // the item, one step behind, lands at -300.
    const Vec2 step = (to - from) / static_cast<float>(kSteps);
    game->Input().Drag(from, to + step, kSteps + 1);
    while (game->Input().Busy()) game->Step();
    game->Step(settle);
  }
  void Trash(QGRRottenItem* item, int settle = 0) { DragTo(*item->GetNode(), Bin()->WorldPosition(), settle); }

  std::unique_ptr<game_test::TestRuntime> game;
};

TEST_F(RottenTest, StartShowsTheDrawnRottenItemsPulsingAndTheHandPointingAtTheFirst) {
  Boot(3);
  game->Step();
  // The wall is 3840 wide, so a centre at 885 puts its left edge at 885 - 1920 = -1035, 75 past
  // the left edge of the 1920-wide canvas.
  EXPECT_FLOAT_EQ(Wall()->AnchoredPosition().x, 960.0f - 75.0f);
  EXPECT_TRUE(Segment(0)->GetNode()->ActiveSelf());
  EXPECT_FALSE(Segment(1)->GetNode()->ActiveSelf()) << "later segments wait";
  for (int s = 0; s < 2; ++s) {
    int shown = 0;
    // ActiveSelf is the node's own flag, so the count also works in segment 1, whose parent is
    // still switched off.
    for (const auto& ref : Segment(s)->m_rottenItems) shown += ref->GetNode()->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 3) << "segment " << s << " shows only its drawn candidates";
    for (QGRRottenItem* item : Segment(s)->RemainingRottens()) {
      EXPECT_TRUE(item->IsPulsing());
      EXPECT_TRUE(item->IsDraggable());
    }
  }
  ASSERT_TRUE(Hand()->ActiveSelf()) << "the hand shows from the first frame";
  const Vec2 from = FirstRotten(0)->GetNode()->WorldPosition();
  EXPECT_NEAR(Hand()->WorldPosition().x, from.x, 40.0f) << "it starts on the first rotten item, where it is drawn";
  EXPECT_NEAR(Hand()->WorldPosition().y, from.y, 40.0f);
  EXPECT_EQ(Sounds("expired_food"), 1);
  // Together with the first step this makes 60 frames, by which time the hand must have reached
  // the bin.
  game->Step(59);
  EXPECT_NEAR(Hand()->WorldPosition().x, Bin()->WorldPosition().x, 1.0f);
  EXPECT_NEAR(Hand()->WorldPosition().y, Bin()->WorldPosition().y, 1.0f);
}

TEST_F(RottenTest, AMissedDropGlidesBackStillAndTheHandWaitsForTheNextTrash) {
  Boot(3);
  game->Step();
  QGRRottenItem* item = FirstRotten(0);
  // An item at y 200 is dropped at y -100, while the top of the bin is at -360 + 150 = -210, so
  // the drop misses whichever candidate was drawn.
  DragTo(*item->GetNode(), item->GetNode()->WorldPosition() + Vec2{0, -300});
  EXPECT_FALSE(Hand()->ActiveSelf()) << "a drag hides the hand";
  EXPECT_FALSE(item->IsPulsing()) << "the pulse stops at the drag";
  EXPECT_TRUE(item->IsDraggable());
  // Taken after the pulse has stopped; an equal value 20 frames later shows that no pulse began
  // again.
  const Vec2 scale = item->GetNode()->LocalScale();
  game->Step(20);
  EXPECT_EQ(item->GetNode()->AnchoredPosition().x, item->PosInit().x);
  EXPECT_EQ(item->GetNode()->AnchoredPosition().y, item->PosInit().y);
  EXPECT_EQ(item->GetNode()->LocalScale().x, scale.x) << "it stays still";
  EXPECT_FALSE(Hand()->ActiveSelf()) << "the hand does not come back on a miss";
  EXPECT_EQ(Sounds("item_drop"), 0);

  // Takes the second item so that the missed one stays first in the list and is what the hand must
  // point at.
  QGRRottenItem* other = Segment(0)->RemainingRottens()[1];
  Trash(other);
  ASSERT_TRUE(Hand()->ActiveSelf()) << "the next trash brings the hand back";
  game->Step(1);
  EXPECT_NEAR(Hand()->WorldPosition().x, item->GetNode()->WorldPosition().x, 40.0f)
      << "pointing at the first rotten item left";
}

TEST_F(RottenTest, ATrashedItemDropsIntoTheBinAndShrinksAway) {
  Boot(3);
  game->Step();
  QGRRottenItem* item = FirstRotten(0);
  Trash(item);
  EXPECT_EQ(item->GetNode()->Parent(), Bin());
  EXPECT_FALSE(item->IsDraggable());
  EXPECT_EQ(Segment(0)->RemainingRottens().size(), 2u);
  EXPECT_EQ(Sounds("item_drop"), 1);
  // Gives the glide and the shrinking 22 frames to end. The position is now relative to the bin,
  // the item's new parent, and rests 50 above its anchor.
  game->Step(22);
  EXPECT_FALSE(item->IsGliding());
  EXPECT_FALSE(item->IsShrinking());
  EXPECT_FLOAT_EQ(item->GetNode()->AnchoredPosition().x, 0.0f);
  EXPECT_FLOAT_EQ(item->GetNode()->AnchoredPosition().y, 50.0f);
  EXPECT_FLOAT_EQ(item->GetNode()->LocalScale().x, 0.0f);
  EXPECT_FLOAT_EQ(item->GetNode()->LocalScale().y, 0.0f);
}

TEST_F(RottenTest, AClearSegmentGlidesTheWallOnAndTheHandReturnsAfterTheGlide) {
  Boot(2);
  game->Step();
  auto* tweener = game->Need<Orvane::Pretend::PtdObject>(kMode).Tweener();
  // The settle frames let the first item finish before the second is taken; the next line uses
  // none, so the checks see the moment the segment clears.
  Trash(FirstRotten(0), 20);
  Trash(FirstRotten(0));
  EXPECT_EQ(Mode()->SegmentsLeft(), 1u);
  EXPECT_TRUE(Segment(1)->GetNode()->ActiveSelf());
  EXPECT_TRUE(Mode()->IsWallGliding());
  EXPECT_TRUE(tweener->IsTweenPlaying("next"));
  EXPECT_EQ(Sounds("end_customer2"), 1);
  EXPECT_FALSE(Hand()->ActiveSelf());
  game->Step(55);
  EXPECT_FALSE(Hand()->ActiveSelf()) << "the hand waits for the wall";
  // Stops at the first frame that shows the hand, before it moves far from the item. With the 55
  // frames above, it must return between frame 56 and frame 65.
  for (int i = 0; i < 10 && !Hand()->ActiveSelf(); ++i) game->Step();
  ASSERT_TRUE(Hand()->ActiveSelf());
  EXPECT_FALSE(Mode()->IsWallGliding());
  // A centre at -960 puts the right edge at -960 + 1920 = 960, flush with the canvas, so the
  // second half of the wall is in view.
  EXPECT_FLOAT_EQ(Wall()->AnchoredPosition().x, -960.0f);
  const Vec2 first = FirstRotten(1)->GetNode()->WorldPosition();
  EXPECT_NEAR(Hand()->WorldPosition().x, first.x, 40.0f);
  EXPECT_NEAR(Hand()->WorldPosition().y, first.y, 40.0f);
}

TEST_F(RottenTest, TheLastItemOfTheLastSegmentLoadsTheDoneSceneAtOnce) {
  Boot(1, 1);
  game->Step();
  Trash(FirstRotten(0));
  // The mode may be gone with its scene by now, hence the null check before asking about the
  // glide.
  EXPECT_FALSE(Mode() && Mode()->IsWallGliding()) << "no glide after the last segment";
  EXPECT_EQ(game->Rt().Scenes().ActiveSceneName(), "Done");
}

TEST_F(RottenTest, ContentThatCanNeverBeClearedIsReported) {
  // With `maxItem` 0 the scene still boots, as Boot asserts; the problem shows up as one line in
  // the log.
  Boot(0, 1);
  EXPECT_EQ(game->Log().Count("field \"QGRRottenSegment.m_maxItem\": 0 is outside the range from 1"), 1u)
      << game->LogText();
}

}  // namespace
