// The self-checkout scanner through the real pointer path: the cart heap, the belt sequence, the display,
// the scanner and cashier animations, and the payment choice.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/supermarket/modes/scanner_checkout_fixture.h"

namespace checkout_test {
namespace {

// Every test here starts with the same aisle of five groceries and the standard scanner scene,
// both ready before the game boots.
class ScannerModeTest : public CheckoutTest {
 protected:
  void SetUp() override {
    CheckoutTest::SetUp();
    // The prices add up to 1857. There are exactly five groceries, so a random draw of five has a
    // known total.
    WriteAisle({{"pan_tiny", 5}, {"pan_jam", 250}, {"tall_cake", 1234}, {"pan_rice", 229}, {"pan_soup", 139}});
    AddScannerScene();
  }
};

TEST_F(ScannerModeTest, EveryItemRidesTheBeltAndTheTotalOpensThePaymentChoice) {
  Open("Scanner", {"pan_tiny", "pan_jam", "tall_cake"});
  ScannerMode* mode = Scanner();
  ASSERT_NE(mode, nullptr);
  ASSERT_EQ(mode->Items().size(), 3u) << game->LogText();
  // 5 + 250 + 1234 = 1489, known as soon as the scene opens, while the display still shows $0.
  EXPECT_EQ(mode->Total(), 1489);
  EXPECT_EQ(ScannerText(), "$0");
  EXPECT_FALSE(Active("Canvas/Main/Checkout/PaymentChoice"));
  EXPECT_FALSE(Active("Canvas/Main/Checkout/CardPayment")) << "the card machine starts hidden";
  for (ScannerItem* item : mode->Items()) {
    EXPECT_EQ(item->GetNode()->Parent()->Name(), "CartArea");
    const Vec2 size = item->m_content->GetNode()->Size();
    EXPECT_GE(std::max(size.x, size.y), 120.0f) << "a fingertip wide in the cart heap";
    EXPECT_LE(std::max(size.x, size.y), 130.0f) << "and no larger than the heap allows";
  }
  // The scene sets the delay to 1.0 s; six more frames allow for the start.
  StepSeconds(1.1f);
  EXPECT_TRUE(Playing("cashier_dragitems")) << "the opening voice comes after its delay";

  const Strings shown[] = {{"$5"}, {"$2.50"}, {"$12.34"}};
  int i = 0;
  for (ScannerItem* item : mode->Items()) {
    SCOPED_TRACE(item->Id());
    // The cart heap is the parent until this drag; the release alone moves the item to the belt.
    DragNodeBy(item->GetNode(), {300, 200});
    EXPECT_EQ(item->GetNode()->Parent()->Name(), "Belt") << "released anywhere, the item goes onto the belt";
    EXPECT_FALSE(item->IsDraggable());
    StepSeconds(1.1f);
    EXPECT_EQ(ScannerText(), shown[i][0]);
    ++i;
    // After the third item the extra second is left out, so that it is still on the belt for the
    // size check below.
    if (i < 3) {
      StepSeconds(1.0f);
      EXPECT_FALSE(Active("Canvas/Main/Checkout/PaymentChoice")) << "items are still waiting";
    }
  }
  const Vec2 tallSize = mode->Items().back()->m_content->GetNode()->Size();
  EXPECT_EQ(tallSize.y, 128.0f) << "a tall picture grows to half its natural height";
  EXPECT_EQ(tallSize.x, 64.0f);

  // Now 2.1 s after the last release, when the third item has left too.
  StepSeconds(1.0f);
  EXPECT_TRUE(mode->Items().empty());
  EXPECT_TRUE(Active("Canvas/Main/Checkout/PaymentChoice"));
  EXPECT_EQ(ScannerText(), "$14.89") << "the sum of every price, also of items scanned long before";
  EXPECT_FALSE(Playing("cashier_dragitems"));
  EXPECT_EQ(Heard("cashier_cash_card"), 1);
  EXPECT_EQ(Heard("item_drop"), 3);
  EXPECT_EQ(Heard("scan_groceries"), 3);

  Tap("Canvas/Main/Checkout/PaymentChoice/BtnCash");
  EXPECT_FALSE(Active("Canvas/Main/Checkout/PaymentChoice"));
  EXPECT_EQ(Heard("pop"), 1);
  // The cash button shows itself to the rest of the game as this one event.
  EXPECT_EQ(Events(), Strings{"ev_cash scope 1"});
  EXPECT_FALSE(Active("Canvas/Main/Checkout/CardPayment")) << "cash does not open the card machine";
}

TEST_F(ScannerModeTest, AnItemReachesTheScannerAboutASecondAfterItsReleaseAndBeepsAt1_3s) {
  Open("Scanner", {"pan_jam", "pan_rice"});
  ScannerItem* item = Scanner()->Items().front();
  DragNodeBy(item->GetNode(), {200, 200});
  const int64_t released = Frame();
  EXPECT_EQ(Heard("item_drop"), 1);
  Step(58);  // 0.97 s
  EXPECT_EQ(ScannerText(), "$0");
  EXPECT_EQ(item->State(), ScannerItem::m_stateMoveToScan);
  int64_t scanned = -1;
  // Gives up after 30 frames. If the price has not appeared, `scanned` stays -1 and fails the
  // lower bound instead of looping for ever.
  for (int i = 0; i < 30 && scanned < 0; ++i) {
    Step();
    if (ScannerText() == "$2.50") scanned = Frame() - released;
  }
  // 1.01 s of glides plus a frame or two at each step.
  EXPECT_GE(scanned, 61);
  EXPECT_LE(scanned, 70);
  EXPECT_EQ(item->State(), ScannerItem::m_stateScan);
  EXPECT_EQ(Heard("scan_groceries"), 0);
  StepSeconds(0.4f);
  ASSERT_EQ(Heard("scan_groceries"), 1);
  // 1.3 s at 60 frames per second is 78 frames.
  EXPECT_NEAR(static_cast<double>(HeardAt("scan_groceries") - released), 78.0, 1.0) << "1.3 s after the release";
}

TEST_F(ScannerModeTest, QuickReleasesShareOneScannerAndCashierChain) {
  Open("Scanner", {"pan_jam", "pan_rice"});
  auto* tweener = game->Find(kCheckout)->GetComponent<Orvane::Pretend::PtdObject>()->Tweener();
  // A copy of the list, so it keeps both items even when one leaves the belt.
  const auto items = Scanner()->Items();
  DragNodeBy(items[0]->GetNode(), {200, 200}, 2);
  EXPECT_FALSE(tweener->IsTweenPlaying("idle2"));
  EXPECT_FALSE(tweener->IsTweenPlaying("idlecashier"));
  Step(3);
  // Only a few frames after the first release, well inside the 18 that a chain takes.
  DragNodeBy(items[1]->GetNode(), {200, 200}, 2);  // while the chains run
  // Three 0.1 s steps: a chain restarted by the second release would still be running here.
  Step(16);
  // At least 3 + 16 = 19 frames have passed since the first release, more than the 18 of its
  // chain, but only 16 since the second. Idling again therefore means that the second release
  // started no chain of its own.
  EXPECT_TRUE(tweener->IsTweenPlaying("idle2"));
  EXPECT_TRUE(tweener->IsTweenPlaying("idlecashier"));

  StepSeconds(2.5f);
  EXPECT_TRUE(Scanner()->Items().empty()) << "both items still rode the belt and left";
  EXPECT_EQ(Heard("scan_groceries"), 2);
  // 250 + 229 = 479.
  EXPECT_EQ(ScannerText(), "$4.79");
}

TEST_F(ScannerModeTest, WithoutATripTheScannerDrawsFiveRandomGroceries) {
  Open("Scanner", {}, true);
  EXPECT_EQ(Scanner()->Items().size(), 5u);
  // The total equals the whole aisle, so the five drawn groceries are all different.
  EXPECT_EQ(Scanner()->Total(), 5 + 250 + 1234 + 229 + 139);
}

TEST_F(ScannerModeTest, AnEmptyMapCartLeavesTheScannerIdle) {
  // Open is not used here, because it selects the single aisle and the test needs a map trip.
  ASSERT_TRUE(game->Boot("Lobby")) << game->LogText();
  QGRSystem* system = QGRSystem::Find();
  ASSERT_NE(system, nullptr);
  Quillberry::Supermarket::IncrementalMapData map("Map");
  map.AisleIds = {"pantry"};
  system->SetSelectedIncrementalMap(map);
  // Shows that the aisle can be found, so the empty scanner below comes from the empty cart.
  // Unlike the test above, no random groceries are drawn.
  ASSERT_NE(system->GetAisleData("pantry"), nullptr);
  game->LoadScene("Scanner");
  Step();
  StepSeconds(3.0f);
  EXPECT_TRUE(Scanner()->Items().empty());
  EXPECT_FALSE(Active("Canvas/Main/Checkout/PaymentChoice"));
  EXPECT_EQ(ScannerText(), "$0");
}

}  // namespace
}  // namespace checkout_test
