/*
 * These tests drive one aisle of the supermarket from the outside: they boot a scene written as
 * JSON, feed it scripted drags, taps and arrow presses, and step frames until the effects can be
 * read. Boot must come first, since it creates the runtime and fills the pointers that the helpers
 * and tests use. Results are read from two sides, the scene nodes (text, positions, children,
 * scale) and the supermarket system, which holds the cart beyond the scene. Much of the checking
 * rests on time at 60 frames a second, so frame counts, scroll speeds and walking speeds belong
 * together. Changing a size or position in the scene text shifts the expected numbers further
 * down.
 */
#include "supermarket/modes/grocery_mode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <string>
#include <vector>

#include "app/game.h"
#include "platform/input_driver.h"
#include "platform/node.h"
#include "supermarket/modes/grocery_arrow.h"
#include "supermarket/modes/grocery_rack.h"
#include "supermarket/system/qgr_system.h"
#include "tests/support/test_runtime.h"

namespace {

using platform::Vec2;
using namespace Quillberry::Supermarket;

constexpr const char* kMode = "Canvas/Main/AisleMode";

// The settings a test may vary; Boot pastes them into the scene text and the runtime options.
// randomList goes in unquoted, so it must itself be a valid JSON array.
struct AisleOptions {
  std::string aisleId = "pantry";
  int maxItem = 5;
  int postMode = 0;
  bool randomQuota = false;
  std::string randomList = "[]";
  bool ignoreAspect = false;
  int width = 1920;
  int height = 1080;
};

// One aisle scene (a 3840-wide wall with three racks, the customer with her cart, two arrows, the items-left
// text), the checkout scenes it can lead to, and an engine carrying the supermarket system.
class GroceryModeTest : public ::testing::Test {
 protected:
  // May be called again within one test, as the random quota and wide screen tests do. Each call
  // replaces the runtime, so node, mode and system pointers taken before it must not be used
  // afterwards.
  void Boot(const AisleOptions& o = {}) {
    game.reset();  // one runtime at a time
    game = std::make_unique<game_test::TestRuntime>(game_test::TestRuntimeOptions{o.width, o.height, 7});
    game->Register(RegisterGameComponents);
    game->AddTemplate("templates/engine/Engine", R"({"root": {"name": "Engine", "components": [
        {"type": "OrvEngine", "m_systemTemplates": ["systems/QGRSystem"]}]}})");
    game->AddTemplate("systems/QGRSystem", R"({"root": {"name": "QGRSystem", "components": [{"type": "QGRSystem"}]}})");
    game->AddTemplate("aisledata/pantry", R"({"root": {"name": "pantry", "components": [{"type": "QGRAisleData",
        "Id": "pantry", "GroceryItems": [{"Id": "pan_jam", "Price": 289}, {"Id": "pan_rice", "Price": 229},
        {"Id": "pan_soup", "Price": 139}]}]}})");
    std::string racks;
    const char* ids[] = {"pan_jam", "pan_rice", "pan_soup"};
    const int xs[] = {-1500, -500, 500};
    // Each rack gets its own template path, so its copies come from its own Item child. With the
    // wall starting at x = 885, the racks stand at -615, 385 and 1385 from the middle of the
    // screen. The third is past the right edge at 960, which is why the tests drag from racks 0
    // and 1 only.
    for (int k = 0; k < 3; ++k) {
      const std::string rack = "Rack_" + std::to_string(k);
      racks += std::string(k ? "," : "") + R"({"name": ")" + rack + R"(", "pos": [)" + std::to_string(xs[k]) +
               R"(, 150], "size": [180, 130], "components": [{"type": "QGRGroceryRack", "m_id": ")" + ids[k] +
               R"(", "m_template": "Canvas/Main/AisleMode/Wall/)" + rack + R"(/Item"}], "children": [
                 {"name": "Item", "size": [90, 90], "components": [{"type": "Image"}, {"type": "QGRGroceryItem"}]}]})";
    }
    // The arrow backgrounds have raycastTarget off and the arrow images do not, so a press lands
    // on the node that carries the arrow component. Only the "tw_get" tween is defined here
    // although the mode also has its reset tween switched on; the cart reaction test depends on
    // that.
    game->AddScene("Aisle", R"({"roots": [
      {"name": "Canvas", "components": [{"type": "ScreenScaler", "referenceResolution": [1920, 1080], "screenMatchMode": 1}],
       "children": [
        {"name": "Main", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0], "children": [
          {"name": "Back", "size": [3840, 1080]},
          {"name": "AisleMode", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0], "components": [
            {"type": "PtdObject"},
            {"type": "QGRGroceryMode", "m_bgGroup": "Canvas/Main/AisleMode/Wall", "m_dragLayer": "Canvas/Main/AisleMode/DragLayer",
             "m_isUsingParalax": true, "m_backLayer": "Canvas/Main/Back", "m_cart": "Canvas/Main/AisleMode/Customer/Cart",
             "m_textItemLeft": "Canvas/Main/AisleMode/ItemsLeft", "m_maxItem": )" + std::to_string(o.maxItem) + R"(,
             "m_isRandomMaxItem": )" + (o.randomQuota ? "true" : "false") + R"(, "m_randomMaxItem": )" + o.randomList + R"(,
             "m_aisleId": ")" + o.aisleId + R"(", "m_isUsingResetTween": true, "m_isUsingGetTween": true,
             "m_ignoreAspectRatioScaling": )" + (o.ignoreAspect ? "true" : "false") + R"(,
             "m_ladyGoodJob": "Canvas/Main/AisleMode/Lady", "m_postGroceryMode": )" + std::to_string(o.postMode) + R"(},
            {"type": "TweenScale", "m_tweenData": {"m_id": "tw_get", "m_otherTarget": "Canvas/Main/AisleMode/Customer/Cart"},
             "m_type": 2, "m_scaleData": [{"m_scale": [1.1, 1.1], "m_tween": {"m_timeData": {"m_duration": {"m_min": 0.1, "m_max": 0.1}}}}]}],
           "children": [
            {"name": "Wall", "size": [3840, 1080], "children": [)" + racks + R"(]},
            {"name": "Customer", "anchorMin": [0, 0], "anchorMax": [0, 0], "pos": [220, 110], "size": [240, 440],
             "components": [{"type": "QRGCustomerMover"}], "children": [{"name": "Cart", "pos": [220, 0], "size": [300, 180]}]},
            {"name": "Lady", "active": false, "components": [{"type": "PtdObject"}]},
            {"name": "Cleaner", "components": [{"type": "PtdObject"},
             {"type": "QGRGroceryClean", "m_onClearGroceryData": {"m_type": 0, "m_eventId": "ev_clear"}}]},
            {"name": "ArrowBackBg", "pos": [-840, -60], "size": [200, 200], "components": [{"type": "Image", "raycastTarget": false}],
             "children": [{"name": "ArrowBack", "size": [200, 200], "components": [{"type": "Image"}, {"type": "QGRGroceryArrow", "m_isBackwards": true}]}]},
            {"name": "ArrowFwdBg", "pos": [840, -60], "size": [200, 200], "components": [{"type": "Image", "raycastTarget": false}],
             "children": [{"name": "ArrowFwd", "size": [200, 200], "components": [{"type": "Image"}, {"type": "QGRGroceryArrow"}]}]},
            {"name": "ItemsLeft", "pos": [0, 470], "size": [1000, 90], "components": [{"type": "TextLabel"}]},
            {"name": "DragLayer", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}]}]},
        {"name": "SceneStarter", "components": [{"type": "SceneStarter", "m_sceneControllerObjs": ["Canvas/GameController"]}]},
        {"name": "GameController", "components": [{"type": "PtdGameController", "m_screenId": "aisle",
          "m_mainScreen": "Canvas/Main", "m_objectRoot": "Canvas/Main", "m_layerGroup": "Canvas/Main"}]}]},
      {"template": "templates/engine/Engine"}]})");
    // The checkout scenes hold just a canvas and the engine, because the tests look at nothing
    // there but the active scene's name and the system's data.
    for (const char* name : {"Scanner", "Cashier"})
      game->AddScene(name, R"({"roots": [{"name": "Canvas"}, {"template": "templates/engine/Engine"}]})");
    ASSERT_TRUE(game->Boot("Aisle")) << game->LogText();
    game->Step();
    mode = game->Get<QGRGroceryMode>(kMode);
    ASSERT_NE(mode, nullptr) << game->LogText();
    system = QGRSystem::Find();
  }
  // Input calls only start a gesture; it plays out over the following frames. Without this loop a
  // test would read the scene before the pointer had been released.
  void Run() {
    while (game->Input().Busy()) game->Step();
  }
  platform::Node* Node(const std::string& relative) const { return game->Find(std::string(kMode) + "/" + relative); }
  // The node is dereferenced without a check, so the path must exist in the active scene. The
  // point is taken at the moment of the call: after a scroll or a resize it has to be asked for
  // again.
  Vec2 At(const std::string& relative) const { return platform::InputDriver::PointOf(*Node(relative)); }
  std::string Text() const { return game->Get<platform::TextLabel>(std::string(kMode) + "/ItemsLeft")->Text(); }
  float WallX() const { return Node("Wall")->AnchoredPosition().x; }
  // Drags the grocery on top of the rack (the last copy drawn) and drops it at `to`.
  void DragFromRack(int rack, Vec2 to) {
    game->Input().Drag(At("Wall/Rack_" + std::to_string(rack) + "/Item"), to, 12);
    Run();
    game->Step(30);  // glides settle
  }
  void HoldArrow(const std::string& arrow, float seconds) {
    // Press takes a length in frames. Adding 0.5 before the cast rounds to the nearest frame
    // instead of cutting off, so 0.5 s gives 30 frames and 1 s gives 60.
    game->Input().Press(At(arrow + "Bg/" + arrow), static_cast<int>(seconds * 60.0f + 0.5f));
    Run();
  }

  std::unique_ptr<game_test::TestRuntime> game;
  // Both pointers are borrowed and are refreshed by Boot. The system is still read after the
  // change to a checkout scene; the mode belongs to the aisle scene and is not touched after it
  // has been left.
  QGRGroceryMode* mode = nullptr;
  QGRSystem* system = nullptr;
};

