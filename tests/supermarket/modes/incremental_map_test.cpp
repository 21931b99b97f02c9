/*
 * These tests follow a shopping trip across scenes: from a map of lanes into an aisle, back to the
 * map, and at last to the cashier. SetUp registers the scenes and starts on the map; the tests
 * then tap lanes, drag groceries or fill the cart directly through the system. The system links
 * the scenes, because it carries the cart, the selected aisle and the selected map from one to the
 * next. Two limits steer the expected paths: 5 groceries as the share of one lane, which leads
 * back to the map, and 15 for the whole trip, which leads to the cashier.
 */
#include "supermarket/modes/incremental_map.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game.h"
#include "platform/input_driver.h"
#include "platform/node.h"
#include "supermarket/system/qgr_system.h"
#include "tests/support/test_runtime.h"

namespace {

using platform::Vec2;
using namespace Quillberry::Supermarket;

// kBoard exists in the map scene and kMode in the aisle scenes, so each path finds its node only
// while a scene of that kind is active.
constexpr const char* kBoard = "Canvas/Main/Board";
constexpr const char* kMode = "Canvas/Main/AisleMode";

// A map with three lanes (and one lane without an aisle id) on a floor that scrolls 480 units to the left, the
// alert, the guide, and for each lane an aisle scene with a rack in view of the cart.
class IncrementalMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game = std::make_unique<game_test::TestRuntime>(game_test::TestRuntimeOptions{1920, 1080, 7});
    game->Register(RegisterGameComponents);
    game->AddTemplate("templates/engine/Engine", R"({"root": {"name": "Engine", "components": [
        {"type": "OrvEngine", "m_systemTemplates": ["systems/QGRSystem"]}]}})");
    game->AddTemplate("systems/QGRSystem", R"({"root": {"name": "QGRSystem", "components": [{"type": "QGRSystem"}]}})");
    // Shared by the map scene and the aisle scenes. The fragment has no leading comma, so the text
    // it is joined to must end with one.
    const std::string controllers = R"(
        {"name": "SceneStarter", "components": [{"type": "SceneStarter", "m_sceneControllerObjs": ["Canvas/GameController"]}]},
        {"name": "GameController", "components": [{"type": "PtdGameController", "m_screenId": "s",
          "m_mainScreen": "Canvas/Main", "m_objectRoot": "Canvas/Main", "m_layerGroup": "Canvas/Main"}]})";
    std::string lanes;
    const char* ids[] = {"a", "b", "c", ""};
    // The lanes stand at x = -720, -240, 240 and 720 and are 300 wide, so all four fit on the 1920
    // screen before any scrolling. The fourth points to a scene that is not registered, and a tap
    // on it must not lead anywhere.
    for (int k = 0; k < 4; ++k) {
      const std::string id = ids[k];
      lanes += std::string(k ? "," : "") + R"({"name": "Lane_)" + std::to_string(k) + R"(", "pos": [)" +
               std::to_string(-720 + 480 * k) + R"(, 0], "size": [300, 500], "components": [{"type": "Image"},
               {"type": "QGRIncrementalMapAisle", "m_sceneId": "Aisle_)" + (id.empty() ? "x" : id) +
               R"(", "m_aisleId": ")" + id + R"(", "m_fullMark": "Canvas/Main/Board/Lane_)" + std::to_string(k) +
               R"(/Full"}], "children": [{"name": "Full"}]})";
    }
    // The floor is 2400 wide and centred at 240, so it spans -960 to 1440. Its left edge meets the
    // screen's and 480 units stick out on the right, which is the room the map can scroll.
    game->AddScene("Map", R"({"roots": [{"name": "Canvas", "children": [
        {"name": "Main", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0], "children": [
          {"name": "Board", "size": [1920, 1080], "components": [{"type": "PtdObject"},
            {"type": "QGRIncrementalMap", "m_alert": "Canvas/Main/Alert"},
            {"type": "UIScrollable", "m_reference": "Canvas/Main/Board/Floor"}], "children": [
            {"name": "Floor", "pos": [240, 0], "size": [2400, 1080]},)" + lanes + R"(]},
          {"name": "Guide", "components": [{"type": "PtdObject"}, {"type": "QGRLadyMap"}]},
          {"name": "Alert", "components": [{"type": "UIAlert", "m_title": "Canvas/Main/Alert/Title",
            "m_desc": "Canvas/Main/Alert/Desc", "m_buttonYes": "Canvas/Main/Alert/Yes", "m_buttonNo": "Canvas/Main/Alert/No"}],
           "children": [{"name": "Title", "components": [{"type": "TextLabel"}]}, {"name": "Desc", "components": [{"type": "TextLabel"}]},
            {"name": "Yes"}, {"name": "No"}]}]},)" + controllers + R"(]},
      {"template": "templates/engine/Engine"}]})");
    // The picture is 256 by 128 on purpose: its 2 to 1 shape lets the basket test see whether the
    // proportions are kept.
    for (const char* id : {"a", "b", "c"}) {
      const std::string aisle = id;
      game->WriteContent("sprites/g/" + aisle + "1.svg",
                         R"(<svg xmlns="http://www.w3.org/2000/svg" width="256" height="128"><rect width="256" height="128"/></svg>)");
      game->AddTemplate("aisledata/" + aisle, R"({"root": {"name": ")" + aisle + R"(", "components": [{"type": "QGRAisleData",
          "Id": ")" + aisle + R"(", "GroceryItems": [{"Id": ")" + aisle + R"(1", "Sprite": "sprites/g/)" + aisle +
                                                  R"(1", "Price": 100}]}]}})");
      // The aisle text sets no quota, so the incremental mode works out what is left from the
      // lane's share and the cart. The aisle holds one kind of grocery, named after the aisle with
      // a 1 behind it.
      game->AddScene("Aisle_" + aisle, R"({"roots": [
        {"name": "Canvas", "components": [{"type": "ScreenScaler", "referenceResolution": [1920, 1080], "screenMatchMode": 1}],
         "children": [
          {"name": "Main", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0], "children": [
            {"name": "AisleMode", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0], "components": [
              {"type": "PtdObject"},
              {"type": "QGRIncrementalMode", "m_bgGroup": "Canvas/Main/AisleMode/Wall", "m_dragLayer": "Canvas/Main/AisleMode/DragLayer",
               "m_cart": "Canvas/Main/AisleMode/Cart", "m_textItemLeft": "Canvas/Main/AisleMode/ItemsLeft", "m_aisleId": ")" + aisle + R"("}],
             "children": [
              {"name": "Wall", "size": [3840, 1080], "children": [
                {"name": "Rack", "pos": [-1500, 150], "size": [180, 130], "components": [{"type": "QGRGroceryRack", "m_id": ")" + aisle +
                 R"(1", "m_template": "Canvas/Main/AisleMode/Wall/Rack/Item"}], "children": [
                  {"name": "Item", "size": [90, 90], "components": [{"type": "Image"}, {"type": "QGRGroceryItem"}]}]}]},
              {"name": "Cart", "anchorMin": [0, 0], "anchorMax": [0, 0], "pos": [440, 110], "size": [300, 180]},
              {"name": "ItemsLeft", "pos": [0, 470], "size": [1000, 90], "components": [{"type": "TextLabel"}]},
              {"name": "DragLayer", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}]}]},)" + controllers + R"(]},
        {"template": "templates/engine/Engine"}]})");
    }
    game->AddScene("Cashier", R"({"roots": [{"name": "Canvas"}, {"template": "templates/engine/Engine"}]})");
    // The templates, pictures and scenes above must be in place before the boot. A failed ASSERT
    // in SetUp keeps the test body from running, so the tests can use these pointers without
    // checking them.
    ASSERT_TRUE(game->Boot("Map")) << game->LogText();
    game->Step();
    system = QGRSystem::Find();
    ASSERT_NE(system, nullptr);
  }
  std::string Scene() const { return game->Rt().Scenes().ActiveSceneName(); }
  void TapLane(int k) {
    // The point is read from the node at the time of the tap, so the helper still hits a lane
    // after the map has scrolled.
    game->Input().Tap(platform::InputDriver::PointOf(*game->Find(std::string(kBoard) + "/Lane_" + std::to_string(k))));
    while (game->Input().Busy()) game->Step();
    // Two more frames after the release let the tap take effect; the tests read the active scene
    // or the alert straight afterwards.
    game->Step(2);
  }
  // Puts groceries into the system without any dragging, so a test can start in the middle of a
  // trip. No limit is applied here, and one test uses that to give a lane 6.
  void Carted(const std::string& aisle, int count) {
    for (int k = 0; k < count; ++k) system->AddCurrentGrocery(aisle, aisle + "1");
  }
  std::string AlertText(const char* label) const {
    return game->Get<platform::TextLabel>(std::string("Canvas/Main/Alert/") + label)->Text();
  }
  bool AlertShown() const { return game->Find("Canvas/Main/Alert")->ActiveSelf(); }
  // In an aisle scene: drags the top grocery of the rack into the cart.
  void ToCart() {
    game->Input().Drag(platform::InputDriver::PointOf(*game->Find(std::string(kMode) + "/Wall/Rack/Item")),
                       platform::InputDriver::PointOf(*game->Find(std::string(kMode) + "/Cart")), 12);
    while (game->Input().Busy()) game->Step();
    game->Step(30);
  }
  // Looked up anew on each call, because every aisle scene brings its own mode and a stored
  // pointer would not outlive the scene.
  QGRIncrementalMode* Mode() const { return game->Get<QGRIncrementalMode>(kMode); }

  std::unique_ptr<game_test::TestRuntime> game;
  QGRSystem* system = nullptr;
};

