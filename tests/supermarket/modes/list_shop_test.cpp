/*
 * Builds a shopping-list scene from JSON text and plays it through simulated pointer drags, then
 * checks the list, the label, the wall position and the pantry count. A test calls Boot before
 * anything else, because Boot registers the templates and scenes, starts the runtime and fills the
 * pointers that the other helpers and the tests read. From then on ToCart changes the state, while
 * Shown, Text and Node read it back. Glides and the scene change take time, so the tests step
 * frames between an action and the check of its end result.
 */
#include "supermarket/modes/list_shop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/game.h"
#include "platform/input_driver.h"
#include "platform/node.h"
#include "supermarket/system/qgr_system.h"
#include "tests/support/test_runtime.h"

namespace {

using platform::Vec2;
using namespace Quillberry::Supermarket;

// Path of the node that holds the QGRListShop component. Node() puts it in front of relative
// paths, but the scene JSON in Boot spells the same path out, so a change here has to be made
// there too.
constexpr const char* kMode = "Canvas/Main/AisleMode";

// Shapes the scene that Boot builds; the defaults give two segments of four racks and just enough
// list entries for all eight.
struct ListOptions {
  // Rack ids of each segment, every rack put on the list (the segment lists as many as it holds).
  std::vector<std::vector<std::string>> segments = {{"a1", "a2", "a3", "a4"}, {"b1", "b2", "b3", "b4"}};
  // Number of entry nodes under List. It is independent of the number of racks, so a test can make
  // the list too short for what the segments draw.
  int entries = 8;
  // Goes into m_maxItem of the mode itself. The m_maxItem of a segment is a separate value, which
  // Boot takes from that segment's rack count.
  int maxItem = 8;
};

// A 3840-wide pantry wall: the first segment's racks are seen at the start, the second's after the glide to
// the far end, and one decoy rack on no segment sits in view at the start.
class ListShopTest : public ::testing::Test {
 protected:
  // Has to stay a void function, because the gtest ASSERT macros return without a value.
  void Boot(const ListOptions& o = {}) {
    game = std::make_unique<game_test::TestRuntime>(game_test::TestRuntimeOptions{1920, 1080, 7});
    game->Register(RegisterGameComponents);
    game->AddTemplate("templates/engine/Engine", R"({"root": {"name": "Engine", "components": [
        {"type": "OrvEngine", "m_systemTemplates": ["systems/QGRSystem"]}]}})");
    game->AddTemplate("systems/QGRSystem", R"({"root": {"name": "QGRSystem", "components": [{"type": "QGRSystem"}]}})");
    // Nine groceries are known to the pantry. A rack id outside this list, such as "ghost" in the
    // last test, is therefore an unknown grocery.
    std::string items;
    for (const char* id : {"a1", "a2", "a3", "a4", "b1", "b2", "b3", "b4", "decoy"})
      items += std::string(items.empty() ? "" : ",") + R"({"Id": ")" + id + R"(", "Price": 100})";
    game->AddTemplate("aisledata/pantry", R"({"root": {"name": "pantry", "components": [{"type": "QGRAisleData",
        "Id": "pantry", "GroceryItems": [)" + items + "]}]}}");
    // The node name is the part after the last slash, so ".../Segment_0/Rack_2" gives "Rack_2".
    // The full path is used again for m_template, which must point at the rack's own Item child.
    auto rack = [](const std::string& path, const std::string& id, int x) {
      return R"({"name": ")" + path.substr(path.rfind('/') + 1) + R"(", "pos": [)" + std::to_string(x) +
             R"(, 150], "size": [180, 130], "components": [{"type": "QGRGroceryRack", "m_id": ")" + id +
             R"(", "m_template": ")" + path + R"(/Item"}], "children": [
               {"name": "Item", "size": [90, 90], "components": [{"type": "Image"}, {"type": "QGRGroceryItem"}]}]})";
    };
    const std::string wall = std::string(kMode) + "/Wall";
    std::string segments, segmentRefs;
    // Wall x of the first rack in even and odd segments; racks follow 300 apart, giving -1500 to
    // -600 and 300 to 1200. With the wall at 885 the first group lies at -615 to 285 from the
    // screen centre and the second starts at 1185, beyond the half width of 960. With the wall at
    // -960 the second group lies at -660 to 240.
    const int starts[] = {-1500, 300};
    for (size_t s = 0; s < o.segments.size(); ++s) {
      const std::string name = "Segment_" + std::to_string(s);
      std::string racks;
      for (size_t k = 0; k < o.segments[s].size(); ++k)
        racks += std::string(k ? "," : "") +
                 rack(wall + "/" + name + "/Rack_" + std::to_string(k), o.segments[s][k],
                      starts[s % 2] + 300 * static_cast<int>(k));
      // Ends in a comma because the decoy rack follows the segments in the Wall's children. The
      // references below close their array, so there the comma goes in front.
      segments += R"({"name": ")" + name + R"(", "size": [3840, 1080], "components": [{"type": "QGRListShopSegment",
          "m_maxItem": )" + std::to_string(o.segments[s].size()) + R"(}], "children": [)" + racks + "]},";
      segmentRefs += std::string(s ? "," : "") + "\"" + wall + "/" + name + "\"";
    }
    std::string entries;
    // Entries start inactive, so Shown() returns just those that the list has switched on.
    for (int k = 0; k < o.entries; ++k)
      entries += std::string(k ? "," : "") + R"({"name": "Entry_)" + std::to_string(k) +
                 R"(", "active": false, "size": [100, 100], "components": [{"type": "Image"}, {"type": "QGRListShopInventoryItem"}]})";
    game->AddScene("ListShop", R"({"roots": [
      {"name": "Canvas", "components": [{"type": "ScreenScaler", "referenceResolution": [1920, 1080], "screenMatchMode": 1}],
       "children": [
        {"name": "Main", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0], "children": [
          {"name": "AisleMode", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0], "components": [
            {"type": "PtdObject"},
            {"type": "QGRListShop", "m_bgGroup": "Canvas/Main/AisleMode/Wall", "m_dragLayer": "Canvas/Main/AisleMode/DragLayer",
             "m_cart": "Canvas/Main/AisleMode/Customer/Cart", "m_textItemLeft": "Canvas/Main/AisleMode/ItemsLeft",
             "m_maxItem": )" + std::to_string(o.maxItem) + R"(, "m_aisleId": "pantry", "m_postGroceryMode": 1,
             "m_segments": [)" + segmentRefs + R"(], "m_inventory": "Canvas/Main/AisleMode/List"}],
           "children": [
            {"name": "Wall", "size": [3840, 1080], "children": [)" + segments + rack(wall + "/Decoy", "decoy", -300) + R"(]},
            {"name": "Customer", "anchorMin": [0, 0], "anchorMax": [0, 0], "pos": [220, 110], "size": [240, 440],
             "components": [{"type": "QRGCustomerMover"}], "children": [{"name": "Cart", "pos": [220, 0], "size": [300, 180]}]},
            {"name": "List", "pos": [500, -300], "size": [900, 150], "components": [{"type": "QGRListShopInventory"}],
             "children": [)" + entries + R"(]},
            {"name": "ItemsLeft", "pos": [0, 470], "size": [1000, 90], "components": [{"type": "TextLabel"}]},
            {"name": "DragLayer", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}]}]},
        {"name": "SceneStarter", "components": [{"type": "SceneStarter", "m_sceneControllerObjs": ["Canvas/GameController"]}]},
        {"name": "GameController", "components": [{"type": "PtdGameController", "m_screenId": "list",
          "m_mainScreen": "Canvas/Main", "m_objectRoot": "Canvas/Main", "m_layerGroup": "Canvas/Main"}]}]},
      {"template": "templates/engine/Engine"}]})");
    // The ListShop scene does not mention this name. It has to match the scene the mode loads when
    // the list is done, and it brings its own engine so that systems exist there too.
    game->AddScene("Cashier", R"({"roots": [{"name": "Canvas"}, {"template": "templates/engine/Engine"}]})");
    ASSERT_TRUE(game->Boot("ListShop")) << game->LogText();
    game->Step();
    shop = game->Get<QGRListShop>(kMode);
    ASSERT_NE(shop, nullptr) << game->LogText();
    system = QGRSystem::Find();
    ASSERT_NE(system, nullptr);
  }
  platform::Node* Node(const std::string& relative) const { return game->Find(std::string(kMode) + "/" + relative); }
  // Dereferences the node, so the path must exist when this is called.
  Vec2 At(const std::string& relative) const { return platform::InputDriver::PointOf(*Node(relative)); }
  // Takes a path below Wall, such as "Segment_0/Rack_2" or "Decoy". The 30 extra frames let a
  // refused grocery glide back, yet are short enough to leave the wall's glide unfinished, which
  // the first test relies on.
  void ToCart(const std::string& rack) {
    game->Input().Drag(At("Wall/" + rack + "/Item"), At("Customer/Cart"), 12);
    while (game->Input().Busy()) game->Step();
    game->Step(30);
  }
  // Ids of the list entries shown, in list order.
  std::vector<std::string> Shown() const {
    std::vector<std::string> ids;
    // The false argument leaves out inactive entries.
    for (QGRListShopInventoryItem* item : Node("List")->GetComponentsInChildren<QGRListShopInventoryItem>(false))
      ids.push_back(item->Id());
    return ids;
  }
  std::string Text() const { return game->Get<platform::TextLabel>(std::string(kMode) + "/ItemsLeft")->Text(); }

  // Owns the runtime; the two raw pointers below are borrowed from it and are set by Boot.
  std::unique_ptr<game_test::TestRuntime> game;
  // Belongs to the ListShop scene, so it is not used after the Cashier scene has loaded.
  QGRListShop* shop = nullptr;
  QGRSystem* system = nullptr;
};

