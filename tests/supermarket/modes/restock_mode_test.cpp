/*
 * Builds a restocking scene from JSON text, drags tray items onto wall slots through the pointer
 * path, and checks slots, tray, hint, wall and sounds. SetUp registers the components and writes
 * the sounds and sprites; a test then calls Boot with its segments and tray size, which must come
 * before the lookups. DragTo and DropOnSlot do the acting, and their settle time decides whether a
 * test sees the moment of the drop or the state after the glides. The order in which slots are
 * drawn ties everything together: tray item i carries the grocery of the i-th drawn slot, counted
 * across the segments.
 */
#include "supermarket/modes/restock_mode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/register.h"
#include "audio/sfx_manager.h"
#include "audio/sound.h"
#include "kernel/register.h"
#include "platform/components/image.h"
#include "platform/node.h"
#include "pretend/register.h"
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
using Quillberry::Supermarket::QGRInventoryItem;
using Quillberry::Supermarket::QGRRestockItem;
using Quillberry::Supermarket::QGRRestockMode;
using Quillberry::Supermarket::QGRRestockSegment;

// Node of the mode; Boot and the lookup helpers build their paths from it.
constexpr const char* kMode = "Canvas/Main/RestockMode";

struct Slot {
  // Grocery id. Boot uses its first letter as the sprite name, so "a" needs sprites/a, which SetUp
  // writes for a to h.
  std::string id;
  Vec2 pos;  // wall-local
};

// Wraps the one registration in a function so that it can go to Register() along with the module
// registrars.
void RegisterHand(platform::ComponentRegistry& registry) {
  registry.Add<QGRHandPointer>("QGRHandPointer");
}