TEST_F(IncrementalMapTest, TheMapListsItsLanesAndATapOpensTheAisleWithWhatIsLeftOfItsShare) {
  QGRIncrementalMap* map = game->Get<QGRIncrementalMap>(kBoard);
  ASSERT_NE(map, nullptr);
  // The scene text gives the map no id, so it takes the name of its scene. The lanes are listed in
  // scene order, the one without an aisle id included.
  EXPECT_EQ(map->Data().Id, "Map");
  EXPECT_EQ(map->Data().AisleIds, (std::vector<std::string>{"a", "b", "c", ""}));
  EXPECT_FALSE(AlertShown());
  EXPECT_FALSE(game->Find(std::string(kBoard) + "/Lane_0/Full")->ActiveSelf());

  // The cart is filled before the tap because the aisle works out its remainder on entry: 5 - 3 =
  // 2, so two drags finish it.
  Carted("a", 3);
  TapLane(0);
  EXPECT_EQ(Scene(), "Aisle_a");
  EXPECT_EQ(system->SelectedAisle(), "a");
  ASSERT_TRUE(system->SelectedIncrementalMap().has_value());
  ASSERT_NE(Mode(), nullptr);
  EXPECT_EQ(Mode()->RemainingItem(), 2);
  ToCart();
  ToCart();
  EXPECT_TRUE(Mode()->IsLeaving());
  game->Step(160);
  EXPECT_EQ(Scene(), "Map") << "back to the map the trip came from";
  EXPECT_EQ(system->GetCurrentGroceriesTotal("a"), 5);
  // The marks are read one frame after the scene change was seen, which gives the new map time to
  // set them.
  game->Step();
  EXPECT_TRUE(game->Find(std::string(kBoard) + "/Lane_0/Full")->ActiveSelf()) << "the full lane is marked";
  EXPECT_FALSE(game->Find(std::string(kBoard) + "/Lane_1/Full")->ActiveSelf());
}