// Plays the list from start to end: a refused decoy, the four racks of the first segment, the
// glide, the four of the second, then the next scene. The cart counts run 0, 4 and 8 while the
// label counts down from 8.
TEST_F(ListShopTest, ListedGroceriesLeaveTheListAndTheSecondSegmentGlidesInAtFourLeft) {
  Boot();
  ASSERT_EQ(Shown().size(), 8u) << game->LogText();
  for (int k = 0; k < 4; ++k) EXPECT_EQ(Shown()[static_cast<size_t>(k)][0], 'a') << "the first segment is listed first";
  EXPECT_FALSE(Node("Wall/Segment_1")->ActiveSelf());

  // A grocery that is not on the list glides back and counts nothing.
  ToCart("Decoy");
  EXPECT_EQ(Text(), "Drag 8 items into your cart");
  EXPECT_EQ(system->GetCurrentGroceriesTotal("pantry"), 0);
  EXPECT_EQ(Node("Customer/Cart")->ChildCount(), 0u);

  for (int k = 0; k < 4; ++k) ToCart("Segment_0/Rack_" + std::to_string(k));
  EXPECT_EQ(Shown().size(), 4u);
  EXPECT_EQ(Text(), "Drag 4 items into your cart");
  EXPECT_TRUE(Node("Wall/Segment_1")->ActiveSelf());
  EXPECT_EQ(shop->SegmentIdx(), 1);
  // ToCart stepped 30 frames into the 2 s glide from 885 towards -960.
  const float midway = Node("Wall")->AnchoredPosition().x;
  EXPECT_LT(midway, 885.0f);
  EXPECT_GT(midway, -960.0f);
  // Together with the 30 frames in ToCart this makes 150, enough for the glide to end, so the
  // exact end position can be checked.
  game->Step(120);
  EXPECT_FLOAT_EQ(Node("Wall")->AnchoredPosition().x, -960.0f);
  EXPECT_FALSE(shop->IsGliding());

  for (int k = 0; k < 4; ++k) ToCart("Segment_1/Rack_" + std::to_string(k));
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(Text(), "Well Done!");
  EXPECT_FALSE(shop->IsGliding()) << "no segment is left to show";
  EXPECT_FLOAT_EQ(Node("Wall")->AnchoredPosition().x, -960.0f);
  // The scene changes some time after the last grocery, hence the long wait.
  game->Step(160);
  EXPECT_EQ(game->Rt().Scenes().ActiveSceneName(), "Cashier");
  // Eight groceries at a price of 100 give 8, so this total counts pieces and not money.
  EXPECT_EQ(system->GetCurrentGroceriesTotal("pantry"), 8);
}

