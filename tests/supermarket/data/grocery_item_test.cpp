/*
 * Checks how groceries are dragged, using simulated input in a booted scene. On release a grocery
 * asks its mode whether it is in the cart; it then either stays there and counts as carted, or
 * glides back to its rack spot. The test mode passes frame time on to the groceries in its list,
 * so a grocery must be listed there for its glide to be stepped. The populated item updates itself
 * instead and runs its state check once a glide has ended.
 */
#include "supermarket/data/grocery_item.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input_driver.h"
#include "platform/node.h"
#include "supermarket/data/populated_item.h"
#include "tests/support/test_runtime.h"
#include "util/rect_ext.h"

namespace {

using platform::Vec2;
using Quillberry::Supermarket::IGroceryItem;
using Quillberry::Supermarket::IGroceryMode;
using Quillberry::Supermarket::QGRGroceryItemBase;
using Quillberry::Supermarket::QGRPopulatedItem;

// Counts the calls, so a test can tell one arrival from none or from two.
class TestGrocery : public QGRGroceryItemBase {
 public:
  void OnCarted() override { ++carted; }
  int carted = 0;
};

// Accepts a grocery whose rectangle overlaps the cart's, and drives its groceries' glides.
class TestMode : public platform::Component, public IGroceryMode {
 public:
  // The names given here are the keys used in the scene JSON of SetUp, so the two have to change
  // together.
  void VisitFields(platform::FieldVisitor& v) override {
    platform::Component::VisitFields(v);
    platform::Visit(v, "m_cart", m_cart);
    platform::Visit(v, "m_dragLayer", m_dragLayer);
  }
  void Update(float dt) override {
    for (QGRGroceryItemBase* item : items) item->UpdateItem(dt);
  }
  // Notes each question, which lets a test see that a release asked once or that a blocked drag
  // did not ask. The cart's rectangle is put together like the grocery's own, world position
  // followed by size.
  bool IsInCart(IGroceryItem& item) override {
    asked.push_back(item.Id());
    const platform::Node* cart = m_cart.get();
    const Vec2 pos = cart->WorldPosition();
    return Orvane::RectExt::Intersects(item.Rect(), {pos.x, pos.y, cart->Size().x, cart->Size().y});
  }
  platform::Node* DragLayer() override { return m_dragLayer.get(); }

  platform::NodeRef m_cart;
  platform::NodeRef m_dragLayer;
  std::vector<QGRGroceryItemBase*> items;
  std::vector<std::string> asked;
};

class GroceryItemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The types are registered before Boot because the scene JSON refers to them by these names.
    game.Registry().Add<TestGrocery>("TestGrocery");
    game.Registry().Add<TestMode>("TestMode");
    // The picture is twice as wide as it is high, which leads to the 70 by 35 expected in the
    // cart.
    game.WriteContent("sprites/apple.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="256" height="128"></svg>)");
    game.AddScene("S", R"({"roots": [{"name": "Canvas", "children": [
      {"name": "Mode", "components": [{"type": "TestMode", "m_cart": "Canvas/Cart", "m_dragLayer": "Canvas/Drag"}]},
      {"name": "Rack", "pos": [-600, 0], "size": [100, 100], "children": [
        {"name": "Apple", "pos": [10, 5], "size": [20, 20],
         "components": [{"type": "Image", "sprite": "sprites/apple"}, {"type": "TestGrocery"}],
         "children": [{"name": "Shine", "active": false, "size": [5, 5],
                       "components": [{"type": "Image", "sprite": "sprites/apple"}]}]}]},
      {"name": "Cart", "pos": [500, 0], "size": [200, 200]},
      {"name": "Drag"}]}]})");
    ASSERT_TRUE(game.Boot()) << game.LogText();
    mode = game.Get<TestMode>("Canvas/Mode");
    item = game.Get<TestGrocery>("Canvas/Rack/Apple");
    ASSERT_TRUE(mode && item);
    rack = game.Find("Canvas/Rack");
    cart = game.Find("Canvas/Cart");
    // The grocery needs live nodes, so this follows Boot. It is then added to the mode's list,
    // without which a glide back would not advance.
    item->InitItem(mode, rack, cart, "prd_apple");
    mode->items.push_back(item);
  }
  // Returns when the input has been played out. The release has been handled by then, but a glide
  // it started may still be running.
  void DragItemTo(Vec2 to) {
    game.Input().Drag(platform::InputDriver::PointOf(*item->GetNode()), to, 12);
    while (game.Input().Busy()) game.Step();
  }

  game_test::TestRuntime game;
  TestMode* mode = nullptr;
  TestGrocery* item = nullptr;
  platform::Node* rack = nullptr;
  platform::Node* cart = nullptr;
};