TEST_F(IncrementalMapTest, TheNextAisleShowsTheTripsGroceriesInItsBasket) {
  TapLane(0);
  ASSERT_EQ(Scene(), "Aisle_a");
  EXPECT_EQ(game->Find(std::string(kMode) + "/Cart")->ChildCount(), 0u) << "a new trip starts with an empty basket";
  ToCart();
  ToCart();
  // The scene is loaded directly because two groceries of five do not end the aisle by themselves.
  // The trip goes on in the system, which is what the next basket is filled from.
  ASSERT_TRUE(game->LoadScene("Map"));
  game->Step();
  TapLane(1);
  ASSERT_EQ(Scene(), "Aisle_b");
  platform::Node* cart = game->Find(std::string(kMode) + "/Cart");
  ASSERT_EQ(cart->ChildCount(), 2u);
  for (size_t k = 0; k < 2; ++k) {
    platform::Node* shown = cart->Child(k);
    EXPECT_EQ(shown->Name(), "Trip_" + std::to_string(k));
    EXPECT_EQ(shown->GetComponent<platform::Image>()->SpriteName(), "a1");
    EXPECT_FALSE(shown->GetComponent<platform::Image>()->RaycastTarget()) << "not a grocery to take";
    // The 256 by 128 picture is fitted to a width of 70, and 70 * 128 / 256 gives the height of
    // 35.
    EXPECT_FLOAT_EQ(shown->Size().x, 70.0f);
    EXPECT_FLOAT_EQ(shown->Size().y, 35.0f);
  }
  EXPECT_NE(cart->Child(0)->AnchoredPosition().x, cart->Child(1)->AnchoredPosition().x) << "side by side";
  ToCart();
  // Two shown groceries and one real one. The shown ones do not stop a new grocery from being
  // dropped into the cart.
  EXPECT_EQ(cart->ChildCount(), 3u);
}

TEST_F(IncrementalMapTest, ADragThatStartsOnALaneScrollsTheMapAndOpensNothing) {
  platform::Node* board = game->Find(kBoard);
  ASSERT_FLOAT_EQ(board->AnchoredPosition().x, 0.0f);
  const Vec2 from = platform::InputDriver::PointOf(*game->Find(std::string(kBoard) + "/Lane_1"));
  // The drag of 300 stays inside the 480 units of room, so the end of the floor cannot cut it
  // short. The check below asks for more than 200 and leaves slack for the part of a drag that may
  // not turn into scrolling.
  game->Input().Drag(from, from + Vec2{-300, 0}, 12);
  while (game->Input().Busy()) game->Step();
  game->Step(2);
  EXPECT_LT(board->AnchoredPosition().x, -200.0f);
  EXPECT_EQ(Scene(), "Map");
  EXPECT_FALSE(AlertShown());

  TapLane(1);
  EXPECT_EQ(Scene(), "Aisle_b") << "a tap on the moved lane still opens it";
}