TEST_F(ListShopTest, AGroceryListedTwiceLeavesOneEntryPerCartedCopy) {
  ListOptions o;
  // Two racks carry a1. The list goes from a1, a1, a2 to a1, a2 after the first copy and to a2
  // after the second.
  o.segments = {{"a1", "a1", "a2"}};
  o.maxItem = 3;
  Boot(o);
  ASSERT_EQ(Shown().size(), 3u);
  ToCart("Segment_0/Rack_0");
  std::vector<std::string> left = Shown();
  // Sorted so that the check does not depend on the order in which the segment lists its racks.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"a1", "a2"}));
  // The same rack can be used again: its Item has to be back at the same path after the first copy
  // went into the cart.
  ToCart("Segment_0/Rack_0");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"a2"}));
  // No longer on the list: a third copy of a1 is refused.
  ToCart("Segment_0/Rack_1");
  EXPECT_EQ(system->GetCurrentGroceriesTotal("pantry"), 2);
}

TEST_F(ListShopTest, ExtraDrawsAndUnknownGroceriesStayOffTheList) {
  ListOptions o;
  // Six racks, of which one is unknown, leave five groceries for four entries, so exactly one draw
  // finds the list full.
  o.segments = {{"a1", "ghost", "a2"}, {"b1", "b2", "b3"}};
  o.entries = 4;
  Boot(o);
  EXPECT_EQ(game->Log().Count("no grocery ghost in aisle pantry"), 1u);
  // The unknown rack takes no entry: two of the first segment, then the first two of the second fill the list.
  const std::vector<std::string> shown = Shown();
  ASSERT_EQ(shown.size(), 4u);
  for (const std::string& id : shown) EXPECT_NE(id, "ghost");
  EXPECT_EQ(game->Log().Count("shopping list : all 4 entries are used"), 1u) << "logged once for the extra draw";
  // Rack_1 is the ghost rack, the second id of the first segment.
  ToCart("Segment_0/Rack_1");
  EXPECT_EQ(system->GetCurrentGroceriesTotal("pantry"), 0) << "an unlisted rack is refused";
}

}  // namespace