TEST_F(GroceryItemTest, SetUpTakesThePictureAndAnEightfoldRectangle) {
  EXPECT_EQ(item->Id(), "prd_apple");
  EXPECT_TRUE(item->IsDraggable());
  ASSERT_TRUE(item->Sprite());
  EXPECT_EQ(item->Sprite()->name, "apple");
  const platform::Rect r = item->Rect();
  const Vec2 world = item->GetNode()->WorldPosition();
  // The node is 20 by 20, and 20 * 8 = 160. Only the size grows; the position is the node's world
  // position.
  EXPECT_EQ(r, (platform::Rect{world.x, world.y, 160.0f, 160.0f}));
}

TEST_F(GroceryItemTest, AGroceryReleasedOutsideTheCartGlidesBackToItsRackSpot) {
  // 400 units is more than the cart's height of 200 or the grocery rectangle's 160, so the two do
  // not overlap.
  DragItemTo(platform::InputDriver::PointOf(*cart) + Vec2{0, -400});
  EXPECT_EQ(mode->asked, (std::vector<std::string>{"prd_apple"}));
  EXPECT_EQ(item->GetNode()->Parent(), rack);
  EXPECT_TRUE(item->IsDraggable());
  EXPECT_EQ(item->carted, 0);
  EXPECT_TRUE(item->IsGliding());
  EXPECT_NE(item->GetNode()->AnchoredPosition(), (Vec2{10, 5}));

  // The release frame already took the first step; 0.3 s is 18 steps, and one more drops the glide.
  game.Step(16);
  EXPECT_NE(item->GetNode()->AnchoredPosition(), (Vec2{10, 5}));
  // 1 + 16 = 17 steps are done, one short of the 18; three more pass the end and the step that
  // drops the glide.
  game.Step(3);
  EXPECT_EQ(item->GetNode()->AnchoredPosition(), (Vec2{10, 5}));
  EXPECT_FALSE(item->IsGliding());

  // Still draggable: a second try lands in the cart.
  DragItemTo(platform::InputDriver::PointOf(*cart));
  EXPECT_EQ(item->carted, 1);
}

TEST_F(GroceryItemTest, AGroceryReleasedOverTheCartStaysThereAndCannotBeDraggedAgain) {
  const Vec2 target = platform::InputDriver::PointOf(*cart) + Vec2{30, 20};
  DragItemTo(target);
  platform::Node* node = item->GetNode();
  EXPECT_EQ(item->carted, 1);
  EXPECT_FALSE(item->IsDraggable());
  EXPECT_EQ(node->Parent(), cart);
  EXPECT_EQ(node->AnchorMin(), (Vec2{0.5f, 0.5f}));
  EXPECT_EQ(node->AnchorMax(), (Vec2{0.5f, 0.5f}));
  EXPECT_FALSE(item->IsGliding());
  // Every picture, the inactive one too, is shown at most 70 units large and lets touches through.
  for (const char* path : {"Canvas/Cart/Apple", "Canvas/Cart/Apple/Shine"}) {
    auto* image = game.Get<platform::Image>(path);
    ASSERT_NE(image, nullptr) << path;
    EXPECT_FALSE(image->RaycastTarget()) << path;
    // The longer side becomes 70 and the proportions stay: 256 by 128 gives 70 by 35, for Shine
    // too, although it was authored as 5 by 5.
    EXPECT_EQ(image->GetNode()->Size(), (Vec2{70.0f, 35.0f})) << path;
  }

  const Vec2 before = node->AnchoredPosition();
  // Emptied so that the question from the first release cannot be taken for one from the second
  // drag.
  mode->asked.clear();
  game.Input().Drag(platform::InputDriver::PointOf(*node), target + Vec2{-300, 0}, 12);
  while (game.Input().Busy()) game.Step();
  EXPECT_TRUE(mode->asked.empty());
  EXPECT_EQ(node->AnchoredPosition(), before);
  EXPECT_EQ(item->carted, 1);
}

