// Packing the bag through the real pointer path: the groceries of the cart, the flight into the bag, the
// shrinking, the counts and the end event.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/supermarket/modes/scanner_checkout_fixture.h"

namespace checkout_test {
namespace {

// Drives the packing scene frame by frame with simulated drags and checks what each release and
// each landing changes. The fixture writes five priced groceries and the scene before a test opens
// it with its own cart. A released grocery is counted as swiped at once and as bagged only after
// its fall, while its node moves from Spawn through BagItemPut to BagItemStay. The end event waits
// for the last item. Packed groceries stay in Items(), so an index keeps meaning the same one
// throughout a test.
class BagModeTest : public CheckoutTest {
 protected:
  void SetUp() override {
    CheckoutTest::SetUp();
    WriteAisle({{"pan_jam", 250}, {"pan_rice", 229}, {"pan_soup", 139}, {"pan_tea", 199}, {"pan_oil", 399}});
    AddBagScene();
  }
  Node* ItemNode(size_t i) const { return Bag()->Items().at(i)->GetNode(); }
};

TEST_F(BagModeTest, ThreeGroceriesGoIntoTheBagAndTheLastOneEndsThePacking) {
  Open("bag", {"pan_jam", "pan_soup", "pan_jam"});
  QGRBagMode* bag = Bag();
  ASSERT_NE(bag, nullptr);
  ASSERT_EQ(bag->Items().size(), 3u) << game->LogText();
  EXPECT_EQ(bag->TotalItem(), 3);
  EXPECT_EQ(QGRSystem::Find()->GetCurrentGroceriesTotal("pantry"), 0) << "the trip is over";
  for (size_t i = 0; i < 3; ++i) {
    Node* n = ItemNode(i);
    EXPECT_EQ(n->Parent()->Name(), "Spawn");
    EXPECT_EQ(n->AnchoredPosition().y, 32.0f) << "stands on the line: half its picture's height";
  }
  EXPECT_TRUE(Active("Canvas/Main/BagMode/Hand"));

  DragNodeBy(ItemNode(0), {0, 150}, 4);
  EXPECT_FALSE(Active("Canvas/Main/BagMode/Hand")) << "the hint goes at the first release";
  EXPECT_EQ(ItemNode(0)->Parent()->Name(), "BagItemPut");
  EXPECT_EQ(bag->ItemSwipeDone(), 1);
  DragNodeBy(ItemNode(1), {0, 150}, 4);
  // One second covers the flight and drop of both groceries, so the bagged count catches up with
  // the swipe count.
  StepSeconds(1.0f);
  EXPECT_EQ(bag->ItemToBagDone(), 2);
  EXPECT_EQ(ItemNode(0)->Parent()->Name(), "BagItemStay");
  EXPECT_EQ(Heard("finish_more"), 0);
  EXPECT_TRUE(Events().empty());

  DragNodeBy(ItemNode(2), {0, 150}, 4);
  EXPECT_EQ(Heard("swipe"), 3);
  EXPECT_EQ(Heard("finish_more"), 1) << "at the third release";
  // The frame of the last release is the zero point: the end sound must come 29 to 33 frames
  // later.
  const int64_t released = Frame();
  StepSeconds(0.45f);
  EXPECT_TRUE(Events().empty());
  StepSeconds(0.1f);
  EXPECT_EQ(Events(), Strings{"ev_done scope 1"}) << "about 0.5 s after the last release";
  EXPECT_NEAR(static_cast<double>(HeardAt("swipe_done") - released), 31.0, 2.0);
  EXPECT_EQ(Heard("bag_insert"), 3);
  EXPECT_EQ(ItemNode(2)->Parent()->Name(), "BagItemStay");
}

TEST_F(BagModeTest, AGroceryInsideTheBagCannotBePackedTwice) {
  Open("bag", {"pan_jam", "pan_rice"});
  DragNodeBy(ItemNode(0), {0, 150}, 4);
  StepSeconds(1.0f);
  Node* inside = ItemNode(0);
  const Vec2 where = inside->WorldPosition();
  // The sideways pull on the packed grocery must leave both counts at 1 and its position exactly
  // as before.
  DragNodeBy(inside, {-300, 0}, 4);
  StepSeconds(1.0f);
  EXPECT_EQ(Bag()->ItemSwipeDone(), 1);
  EXPECT_EQ(Bag()->ItemToBagDone(), 1);
  EXPECT_EQ(inside->WorldPosition(), where);
  EXPECT_TRUE(Events().empty());
}

TEST_F(BagModeTest, ThePictureShrinksTo0_6In0_08sAndStaysThere) {
  Open("bag", {"pan_jam", "pan_rice"});
  Node* content = Bag()->Items().front()->m_content->GetNode();
  DragNodeBy(ItemNode(0), {0, 150}, 4);
  EXPECT_FLOAT_EQ(content->LocalScale().x, 1.0f) << "no shrinking on the way up";
  // The flight's length is not fixed here; the loop stops on the first frame of the drop, and 40
  // frames cap it so that a stuck item fails the assertion below.
  for (int i = 0; i < 40 && Bag()->Items().front()->State() != Quillberry::Supermarket::QGRBagItem::m_stateMoveDown; ++i)
    Step();
  ASSERT_EQ(Bag()->Items().front()->State(), Quillberry::Supermarket::QGRBagItem::m_stateMoveDown);
  EXPECT_NEAR(content->LocalScale().x, 1.0f - 5.0f / 60.0f, 1e-4f) << "shrinking starts with the drop";
  // Each frame takes 5/60 off the scale: four frames give 0.667, and a fifth would give 0.583, so
  // it is held at 0.6.
  Step(3);
  EXPECT_NEAR(content->LocalScale().x, 1.0f - 4 * 5.0f / 60.0f, 1e-4f);
  Step(1);  // 5 frames, about 0.08 s
  EXPECT_FLOAT_EQ(content->LocalScale().x, 0.6f);
  EXPECT_FLOAT_EQ(content->LocalScale().y, 0.6f);
  StepSeconds(1.0f);
  EXPECT_FLOAT_EQ(content->LocalScale().x, 0.6f);
}

TEST_F(BagModeTest, AnEmptyMapCartPacksNothingAndNeverEnds) {
  ASSERT_TRUE(game->Boot("Lobby")) << game->LogText();
  Quillberry::Supermarket::IncrementalMapData map("Map");
  map.AisleIds = {"pantry"};
  QGRSystem::Find()->SetSelectedIncrementalMap(map);
  ASSERT_NE(QGRSystem::Find()->GetAisleData("pantry"), nullptr);
  // Loaded directly, since the map rather than a cart must be chosen first.
  game->LoadScene("bag");
  Step();
  StepSeconds(2.0f);
  EXPECT_TRUE(Bag()->Items().empty());
  EXPECT_TRUE(Events().empty());
}

}  // namespace
}  // namespace checkout_test