TEST_F(GroceryModeTest, FillingTheQuotaLocksTheRacksAndLeavesForTheScanner) {
  Boot();
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(Text(), "Drag 5 items into your cart");
  // The items are collected before the first drag, so the lock check near the end covers the five
  // that went into the cart as well as the ten still on the racks.
  std::vector<QGRGroceryItem*> all;
  for (const auto& rack : mode->Racks())
    for (QGRGroceryItem* item : rack->Items()) all.push_back(item);
  ASSERT_EQ(all.size(), 15u) << "5 groceries on each of 3 racks";

  // Dropped beside the cart: back on the rack spot, still draggable, nothing counted.
  platform::Node* rack0 = Node("Wall/Rack_0");
  const size_t before = rack0->ChildCount();
  DragFromRack(0, {1500, 700});
  EXPECT_EQ(rack0->ChildCount(), before);
  // The copies of a rack share one spot, its origin. Checking each child therefore also proves
  // that the returned grocery has finished its glide and did not stop on the way.
  for (const auto& child : rack0->Children()) {
    EXPECT_FLOAT_EQ(child->AnchoredPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(child->AnchoredPosition().y, 0.0f);
  }
  EXPECT_EQ(Text(), "Drag 5 items into your cart");
  EXPECT_EQ(system->GetCurrentGroceriesTotal("pantry"), 0);

  const Vec2 cart = At("Customer/Cart");
  // One text per grocery carted. The noun turns singular at 1, and the last drop replaces the
  // countdown with the praise.
  const char* texts[] = {"Drag 4 items into your cart", "Drag 3 items into your cart",
                         "Drag 2 items into your cart", "Drag 1 item into your cart", "Well Done!"};
  for (int i = 0; i < 5; ++i) {
    // i % 2 gives the racks 0, 1, 0, 1, 0: three groceries from rack 0 and two from rack 1. The
    // child count of rack 0 and the order of the saved ids below both follow from this.
    DragFromRack(i % 2, cart);  // rack 0 three times: each time the next copy lies underneath
    EXPECT_EQ(Text(), texts[i]) << "after grocery " << i + 1;
  }
  EXPECT_EQ(rack0->ChildCount(), before - 3);
  EXPECT_EQ(Node("Customer/Cart")->ChildCount(), 5u);
  for (const auto& child : Node("Customer/Cart")->Children()) {
    const Vec2 p = child->AnchoredPosition();
    // The cart is 300 by 180, so the bounds are 300 / 3 = 100 sideways and 180 / 2 / 5 = 18 up and
    // down. The extra 0.01 absorbs float rounding.
    EXPECT_LE(std::abs(p.x), 100.0f + 0.01f) << "inside the basket: a third of the cart's width";
    EXPECT_LE(std::abs(p.y), 18.0f + 0.01f) << "half the cart's height over 5";
  }
  // The system keeps the groceries in the order they were dropped, duplicates included, so the ids
  // are compared as a sequence and not as a set.
  const std::vector<GrocerySaveData>* saved = system->GetCart("pantry");
  ASSERT_NE(saved, nullptr);
  std::vector<std::string> ids;
  for (const auto& s : *saved) ids.push_back(s.Id);
  EXPECT_EQ(ids, (std::vector<std::string>{"pan_jam", "pan_rice", "pan_jam", "pan_rice", "pan_jam"}));
  for (QGRGroceryItem* item : all) EXPECT_FALSE(item->IsDraggable());
  EXPECT_TRUE(Node("Lady")->ActiveSelf()) << "the good-job character shows at the full quota";

  // Locked: a further drag moves nothing into the cart.
  DragFromRack(1, cart);
  EXPECT_EQ(system->GetCurrentGroceriesTotal("pantry"), 5);

  // By the end of these 60 frames at least 120 have passed since the fifth drop, counting the
  // settling after it and after the locked drag, and the aisle is still open. The next 120 must
  // bring the change, so the exit is delayed but bounded.
  game->Step(60);
  EXPECT_EQ(game->Rt().Scenes().ActiveSceneName(), "Aisle");
  game->Step(120);
  EXPECT_EQ(game->Rt().Scenes().ActiveSceneName(), "Scanner");
  EXPECT_EQ(system->SelectedAisle(), "pantry");
  EXPECT_EQ(system->GetCurrentGroceriesTotal("pantry"), 5) << "the cart survives the scene change";
}

TEST_F(GroceryModeTest, CashierTripLeavesForTheCashier) {
  AisleOptions o;
  // With a quota of 1 a single drag completes the aisle. Apart from the quota only the post mode
  // differs from the default, so it alone accounts for the Cashier in place of the Scanner.
  o.maxItem = 1;
  o.postMode = 1;
  Boot(o);
  DragFromRack(1, At("Customer/Cart"));
  EXPECT_EQ(Text(), "Well Done!");
  // Together with the 30 settling frames of the drag this waits 190 frames, a little over three
  // seconds, which is enough for the delayed exit.
  game->Step(160);
  EXPECT_EQ(game->Rt().Scenes().ActiveSceneName(), "Cashier");
}

TEST_F(GroceryModeTest, WallScrollsWithinItsLimitsThenTheCustomerWalks) {
  Boot();
  // (3840 - 1920) / 2 = 960; the wall starts 75 short of the back limit.
  EXPECT_FLOAT_EQ(mode->MoveLimitX(), 960.0f);
  EXPECT_FLOAT_EQ(WallX(), 885.0f);
  EXPECT_FLOAT_EQ(game->Find("Canvas/Main/Back")->AnchoredPosition().x, 885.0f);

  // At 250 units a second the 75 units of room last 0.3 s, so holding for a whole second runs into
  // the limit. The tests below measure from wherever the wall came to rest, not from an assumed
  // 960.
  HoldArrow("ArrowBack", 1.0f);  // less than 75 units of room: stops short of the limit
  EXPECT_GT(WallX(), 885.0f);
  EXPECT_LT(WallX(), 960.0f);

  const float back = WallX();
  const float backLayer = game->Find("Canvas/Main/Back")->AnchoredPosition().x;
  HoldArrow("ArrowFwd", 1.0f);
  EXPECT_NEAR(WallX(), back - 250.0f, 0.01f) << "250 units a second";
  EXPECT_NEAR(game->Find("Canvas/Main/Back")->AnchoredPosition().x, backLayer - 150.0f, 0.01f) << "the back layer at 0.6";
  const float afterOneSecond = WallX();
  // From about 700 to -960 is roughly 1660 units, or 6.6 s of scrolling. The remaining 3.4 s move
  // the customer at 300 units a second, about 1000 units, so she is still short of her border and
  // IsMoving holds.
  HoldArrow("ArrowFwd", 10.0f);  // to the forward end, then the customer walks on
  EXPECT_GT(WallX(), -960.0f);
  // 250 / 60 is what one frame scrolls, about 4.17 units. The wall may stop anywhere within one
  // such step of the limit but not on or past it.
  EXPECT_LT(WallX(), -960.0f + 250.0f / 60.0f + 0.01f);
  EXPECT_LT(WallX(), afterOneSecond);
  platform::Node* customer = Node("Customer");
  auto* mover = customer->GetComponent<QRGCustomerMover>();
  EXPECT_TRUE(mover->IsMoving());
  EXPECT_FLOAT_EQ(mover->RightBorder(), 1920.0f - 200.0f);
  HoldArrow("ArrowFwd", 10.0f);
  EXPECT_FLOAT_EQ(customer->AnchoredPosition().x, 1720.0f) << "stops 200 units before the right edge";

  const float wallAtEnd = WallX();
  HoldArrow("ArrowBack", 2.0f);  // 600 units back: the customer is still walking home, the wall waits
  // She walks 300 units a second, so two seconds take her from 1720 to 1120. One frame is 5 units,
  // and the tolerance of 6 allows for one frame more or less.
  EXPECT_NEAR(customer->AnchoredPosition().x, 1120.0f, 6.0f);
  EXPECT_FLOAT_EQ(WallX(), wallAtEnd);
  // The 900 units left to her starting place at 220 take about 3 s, which leaves about 3 s of this
  // hold for the wall. A shorter hold could end before the wall moves.
  HoldArrow("ArrowBack", 6.0f);
  EXPECT_FLOAT_EQ(customer->AnchoredPosition().x, 220.0f);
  EXPECT_FALSE(mover->IsMoving());
  EXPECT_GT(WallX(), wallAtEnd) << "only after she is back does the wall scroll back";
}

TEST_F(GroceryModeTest, VeryWideScreensSqueezeTheWall) {
  struct Case {
    int width;
    bool ignore;
    float scaleY;
  };
  // The widths are 2.22 and 2.0 times the height, one on each side of the point where squeezing
  // begins. The third case repeats the wider screen with the ignore option, which must switch the
  // squeeze off. Only the height scale changes.
  for (const Case c : {Case{2400, false, 0.9f}, Case{2160, false, 1.0f}, Case{2400, true, 1.0f}}) {
    AisleOptions o;
    o.width = c.width;
    o.ignoreAspect = c.ignore;
    Boot(o);
    EXPECT_FLOAT_EQ(Node("Wall")->LocalScale().y, c.scaleY) << c.width << "x1080, ignore " << c.ignore;
    EXPECT_FLOAT_EQ(Node("Wall")->LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(game->Find("Canvas/Main/Back")->LocalScale().y, c.scaleY);
  }
}

TEST_F(GroceryModeTest, AResizedWindowReLaysTheAisleAndKeepsItsScrollPosition) {
  Boot();
  HoldArrow("ArrowFwd", 2.0f);  // 500 units forward: from 885 to 385, two fifths of the way from the middle
  const float before = WallX();
  ASSERT_NEAR(before, 385.0f, 0.5f);
  const float backBefore = game->Find("Canvas/Main/Back")->AnchoredPosition().x;

  // A wider window at the design height gives a wider root: (3840 - 2160) / 2 = 840.
  game->Rt().GetScreen() = {2160, 1080};
  game->Step();
  EXPECT_FLOAT_EQ(mode->MoveLimitX(), 840.0f);
  // The scroll position is kept as a share of the limit, not in units: 385 * 840 / 960 is about
  // 337. The back layer scales by the same ratio, so the two layers stay in step.
  EXPECT_NEAR(WallX(), before * 840.0f / 960.0f, 0.5f) << "the same share of the way along";
  EXPECT_NEAR(game->Find("Canvas/Main/Back")->AnchoredPosition().x, backBefore * 840.0f / 960.0f, 0.5f);
  EXPECT_FLOAT_EQ(Node("Wall")->LocalScale().y, 1.0f);

  // Very wide: the wall is squeezed, and unsqueezed once the window is narrow again.
  game->Rt().GetScreen() = {2400, 1080};
  game->Step();
  // (3840 - 2400) / 2 = 720. The limit follows the width alone; the squeeze acts on the height and
  // does not enter into it.
  EXPECT_FLOAT_EQ(mode->MoveLimitX(), 720.0f);
  EXPECT_FLOAT_EQ(Node("Wall")->LocalScale().y, 0.9f);
  game->Rt().GetScreen() = {1920, 1080};
  game->Step();
  EXPECT_FLOAT_EQ(mode->MoveLimitX(), 960.0f);
  EXPECT_FLOAT_EQ(Node("Wall")->LocalScale().y, 1.0f);
  // The share survives several resizes in a row, including the squeezed one, so the wall does not
  // drift when the window goes out and back.
  EXPECT_NEAR(WallX(), before, 0.5f) << "back at the first width, back at the first place";

  HoldArrow("ArrowFwd", 10.0f);
  EXPECT_GT(WallX(), -960.0f) << "scrolling keeps to the new limits";

  // The customer walks up to 200 units before the right edge of the screen she is on now.
  platform::Node* customer = Node("Customer");
  auto* mover = customer->GetComponent<QRGCustomerMover>();
  // The previous hold needed about 5.4 s for the 1345 units to the forward end and spent the rest
  // on walking. This second hold gives her time to reach the border at 1720 before the screen
  // changes.
  HoldArrow("ArrowFwd", 10.0f);
  ASSERT_FLOAT_EQ(customer->AnchoredPosition().x, 1720.0f);
  game->Rt().GetScreen() = {2160, 1080};
  game->Step();
  // 2160 - 200 = 1960. The border is worked out again on a resize while she already stands at the
  // old one, so she must be able to walk on from there.
  EXPECT_FLOAT_EQ(mover->RightBorder(), 1960.0f);
  HoldArrow("ArrowFwd", 10.0f);
  EXPECT_FLOAT_EQ(customer->AnchoredPosition().x, 1960.0f) << "walks on into the room the wider screen gives";
  game->Rt().GetScreen() = {1920, 1080};
  game->Step();
  EXPECT_FLOAT_EQ(mover->RightBorder(), 1720.0f);
  // A single step is enough: she is put back at the new border at once, with no arrow held and no
  // walk.
  EXPECT_FLOAT_EQ(customer->AnchoredPosition().x, 1720.0f) << "not left standing off the narrower screen";
}

TEST_F(GroceryModeTest, RandomQuotaTakesItsVoiceAndAnEmptyListKeepsTheDefaults) {
  AisleOptions o;
  o.randomQuota = true;
  // With one entry in the list the random choice has only one outcome, so the test can expect
  // exact values.
  o.randomList = R"([{"maxItem": 2, "sfxName": "shop_2items"}])";
  Boot(o);
  EXPECT_EQ(mode->RemainingItem(), 2);
  EXPECT_EQ(mode->MaxItemSound(), "shop_2items");
  // The racks are stocked by the drawn quota and not by m_maxItem, which is still 5 here. One rack
  // can therefore fill the quota on its own.
  EXPECT_EQ(mode->Racks().front()->Items().size(), 2u);

  o.randomList = "[]";
  o.maxItem = 4;
  Boot(o);
  EXPECT_EQ(mode->RemainingItem(), 4);
  // The default sound does not follow m_maxItem: the quota is 4, yet the name stays at its preset
  // value.
  EXPECT_EQ(mode->MaxItemSound(), "shop_5items");
  EXPECT_TRUE(game->Log().Contains("random quota list is empty")) << game->LogText();
}

TEST_F(GroceryModeTest, MissingAisleDataIsLoggedAndTheAisleStaysPlayable) {
  AisleOptions o;
  o.aisleId = "nowhere";
  o.maxItem = 1;
  Boot(o);
  EXPECT_TRUE(game->Log().Contains("grocery mode : no aisle data for aisle nowhere")) << game->LogText();
  DragFromRack(0, At("Customer/Cart"));
  EXPECT_EQ(Text(), "Well Done!");
  // The grocery is counted under the aisle's id even though no data exists for it, so the quota
  // and the exit work without prices or items.
  EXPECT_EQ(system->GetCurrentGroceriesTotal("nowhere"), 1);
  game->Step(160);
  EXPECT_EQ(game->Rt().Scenes().ActiveSceneName(), "Scanner");
}

TEST_F(GroceryModeTest, CartReactionBlocksScrollingOnlyWhileItRuns) {
  Boot();  // the owner has a "tw_get" of 0.1 s and no "reset" tween
  // DragFromRack is not used here because its 30 settling frames would outlast the 0.1 s reaction,
  // which takes about 6 frames, and IsPicking would already be false.
  game->Input().Drag(At("Wall/Rack_0/Item"), At("Customer/Cart"), 12);
  Run();
  ASSERT_TRUE(mode->IsPicking());
  const float x = WallX();
  // Move is called directly for one frame, so an unchanged position can only come from the mode
  // itself and not from an arrow that missed its press.
  mode->Move(game_test::kFrame, false);
  EXPECT_FLOAT_EQ(WallX(), x) << "no scrolling during the reaction";
  game->Step(10);
  EXPECT_FALSE(mode->IsPicking()) << "a missing reset tween must not hold the reaction forever";
  HoldArrow("ArrowFwd", 0.5f);
  EXPECT_LT(WallX(), x);
}

TEST_F(GroceryModeTest, CleanEventEmptiesTheCart) {
  Boot();
  DragFromRack(0, At("Customer/Cart"));
  ASSERT_EQ(system->GetCurrentGroceriesTotal("pantry"), 1);
  auto* clean = game->Get<QGRGroceryClean>(std::string(kMode) + "/Cleaner");
  using Orvane::Pretend::BaseSenderEv;
  using Orvane::Pretend::EventScope;
  // The id decides: a different event is reported as not handled and leaves the cart as it was.
  EXPECT_FALSE(clean->OnReceiveEvent(BaseSenderEv("Cleaner", "ev_other"), EventScope::Internal));
  EXPECT_EQ(system->GetCurrentGroceriesTotal("pantry"), 1);
  EXPECT_TRUE(clean->OnReceiveEvent(BaseSenderEv("Cleaner", "ev_clear"), EventScope::Internal));
  EXPECT_EQ(system->GetCurrentGroceriesTotal("pantry"), 0);
  // The stored aisle data is gone altogether, not merely left with a count of zero.
  EXPECT_TRUE(system->AisleDatas().empty());

  clean->SetIsActive(false);
  // The earlier event emptied the cart, so one grocery is put straight into the system; otherwise
  // a count of zero would prove nothing.
  system->AddCurrentGrocery("pantry", "pan_jam");
  EXPECT_FALSE(clean->OnReceiveEvent(BaseSenderEv("Cleaner", "ev_clear"), EventScope::Internal));
  EXPECT_EQ(system->GetCurrentGroceriesTotal("pantry"), 1) << "an inactive cleaner leaves the cart alone";
}

}  // namespace

TEST_F(GroceryModeTest, OnASmallScreenATapWigglesARackGroceryAndANudgeCartsNothing) {
  // At 1280x720 positions shrink with the screen while sizes stay in canvas units; the cart test must
  // shrink both, or a grocery at rest already overlaps the cart.
  AisleOptions o;
  o.width = 1280;
  o.height = 720;
  Boot(o);
  // The last child is the copy drawn on top, the one the tap hits. The pointer is kept so that its
  // rotation and parent can be checked after the swing.
  platform::Node* top = Node("Wall/Rack_0")->Children().back().get();
  game->Input().Tap(At("Wall/Rack_0/Item"));
  Run();
  // Six frames are 0.1 s, in the middle of the swing. After another 40 it must be over and the
  // rotation exactly zero.
  game->Step(6);
  EXPECT_GT(std::abs(top->LocalRotation()), 1.0f) << "the tapped grocery swings";
  game->Step(40);
  EXPECT_FLOAT_EQ(top->LocalRotation(), 0.0f) << "and comes to rest upright";
  EXPECT_EQ(top->Parent(), Node("Wall/Rack_0")) << "a tap takes nothing off the rack";

  const Vec2 from = At("Wall/Rack_0/Item");
  // An 8 pixel move is released close to the rack, so it must not count as carted. The full drag
  // after it shows that the cart still accepts groceries at this screen size.
  DragFromRack(0, {from.x + 8.0f, from.y});
  EXPECT_EQ(Text(), "Drag 5 items into your cart");
  EXPECT_EQ(system->GetCurrentGroceriesTotal("pantry"), 0);
  DragFromRack(0, At("Customer/Cart"));
  EXPECT_EQ(Text(), "Drag 4 items into your cart");
}
