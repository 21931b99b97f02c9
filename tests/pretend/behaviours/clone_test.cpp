// Picture copies, object pools, piles of pictures and pictures loaded by event ids.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pretend/behaviours/clone.h"
#include "tests/pretend/behaviours/freeplay_fixture.h"

namespace behaviour_test {
namespace {

// Drives copies, pools, piles and loaded pictures with broadcast events and checks what is shown,
// where and at what size. Pool items are hidden and shown again, so the tests compare shown counts
// and look at particular nodes to see the order of use. The pool tests have their own saveable
// oven and follow items out, home and through a re-entered scene. Event lists have a component's
// reply before the event that caused it.
class CloneTest : public FreePlayTest {};

TEST_F(CloneTest, CloneablePoolOfThreeAndAnUndoPerMatchingReceiver) {
  Picture("flags/red", 40, 20);
  // The pool of three is the reference Flag and two copies. A 40 x 20 picture becomes 80 x 40, so
  // the receiver's maximum size also enlarges smaller pictures.
  Boot(Obj("Bunting", "[0, 0]", "[400, 100]",
           R"({"type": "PtdCloneable", "m_reference": "Canvas/Main/Bunting/Flag", "m_cloneArea": "Canvas/Main/Bunting/Line",
               "m_spriteFolders": ["flags"], "m_maxCount": 3,
               "m_cloneEvs": [{"m_type": 1, "m_eventId": "", "m_compareEvType": 1, "m_senderId": "flagbox", "m_maxSize": 80}],
               "m_undoEvs": [{"m_type": 1, "m_eventId": "ev_back", "m_senderId": "menu"}, {"m_type": 1, "m_eventId": "ev_", "m_compareEvType": 2, "m_senderId": "menu"}],
               "m_hasClonedEv": true, "m_clonedEv": {"m_senderId": "bunting", "m_eventId": "ev_flag"},
               "m_hasUndoneEv": true, "m_undoneEv": {"m_senderId": "bunting", "m_eventId": "ev_unflag"}})",
           Plain("Flag", "[-100, 0]", "[30, 30]", R"({"type": "Image"})") + ", " + Plain("Line", "[0, 0]", "[400, 10]")) +
       ", " + Watcher());
  auto* cloneable = Comp<PtdCloneable>("Bunting");
  // Flag2 takes the first red, and the reference Flag is used last, by purple. The fourth event
  // finds nothing hidden, so its "red" is journalled without an ev_flag before it.
  for (const char* id : {"red", "red", "purple", "red"}) Broadcast("flagbox", id);
  EXPECT_EQ(cloneable->ShownCount(), 3);
  EXPECT_EQ(Events(), (Strings{"ev_flag", "red", "ev_flag", "red", "ev_flag", "purple", "red"}));
  Node* copy = game->Find("Canvas/Main/Bunting/Line/Flag2");
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->ActiveSelf());
  EXPECT_EQ(copy->AnchoredPosition(), (Vec2{-100, 0})) << "copies keep the reference's local placement";
  EXPECT_EQ(copy->Size(), (Vec2{80, 40})) << "the top hidden copy goes first";
  EXPECT_EQ(game->Get<platform::Image>("Canvas/Main/Bunting/Flag")->GetSprite(), nullptr)
      << "an unknown name still uses up a copy, without a picture";
  ptd_test::Journal().clear();
  // ev_back equals the first receiver's id and begins with the second's "ev_"; each takes back
  // one, so 3 becomes 1.
  Broadcast("menu", "ev_back");
  EXPECT_EQ(cloneable->ShownCount(), 1) << "two matching undo receivers take back two";
  EXPECT_EQ(Events(), (Strings{"ev_unflag", "ev_unflag", "ev_back"}));
  EXPECT_FALSE(game->Find("Canvas/Main/Bunting/Flag")->ActiveSelf()) << "the last shown goes first";
}