// A restock scene over a 3840-wide wall with the given segments (every slot in play unless `maxItem` says
// otherwise), a tray of `tray` items at y -420, and a "Done" scene to finish in.
class RestockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game = std::make_unique<game_test::TestRuntime>();
    game->Register(RegisterKernelComponents, RegisterPretendComponents,
                   Orvane::Serialization::RegisterSerializationComponents, RegisterTweenComponents,
                   RegisterAudioComponents, Quillberry::Supermarket::RegisterShelfComponents, RegisterHand);
    game->AddTemplate("templates/Persisters", ptd_test::kPersistersTemplate);
    game->AddTemplate("systems/Audio", audio_test::SfxOnlyAudioTemplate(8));
    // The names must match those the tests pass to Sounds().
    for (const char* clip : {"items_restock", "restock", "end_customer2"})
      game->WriteContent(std::string("sfx/") + clip + ".wav", audio_test::SilentWav(audio_test::SamplesFor(6)));
    // The pictures are 256 wide, well over the limit of 100 units, so the limit can be seen in the
    // width of the tray pictures.
    for (const char* pic : {"a", "b", "c", "d", "e", "f", "g", "h"})
      game->WriteContent(std::string("sprites/") + pic + ".svg", R"(<svg width="256" height="128"></svg>)");
  }
  void TearDown() override { game.reset(); }

  // The default maxItem of 4 covers the largest segment used here, so all slots are drawn unless a
  // test passes less.
  void Boot(const std::vector<std::vector<Slot>>& segments, int tray, int maxItem = 4) {
    std::string segs, refs;
    // Runs on across segments, so slot names are unique on the wall: the second segment of four
    // starts at Slot_4.
    int k = 0;
    for (size_t s = 0; s < segments.size(); ++s) {
      std::string slots;
      for (const Slot& slot : segments[s]) {
        slots += std::string(slots.empty() ? "" : ", ") + R"({"name": "Slot_)" + std::to_string(k++) +
                 R"(", "pos": [)" + std::to_string(slot.pos.x) + ", " + std::to_string(slot.pos.y) +
                 R"(], "size": [90, 90], "components": [{"type": "Image", "sprite": "sprites/)" + slot.id.substr(0, 1) +
                 R"("}, {"type": "QGRRestockItem", "m_id": ")" + slot.id + R"("}]})";
      }
      // Node names count from 1 while Segment() counts from 0, so Segment(0) is the node
      // Segment_1.
      const std::string name = "Segment_" + std::to_string(s + 1);
      // Starts with a comma because the Marker node always comes first in the Wall's children.
      segs += R"(, {"name": ")" + name + R"(", "size": [0, 0],
        "components": [{"type": "QGRRestockSegment", "m_maxItem": )" +
              std::to_string(maxItem) + R"(}], "children": [)" + slots + "]}";
      refs += std::string(refs.empty() ? "" : ", ") + "\"" + kMode + "/Wall/" + name + "\"";
    }
    std::string stock;
    // Items stand 220 apart from x -770, so the eighth is at 770. A ninth and tenth would lie at
    // 990 and 1210, past the tray's half width of 900.
    for (int i = 0; i < tray; ++i)
      stock += std::string(i ? ", " : "") + R"({"name": "Stock_)" + std::to_string(i) + R"(", "pos": [)" +
               std::to_string(-770 + 220 * i) + R"(, 0], "size": [110, 110],
        "components": [{"type": "QGRInventoryItem", "m_content": ")" + kMode + "/Tray/Stock_" + std::to_string(i) +
               R"(/Picture"}], "children": [{"name": "Picture", "components": [{"type": "Image"}]}]})";
    // The wall picture is no raycast target, so it does not catch the pointer. The clerk's tween
    // has the id "next", which the segment-change test looks for on the mode's tweener.
    const std::string main = R"({"name": "RestockMode", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0],
      "components": [{"type": "PtdObject"},
        {"type": "QGRRestockMode", "m_bgGroup": ")" + std::string(kMode) + R"(/Wall", "m_pointer": ")" + kMode +
                             R"(/Hand", "m_segments": [)" + refs + R"(], "m_toSceneOnDone": "Done"}],
      "children": [
        {"name": "Wall", "size": [3840, 1080], "components": [{"type": "Image", "raycastTarget": false}],
         "children": [{"name": "Marker", "size": [10, 10]})" + segs + R"(]},
        {"name": "Tray", "pos": [0, -420], "size": [1800, 200], "children": [)" + stock + R"(]},
        {"name": "Clerk", "pos": [800, 0], "size": [100, 100], "components": [{"type": "TweenScale",
          "m_tweenData": {"m_id": "next"}, "m_type": 2, "m_scaleData": [{"m_scale": [1.1, 1.1],
          "m_tween": {"m_timeData": {"m_duration": {"m_min": 0.4, "m_max": 0.4}}}}]}]},
        {"name": "Hand", "size": [80, 80], "components": [{"type": "QGRHandPointer"}]}]})";
    game->AddScene("Restock", Scene(main));
    // An almost empty scene; its name has to equal m_toSceneOnDone above.
    game->AddScene("Done", Scene(R"({"name": "Nothing", "components": [{"type": "PtdObject"}]})"));
    ASSERT_TRUE(game->Boot("Restock")) << game->LogText();
    game->Step();
  }

  // Wraps the given node in the engine, canvas and game controller that both scenes need. The
  // argument goes in as the children of Main.
  static std::string Scene(const std::string& mainChildren) {
    return R"({"roots": [
      {"name": "Engine", "components": [{"type": "OrvEngine",
        "m_systemTemplates": ["templates/Persisters", "systems/Audio"]}]},
      {"name": "Canvas", "components": [
        {"type": "ScreenScaler", "referenceResolution": [1920, 1080], "screenMatchMode": 1},
        {"type": "SceneStarter", "m_sceneControllerObjs": ["Canvas"]},
        {"type": "PtdGameController", "m_screenId": "restock", "m_mainScreen": "Canvas/Main",
         "m_objectRoot": "Canvas/Main", "m_layerGroup": "Canvas/Main"}],
       "children": [{"name": "Main", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0], "children": [)" +
           mainChildren + "]}]}]}";
  }

  // Looked up anew on each call, not stored. The path exists only in the Restock scene, so these
  // helpers are of no use once Done is active.
  QGRRestockMode* Mode() const { return game->Get<QGRRestockMode>(kMode); }
  QGRInventoryItem* Stock(int i) const {
    return game->Get<QGRInventoryItem>(std::string(kMode) + "/Tray/Stock_" + std::to_string(i));
  }
  Node* Hand() const { return game->Find(std::string(kMode) + "/Hand"); }
  Node* Wall() const { return game->Find(std::string(kMode) + "/Wall"); }
  QGRRestockSegment* Segment(int s) const { return Mode()->m_segments[static_cast<size_t>(s)].get(); }
  // The slot in play whose grocery the tray item carries.
  QGRRestockItem* SlotOf(const QGRInventoryItem* item) const {
    for (const auto& ref : Mode()->m_segments)
      for (QGRRestockItem* slot : ref->Slots())
        if (slot->m_id == item->Id()) return slot;
    return nullptr;
  }
  // Counts the sources that carry the clip's name at this moment; it is not a record of past
  // plays.
  int Sounds(const std::string& clip) const {
    int n = 0;
    for (auto* s : Orvane::Audio::FindAudioManager<Orvane::Audio::SfxManager>()->Sources())
      n += s->GetAudioName() == clip ? 1 : 0;
    return n;
  }

  // Drags the item from its centre to a screen point through the pointer path, then lets glides settle.
  void DragTo(const Node& node, Vec2 to, int settle = 30) {
    const Vec2 from = platform::InputDriver::PointOf(node);
    // The first step only begins the drag: aim one step further so that the item lands on `to`.
    constexpr int kSteps = 10;
    // For a way of 100 units the step is 10 and the pointer goes to 110 in 11 steps. The first
    // starts the drag and the other ten move the item by 100.
    const Vec2 step = (to - from) / static_cast<float>(kSteps);
    game->Input().Drag(from, to + step, kSteps + 1);
    while (game->Input().Busy()) game->Step();
    game->Step(settle);
  }
  // An empty slot is inactive, but its world position can still be read as the drop target.
  void DropOnSlot(const QGRInventoryItem* item, const Node& slot) { DragTo(*item->GetNode(), slot.WorldPosition()); }

  std::unique_ptr<game_test::TestRuntime> game;
};

// With the wall at 885 the first segment lies at -765 to 435 from the screen centre and the second
// starts at 1185, out of view. With the wall at -960 the second lies at -660 to 540.
const std::vector<std::vector<Slot>> kTwoSegments = {
    {{"a", {-1650, 330}}, {"b", {-1250, 90}}, {"c", {-850, 330}}, {"d", {-450, 90}}},
    {{"e", {300, 330}}, {"f", {700, 90}}, {"g", {1100, 330}}, {"h", {1500, 90}}}};

TEST_F(RestockTest, StartLightsOnlyTheFirstSegmentsTrayItems) {
  Boot(kTwoSegments, 8);
  QGRRestockMode* mode = Mode();
  ASSERT_NE(mode, nullptr);
  // The wall is 3840 wide, so at 960 its left edge would meet the left edge of a 1920-wide screen;
  // the start position hides another 75 units beyond it.
  EXPECT_FLOAT_EQ(Wall()->AnchoredPosition().x, 960.0f - 75.0f);
  EXPECT_FALSE(Hand()->ActiveSelf()) << "no hint before the first slot is filled";
  // These lists are in draw order, which may differ from the order of the slots on the wall, so
  // the tray is compared with them and not with kTwoSegments.
  const std::vector<QGRRestockItem*> drawn0 = Segment(0)->RemainingItems();
  const std::vector<QGRRestockItem*> drawn1 = Segment(1)->RemainingItems();
  ASSERT_EQ(drawn0.size(), 4u);
  ASSERT_EQ(drawn1.size(), 4u);
  for (int i = 0; i < 8; ++i) {
    QGRInventoryItem* item = Stock(i);
    const QGRRestockItem* slot = i < 4 ? drawn0[static_cast<size_t>(i)] : drawn1[static_cast<size_t>(i - 4)];
    EXPECT_EQ(item->Id(), slot->m_id) << "tray item " << i << " carries the grocery of drawn slot " << i;
    EXPECT_FALSE(slot->GetNode()->ActiveSelf()) << "slot " << slot->m_id << " starts empty";
    EXPECT_TRUE(item->GetNode()->ActiveSelf());
    EXPECT_EQ(item->IsDraggable(), i < 4) << "tray item " << i;
    const platform::Color c = item->m_content->GetColor();
    EXPECT_EQ(c.r, i < 4 ? 1.0f : 0.0f) << "lit items are white, the others dark silhouettes (item " << i << ")";
    EXPECT_EQ(item->m_content->GetSprite(), slot->Sprite()) << "tray item " << i;
    EXPECT_FLOAT_EQ(item->m_content->GetNode()->Size().x, 100.0f) << "pictures are limited to 100 units";
  }
  EXPECT_EQ(Sounds("items_restock"), 1);
}

TEST_F(RestockTest, ExtraTrayItemsStayHidden) {
  Boot(kTwoSegments, 10);
  EXPECT_TRUE(Stock(7)->GetNode()->ActiveSelf());
  EXPECT_FALSE(Stock(8)->GetNode()->ActiveSelf());
  EXPECT_FALSE(Stock(9)->GetNode()->ActiveSelf());
}

TEST_F(RestockTest, AShortTrayLeavesTheLastDrawnSlotsWithoutItem) {
  Boot(kTwoSegments, 6);
  EXPECT_TRUE(Stock(5)->GetNode()->ActiveSelf());
  // Four items go to the first segment, so tray item 5 belongs to the second slot drawn in the
  // next one. The two slots after it get no item but still count as remaining.
  EXPECT_EQ(Stock(5)->Id(), Segment(1)->RemainingItems()[1]->m_id);
  EXPECT_EQ(Segment(1)->RemainingItems().size(), 4u);
}

TEST_F(RestockTest, CorrectDropFillsTheSlotAndShowsTheHintForTheNextSlot) {
  Boot(kTwoSegments, 8);
  QGRInventoryItem* item = Stock(2);
  QGRRestockItem* slot = SlotOf(item);
  // No settling frames, so that the bounce is still running when it is checked.
  DragTo(*item->GetNode(), slot->GetNode()->WorldPosition(), 0);
  EXPECT_TRUE(slot->GetNode()->ActiveSelf());
  EXPECT_TRUE(slot->IsTwitching());
  EXPECT_FALSE(item->GetNode()->ActiveSelf()) << "a placed tray item is hidden";
  EXPECT_FALSE(item->IsDraggable());
  EXPECT_EQ(Sounds("restock"), 1);
  game->Step(20);
  EXPECT_FALSE(slot->IsTwitching()) << "the bounce lasts about 0.2 s";
  EXPECT_FLOAT_EQ(slot->GetNode()->LocalScale().x, 1.0f);

  ASSERT_TRUE(Hand()->ActiveSelf());
  EXPECT_EQ(Mode()->InventoryPointerIdx(), 1);
  const Vec2 from = Stock(1)->GetNode()->WorldPosition();
  const Vec2 to = Segment(0)->GetFirstItem()->GetNode()->WorldPosition();
  // With the 20 frames above, the hand has had 74 frames since the drop to reach the slot.
  game->Step(54);  // the rest of one glide
  EXPECT_NEAR(Hand()->WorldPosition().x, to.x, 1.0f);
  EXPECT_NEAR(Hand()->WorldPosition().y, to.y, 1.0f);
  game->Step(61);  // rest, then back at the start
  // The tolerance is wide because only the return to the start matters here, not the exact frame
  // of it.
  EXPECT_NEAR(Hand()->WorldPosition().x, from.x, 60.0f);

  // Any lit item dragged hides the hint, even one it does not point at.
  game->Input().Down(platform::InputDriver::PointOf(*Stock(3)->GetNode()));
  // The pointer is moved but not released, so the hint is checked while the drag is still going
  // on.
  game->Input().Move(platform::InputDriver::PointOf(*Stock(3)->GetNode()) + Vec2{40, 40});
  game->Step(2);
  EXPECT_FALSE(Hand()->ActiveSelf());
}

TEST_F(RestockTest, RefusedDropsGlideBackAndStayDraggable) {
  Boot(kTwoSegments, 8);
  struct Case {
    // Printed with each failed check, to tell the two drops apart.
    const char* what;
    int stock;
    Vec2 offset;  // from the item's own slot, screen pixels
  };
  // Slots of the first segment lie 400 apart: two slots over is outside the item's drop rectangle.
  for (const Case& c : {Case{"two slots over", 0, {800, 0}}, Case{"below its slot", 1, {0, -480}}}) {
    QGRInventoryItem* item = Stock(c.stock);
    QGRRestockItem* slot = SlotOf(item);
    Vec2 target = slot->GetNode()->WorldPosition() + c.offset;
    // Keeps the target on the screen: 800 to the right becomes 800 to the left of the slot, which
    // is still two slots away.
    if (target.x > 900) target.x -= 1600;
    // No settling frames, so the glide back can be seen before the 20 frames below end it.
    DragTo(*item->GetNode(), target, 0);
    EXPECT_TRUE(item->GetNode()->ActiveSelf()) << c.what;
    EXPECT_TRUE(item->IsDraggable()) << c.what;
    EXPECT_TRUE(item->IsGliding()) << c.what;
    EXPECT_FALSE(slot->GetNode()->ActiveSelf()) << c.what;
    game->Step(20);
    EXPECT_FALSE(item->IsGliding()) << c.what;
    // Compared exactly: the glide must end on the start position itself, or repeated refusals
    // would let the item drift.
    EXPECT_EQ(item->GetNode()->AnchoredPosition().x, item->PosInit().x) << c.what;
    EXPECT_EQ(item->GetNode()->AnchoredPosition().y, item->PosInit().y) << c.what;
  }
  EXPECT_EQ(Sounds("restock"), 0);

  // A dark item does not move at all, even when dropped right on its slot.
  QGRInventoryItem* dark = Stock(5);
  const Vec2 before = dark->GetNode()->AnchoredPosition();
  DragTo(*dark->GetNode(), Wall()->WorldPosition());
  EXPECT_EQ(dark->GetNode()->AnchoredPosition().x, before.x);
  EXPECT_TRUE(dark->GetNode()->ActiveSelf());
}

TEST_F(RestockTest, FullSegmentGlidesTheWallAndLightsTheNextThenTheLastLoadsTheDoneScene) {
  Boot(kTwoSegments, 8);
  auto* tweener = game->Need<Orvane::Pretend::PtdObject>(kMode).Tweener();
  // These three drops settle for 30 frames each. The fourth uses 0, because the checks after it
  // look at the very moment the segment changes.
  for (int i = 0; i < 3; ++i) DropOnSlot(Stock(i), *SlotOf(Stock(i))->GetNode());
  DragTo(*Stock(3)->GetNode(), SlotOf(Stock(3))->GetNode()->WorldPosition(), 0);
  EXPECT_EQ(Mode()->SegmentIdx(), 1);
  EXPECT_TRUE(Mode()->IsWallGliding());
  EXPECT_FALSE(Hand()->ActiveSelf()) << "the hint goes with the segment";
  EXPECT_EQ(Sounds("end_customer2"), 1);
  EXPECT_TRUE(tweener->IsTweenPlaying("next"));
  // The next items are lit at once, while the wall is still moving.
  for (int i = 4; i < 8; ++i) EXPECT_TRUE(Stock(i)->IsDraggable()) << "tray item " << i;
  game->Step(30);
  EXPECT_TRUE(Mode()->IsWallGliding()) << "the wall glides for 1 s";
  // Brings the total to 62 frames, just past the 1 s glide.
  game->Step(32);
  EXPECT_FALSE(Mode()->IsWallGliding());
  // At -960 the right edge of the wall meets the right edge of the screen.
  EXPECT_FLOAT_EQ(Wall()->AnchoredPosition().x, -960.0f);
  EXPECT_FLOAT_EQ(Wall()->AnchoredPosition().y, 0.0f);

  for (int i = 4; i < 7; ++i) {
    DropOnSlot(Stock(i), *SlotOf(Stock(i))->GetNode());
    EXPECT_FALSE(Hand()->ActiveSelf()) << "the hint shows only in the first segment";
  }
  // Seven of eight slots are filled here, so the scene must not have changed yet; the last drop
  // changes it within its 30 settling frames.
  EXPECT_EQ(game->Rt().Scenes().ActiveSceneName(), "Restock");
  DropOnSlot(Stock(7), *SlotOf(Stock(7))->GetNode());
  EXPECT_EQ(game->Rt().Scenes().ActiveSceneName(), "Done");
}

TEST_F(RestockTest, ALitItemIsMatchedAgainstTheCurrentSegmentOnly) {
  // Both segments have a slot "a"; the second one's lies on screen, far from the first one's.
  Boot({{{"a", {-1650, 330}}}, {{"a", {-500, 330}}}}, 2, 1);
  QGRInventoryItem* lit = Stock(0);
  ASSERT_TRUE(lit->IsDraggable());
  // Taken from the segment directly, because SlotOf() would return the first segment's slot for
  // the same id.
  QGRRestockItem* later = Segment(1)->Slots()[0];
  DragTo(*lit->GetNode(), later->GetNode()->WorldPosition());
  EXPECT_FALSE(later->GetNode()->ActiveSelf());
  EXPECT_TRUE(lit->IsDraggable());
  EXPECT_EQ(Mode()->SegmentIdx(), 0);
  DragTo(*lit->GetNode(), Segment(0)->Slots()[0]->GetNode()->WorldPosition());
  EXPECT_TRUE(Segment(0)->Slots()[0]->GetNode()->ActiveSelf());
  EXPECT_EQ(Mode()->SegmentIdx(), 1);
}

TEST_F(RestockTest, ContentThatCanNeverBeFinishedIsReported) {
  // The segments hold 2 and 1 slots, both below the limit of 4, so 3 are drawn for 2 tray items;
  // "a" also appears twice. That makes one problem of each kind.
  Boot({{{"a", {-1650, 330}}, {"b", {-1250, 90}}}, {{"a", {300, 330}}}}, 2);
  std::vector<std::string> problems;
  // Adds its messages to the list passed in, and the checks below depend on their order.
  Mode()->Validate(problems);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0], "slot id \"a\" is used by more than one slot");
  EXPECT_EQ(problems[1], "the tray holds 2 QGRInventoryItem but the segments draw 3 slots");
}

}  // namespace