// Journals its swipes; a release starts a glide, and each finished glide is counted.
class TestPopulated : public QGRPopulatedItem {
 public:
  void Update(float dt) override { UpdatePopulateItem(dt); }
  void OnStartSwipe(const Orvane::UI::SwipeEventData&) override { log.push_back("start"); }
  // A drag reports swiping repeatedly; folding the repeats into one entry keeps the journal
  // independent of the number of frames.
  void OnSwiping(const Orvane::UI::SwipeEventData&) override {
    if (log.back() != "swipe") log.push_back("swipe");
  }
  void OnEndSwipe(const Orvane::UI::SwipeEventData&) override {
    log.push_back("end");
    m_isDraggable = false;
    // The glide starts at m_posInit and not at the release point, so {10, 20} leads to {110, 20}.
    m_drag.Glide(*GetNode(), m_posInit, m_posInit + Vec2{100, 0}, 0.5f);
  }
  void CheckStateDone() override { ++done; }

  Vec2 NativeSize() const { return m_nativeSize; }
  bool Draggable() const { return m_isDraggable; }
  // The empty first entry keeps log.back() valid before an event has arrived, and is why the
  // expected journal opens with an empty string.
  std::vector<std::string> log{""};
  int done = 0;
};

TEST(PopulatedItemTest, ShowsHalfThePictureAndRunsItsStateCheckAfterEachGlide) {
  game_test::TestRuntime game;
  game.Registry().Add<TestPopulated>("TestPopulated");
  game.WriteContent("sprites/milk.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="256" height="128"></svg>)");
  game.AddScene("S", R"({"roots": [{"name": "Canvas", "children": [
    {"name": "Item", "size": [40, 40], "components": [{"type": "Image"}, {"type": "TestPopulated", "m_content": "Canvas/Item/Content"}],
     "children": [{"name": "Content", "components": [{"type": "Image", "raycastTarget": false}]}]}]}]})");
  ASSERT_TRUE(game.Boot()) << game.LogText();
  auto* item = game.Get<TestPopulated>("Canvas/Item");
  ASSERT_NE(item, nullptr);

  item->InitPopulatedItem(nullptr, "dai_milk", game.Rt().GetResources().LoadSprite("sprites/milk"), {10, 20});
  EXPECT_EQ(item->Id(), "dai_milk");
  EXPECT_TRUE(item->Draggable());
  // Half of the 256 by 128 picture. The item itself remains 40 by 40, so its rectangle below is 40
  // * 8 = 320 on each side.
  EXPECT_EQ(item->NativeSize(), (Vec2{128, 64}));
  EXPECT_EQ(game.Find("Canvas/Item/Content")->Size(), (Vec2{128, 64}));
  EXPECT_EQ(item->m_content->SpriteName(), "milk");
  platform::Node* node = item->GetNode();
  EXPECT_EQ(node->AnchoredPosition(), (Vec2{10, 20}));
  const Vec2 world = node->WorldPosition();
  EXPECT_EQ(item->Rect(), (platform::Rect{world.x, world.y, 320, 320}));

  game.Input().Drag(platform::InputDriver::PointOf(*node), platform::InputDriver::PointOf(*node) + Vec2{200, 0}, 10);
  while (game.Input().Busy()) game.Step();
  EXPECT_EQ(item->log, (std::vector<std::string>{"", "start", "swipe", "end"}));

  int frames = 0;
  // The limit ends the loop if the glide stalls; 0.5 s should need about 30 frames.
  while (node->AnchoredPosition() != Vec2{110, 20} && frames < 100) {
    game.Step();
    ++frames;
  }
  ASSERT_EQ(node->AnchoredPosition(), (Vec2{110, 20})) << "after " << frames << " frames";
  // The item arrives one frame before its check runs: the next step reports the end, and five more
  // must not repeat it.
  EXPECT_EQ(item->done, 0);
  game.Step();
  EXPECT_EQ(item->done, 1);
  EXPECT_FALSE(item->IsGliding());
  game.Step(5);
  EXPECT_EQ(item->done, 1);
}

}  // namespace