class PoolTest : public FreePlayTest {
 protected:
  void BootOven() {
    auto cake = [](const std::string& name, const std::string& x) { return Obj(name, "[" + x + ", 0]", "[80, 80]"); };
    // Each cake has its own release event, so the journal tells which item was handed out. The
    // oven has to be saveable because the handed out ids are kept in its data.
    Boot(Obj("Oven", "[0, -300]", "[300, 200]",
             R"({"type": "PtdPoolable", "m_poolEvs": [{"m_type": 1, "m_eventId": "ev_bake", "m_senderId": "menu"}],
                 "m_items": [{"m_item": "Canvas/Main/Oven/Tray/Cake1", "m_onReleaseEv": {"m_senderId": "oven", "m_eventId": "ev_out1"}},
                             {"m_item": "Canvas/Main/Oven/Tray/Cake2", "m_onReleaseEv": {"m_senderId": "oven", "m_eventId": "ev_out2"}}],
                 "m_hasRetainEv": true, "m_retainEv": {"m_senderId": "oven", "m_eventId": "ev_home"},
                 "m_hasRunOutEv": true, "m_runOutEv": {"m_senderId": "oven", "m_eventId": "ev_empty"}})",
             R"({"name": "Tray", "pos": [0, 0], "size": [300, 100], "children": [)" + cake("Cake1", "-60") + ", " +
                 cake("Cake2", "60") + "]}",
             true) +
         ", " + Watcher());
  }
  PtdPoolable* Pool() const { return Comp<PtdPoolable>("Oven"); }
  std::vector<std::string> SavedIds() const { return Object("Oven")->ObjectData().GetStrings("pool_release0"); }
};

TEST_F(PoolTest, HandsOutInOrderAndRunsOut) {
  BootOven();
  EXPECT_FALSE(NodeOf("Cake1")->ActiveSelf()) << "hidden while in the pool";
  Broadcast("menu", "ev_bake");
  Broadcast("menu", "ev_bake");
  Broadcast("menu", "ev_bake");
  // The second ev_bake hands out the last item and sends ev_empty at once; the third has nothing
  // to give and sends ev_empty by itself.
  EXPECT_EQ(Events(), (Strings{"ev_out1", "ev_bake", "ev_out2", "ev_empty", "ev_bake", "ev_empty", "ev_bake"}));
  EXPECT_TRUE(NodeOf("Cake2")->ActiveSelf());
  EXPECT_EQ(SavedIds(), (std::vector<std::string>{"Cake1", "Cake2"}));
}

TEST_F(PoolTest, DestroyedItemComesHomeAndIsHandedOutAgain) {
  BootOven();
  Broadcast("menu", "ev_bake");
  Broadcast("menu", "ev_bake");
  // Parent, position and scale are all changed first, so the checks below see values the pool had
  // to put back. It is then given a frame to notice the destroyed flag.
  NodeOf("Cake2")->SetParent(game->Find("Canvas/Main"), true);
  NodeOf("Cake2")->SetAnchoredPosition({500, 500});
  NodeOf("Cake2")->SetLocalScale({0, 0});
  Object("Cake2")->SetIsDestroyed(true);
  ptd_test::Journal().clear();
  Step();
  EXPECT_EQ(Events(), (Strings{"ev_home"}));
  EXPECT_FALSE(Object("Cake2")->IsDestroyed());
  EXPECT_EQ(ParentNameOf("Cake2"), "Tray");
  EXPECT_EQ(PosOf("Cake2"), (Vec2{60, 0}));
  EXPECT_EQ(NodeOf("Cake2")->LocalScale(), (Vec2{1, 1}));
  EXPECT_FALSE(NodeOf("Cake2")->ActiveSelf());
  EXPECT_EQ(SavedIds(), (std::vector<std::string>{"Cake1"}));
  // Cake1 is still out, so Cake2 is the one item left and handing it out empties the pool again.
  Broadcast("menu", "ev_bake");
  EXPECT_EQ(Events(), (Strings{"ev_home", "ev_out2", "ev_empty", "ev_bake"}));
}

TEST_F(PoolTest, ReenteringShowsTheHandedOutItemsSilently) {
  BootOven();
  Broadcast("menu", "ev_bake");
  Broadcast("menu", "ev_bake");
  Reenter();
  EXPECT_TRUE(NodeOf("Cake1")->ActiveSelf());
  EXPECT_TRUE(NodeOf("Cake2")->ActiveSelf());
  EXPECT_EQ(Pool()->ReleasedCount(), 2);
  // Not even ev_empty is sent, though both items are out.
  EXPECT_TRUE(Events().empty());
}

TEST_F(PoolTest, SavedIdsThatMatchNoItemAreDropped) {
  // Cake2 is listed twice and Pie is no item of the oven. One release is left, and the saved list
  // is rewritten to match, so count and data agree.
  game->WriteData("ptddata.txt", R"({"m_sceneData": [{"m_sceneId": "play", "m_saveables": [{"id": "Oven", "kv": [
      {"k": "pool_release0", "v": "Cake2"}, {"k": "pool_release0", "v": "Cake2"}, {"k": "pool_release0", "v": "Pie"}]}]}]})");
  BootOven();
  EXPECT_EQ(Pool()->ReleasedCount(), 1);
  EXPECT_TRUE(NodeOf("Cake2")->ActiveSelf());
  EXPECT_EQ(SavedIds(), (std::vector<std::string>{"Cake2"}));
}