TEST_F(IncrementalMapTest, AFullLaneOrAnEmptyCartOpensTheAlertInstead) {
  TapLane(3);
  EXPECT_EQ(Scene(), "Map");
  EXPECT_EQ(game->Log().Count("cant find aisle data in QGRSystem with id = "), 1u);

  QGRIncrementalMap* map = game->Get<QGRIncrementalMap>(kBoard);
  // The map scene has no cashier button, so the selection is made by a direct call.
  map->SelectCashier();
  game->Step();
  EXPECT_EQ(Scene(), "Map");
  EXPECT_TRUE(AlertShown());
  EXPECT_EQ(AlertText("Title"), "Empty cart!");
  EXPECT_EQ(AlertText("Desc"), "Your cart is empty! Choose a lane and do some shopping before checking out!");
  // The alert is closed first; only then does its showing again below prove that the full lane
  // opened it.
  game->Get<Orvane::UI::UIAlert>("Canvas/Main/Alert")->OnYes();
  EXPECT_FALSE(AlertShown());

  Carted("b", 5);
  TapLane(1);
  EXPECT_EQ(Scene(), "Map");
  EXPECT_TRUE(AlertShown());
  EXPECT_EQ(AlertText("Title"), "") << "the earlier title is cleared";
  EXPECT_EQ(AlertText("Desc"), "You already have 5 items from this lane in your cart! Time for another lane!");

  // The second alert is still open and the trip holds 5 groceries, not 15. Neither holds the
  // customer back: a cart that is not empty is enough for the cashier.
  map->SelectCashier();
  game->Step();
  EXPECT_EQ(Scene(), "Cashier");
}

TEST_F(IncrementalMapTest, TheFifteenthGroceryOfTheTripGoesToTheCashier) {
  // 5 + 5 + 4 = 14 in the trip and 5 - 4 = 1 left in lane c. The next grocery reaches both limits
  // at once, and the trip limit must win: the cashier, not the map.
  Carted("a", 5);
  Carted("b", 5);
  Carted("c", 4);
  TapLane(2);
  ASSERT_EQ(Scene(), "Aisle_c");
  EXPECT_EQ(Mode()->RemainingItem(), 1);
  ToCart();
  EXPECT_TRUE(Mode()->IsLeaving());
  game->Step(160);
  EXPECT_EQ(Scene(), "Cashier");
}

TEST_F(IncrementalMapTest, AFullTripLeavesAnAisleBeforeItsShareIsUsed) {
  // A lane holding more than its share (carted by another mode of the same run) brings the trip to 14.
  Carted("a", 6);
  // 6 + 5 + 3 = 14, while lane c still has 5 - 3 = 2 to give. One drag makes 15, so the mode
  // leaves with one grocery of the share unused.
  Carted("b", 5);
  Carted("c", 3);
  TapLane(2);
  ASSERT_EQ(Mode()->RemainingItem(), 2);
  ToCart();
  EXPECT_EQ(Mode()->RemainingItem(), 1);
  EXPECT_TRUE(Mode()->IsLeaving()) << "15 in the trip";
  game->Step(160);
  EXPECT_EQ(Scene(), "Cashier");
}

TEST_F(IncrementalMapTest, AnAisleEnteredWithItsShareFullHandsStraightBack) {
  Carted("c", 5);
  // Loading the aisle directly skips the map's lane tap, so no map is selected to return to. With
  // 5 - 5 = 0 left the mode starts leaving on its own, without a drag.
  ASSERT_TRUE(game->LoadScene("Aisle_c"));
  game->Step();
  ASSERT_NE(Mode(), nullptr);
  EXPECT_EQ(Mode()->RemainingItem(), 0);
  EXPECT_TRUE(Mode()->IsLeaving());
  game->Step(160);
  EXPECT_EQ(Scene(), "Map") << "no map selected: the default map scene";
}

TEST_F(IncrementalMapTest, TheGuideGreetsOnlyOnTheFirstVisitOfTheRun) {
  // SetUp has already shown the map once, so the first visit lies behind us here. The flag is kept
  // in the system and not in the scene, which is why loading the map again finds it set and the
  // guide stays hidden.
  EXPECT_TRUE(game->Find("Canvas/Main/Guide")->ActiveSelf());
  EXPECT_TRUE(system->HasEnteredMap());
  ASSERT_TRUE(game->LoadScene("Map"));
  game->Step();
  EXPECT_FALSE(game->Find("Canvas/Main/Guide")->ActiveSelf());
}

}  // namespace