TEST_F(CloneTest, StackClonerPilesUpAndLosesItsBottomItem) {
  Picture("scoops/mint", 300, 100);
  Picture("scoops/lemon", 100, 50);
  Boot(Obj("Cone", "[0, 0]", "[200, 300]",
           R"({"type": "PtdStackCloner", "m_creamRef": "Canvas/Main/Cone/Scoops/Scoop", "m_spriteFolder": "scoops", "m_maxItem": 3,
               "m_creamContainer": "Canvas/Main/Cone/Scoops",
               "m_cloneEvs": [{"m_type": 1, "m_eventId": "", "m_compareEvType": 1, "m_senderId": "menu"}]})",
           R"({"name": "Scoops", "pos": [0, -100], "size": [10, 10], "children": [)" +
               Plain("Scoop", "[0, 0]", "[10, 10]", R"({"type": "Image", "raycastTarget": false})") + "]}") +
       ", " + Watcher());
  auto* pile = Comp<PtdStackCloner>("Cone");
  // The pile holds mint, lemon and mint: "nothing" has no picture and takes no place, and the last
  // mint finds the pile full.
  for (const char* id : {"mint", "lemon", "nothing", "mint", "mint"}) Broadcast("menu", id);
  ASSERT_EQ(pile->PileCount(), 3) << "a pool of three; unknown names add nothing";
  Step(15);
  EXPECT_NEAR(pile->PileItem(0)->Size().x, 200.0f, 1e-3f) << "native size limited to 200";
  EXPECT_NEAR(pile->PileItem(0)->Size().y, 200.0f / 3.0f, 1e-3f);
  EXPECT_EQ(pile->PileItem(0)->AnchoredPosition(), (Vec2{0, -100}));
  // The 300 x 100 mint is scaled to 200 x 66.7, so the second item sits at -100 + 66.7 - 10 =
  // -43.3 and the third, above the 50 high lemon, at -43.3 + 50 - 10 = -3.3.
  const float second = -100.0f + 200.0f / 3.0f - 10.0f;
  EXPECT_NEAR(pile->PileItem(1)->AnchoredPosition().y, second, 1e-3f) << "upwards, overlapping by 10";
  EXPECT_NEAR(pile->PileItem(2)->AnchoredPosition().y, second + 50.0f - 10.0f, 1e-3f);
  Node* lemon = pile->PileItem(1);
  TapOn("Canvas/Main/Cone");
  EXPECT_EQ(pile->PileCount(), 2);
  EXPECT_EQ(pile->PileItem(0), lemon);
  Step(6);
  EXPECT_GT(lemon->AnchoredPosition().y, -100.0f);
  Step(8);
  EXPECT_EQ(lemon->AnchoredPosition(), (Vec2{0, -100})) << "the rest glide down within 0.2 s";
}

TEST_F(CloneTest, ResourceLoaderTakesTheRestOfTheEventId) {
  Picture("hats/hat_blue", 60, 40);
  // This picture has to exist: "hats/hat_/../../secret" would lead to it, so the empty result at
  // the end comes from the refusal and not from a missing picture.
  Picture("secret", 10, 10);
  Boot(Obj("Doll", "[0, 0]", "[100, 100]",
           R"({"type": "PtdResourceLoadable", "m_folderName": "hats", "m_fileNamePrefix": "hat_", "m_nativeSizeRatio": 2,
               "m_onShouldLoadSpriteEv": [{"m_type": 1, "m_eventId": "ev_hat", "m_compareEvType": 2, "m_senderId": "menu"}]})") +
       ", " + Watcher());
  auto* img = game->Get<platform::Image>("Canvas/Main/Doll");
  // "blue" is what remains after "ev_hat"; with the folder and the prefix it becomes
  // hats/hat_blue, and the ratio of 2 turns 60 x 40 into 120 x 80.
  Broadcast("menu", "ev_hatblue");
  ASSERT_NE(img->GetSprite(), nullptr);
  EXPECT_EQ(img->GetSprite()->path, "hats/hat_blue");
  EXPECT_EQ(NodeOf("Doll")->Size(), (Vec2{120, 80}));
  Broadcast("menu", "ev_ha");
  EXPECT_NE(img->GetSprite(), nullptr) << "too short for the receiver: nothing changes";
  Broadcast("menu", "ev_hat/../../secret");
  EXPECT_EQ(img->GetSprite(), nullptr) << "a name leaving the folder finds nothing";
  EXPECT_EQ(Warnings("refused resource path"), 1);
}

}  // namespace
}  // namespace behaviour_test
