// The card machine through the real pointer path: the card into the slot, the keypad rules, submitting
// and the move on to the bag scene.
#include <gtest/gtest.h>

#include "tests/supermarket/modes/scanner_checkout_fixture.h"

namespace checkout_test {
namespace {

// Adds a priced aisle and a bag scene to the shared checkout fixture. The bag scene has to exist
// before a payment succeeds, since an accepted total loads it.
class PaymentCCTest : public CheckoutTest {
 protected:
  void SetUp() override {
    CheckoutTest::SetUp();
    // Prices are in cents: pan_jam and pan_cake make 250 + 984 = 1234, which the machine shows as
    // $0012.34.
    WriteAisle({{"pan_jam", 250}, {"pan_cake", 984}, {"pan_rice", 229}, {"pan_soup", 139}, {"pan_tea", 99}});
    AddBagScene();
  }
  // A refused amount shows only in the colour of the display text, since the digits stay as they
  // are.
  platform::Color DisplayColour() const {
    return game->Get<platform::TextLabel>(std::string(kMachine) + "/Display")->GetColor();
  }
  static constexpr platform::Color kBlack{0, 0, 0, 1};
  static constexpr platform::Color kRed{1, 0, 0, 1};
};

// Follows the card through its three states: lying outside, being inserted and inserted. Keys
// count only in the last one.
TEST_F(PaymentCCTest, TheCardGoesInOnlyOverTheMachineAndKeysWaitForIt) {
  AddScannerScene();
  Open("Scanner", {"pan_jam", "pan_cake"});
  ScanAll();
  Tap("Canvas/Main/Checkout/PaymentChoice/BtnCard");
  EXPECT_TRUE(Active("Canvas/Main/Checkout/CardPayment"));
  EXPECT_EQ(Payment()->Total(), "1234");
  EXPECT_EQ(MachineText(), "$0000.00");
  EXPECT_EQ(Heard("cashier_swipecard"), 1);
  EXPECT_FALSE(Playing("cashier_cash_card"));

  Node* card = game->Find("Canvas/Main/Checkout/CardPayment/Card");
  const Vec2 home = card->AnchoredPosition();
  Type("12");
  EXPECT_EQ(Payment()->Entry(), "") << "keys do nothing before the card is in";

  DragNodeBy(card, {0, 300});  // beside the machine
  EXPECT_EQ(card->LocalScale(), (Vec2{1, 1})) << "the hint stops at the drag";
  StepSeconds(0.3f);
  EXPECT_EQ(card->AnchoredPosition(), home) << "glides back";
  EXPECT_EQ(card->Parent()->Name(), "CardPayment");

  DragNodeTo(card, platform::InputDriver::PointOf(*game->Find(kMachine)));
  // Typed straight after the drop, with no time stepped in between, so the key arrives during the
  // insertion and is dropped, not kept for later.
  Type("1");
  EXPECT_EQ(Payment()->Entry(), "") << "still inserting";
  StepSeconds(1.0f);
  EXPECT_EQ(card->Parent()->Name(), "CardPlace");
  EXPECT_EQ(Heard("swipe"), 1);
  EXPECT_EQ(Heard("cashier_entertotal"), 1);
  EXPECT_TRUE(Payment()->IsAbleToPress());

  // The wait is the same 0.3 s that brought the card home above, so a card that could still be
  // dragged would have had time to move.
  DragNodeBy(card, {-600, 0});
  StepSeconds(0.3f);
  EXPECT_EQ(card->Parent()->Name(), "CardPlace") << "an inserted card stays";
}

TEST_F(PaymentCCTest, TheExactTotalThanksAndOpensTheBagScene) {
  OpenCardMachine({"pan_jam", "pan_cake"});
  Type("01234");
  EXPECT_EQ(MachineText(), "$0012.34") << "the leading 0 is ignored";
  // Five keys are typed but four are heard: the ignored leading 0 makes no sound either.
  EXPECT_EQ(Heard("button"), 4);
  Tap(std::string(kMachine) + "/BtnSubmit");
  EXPECT_EQ(MachineText(), "THANKS");
  EXPECT_EQ(Heard("great_job"), 1);
  EXPECT_EQ(Heard("submit_button"), 1);
  Type("5");
  EXPECT_EQ(Payment()->Entry(), "1234") << "the keypad is dead while thanking";
  // The two waits bracket the scene change: still in Scanner after 0.9 s, in bag after 1.1 s.
  StepSeconds(0.9f);
  EXPECT_EQ(game->Rt().Scenes().ActiveSceneName(), "Scanner");
  StepSeconds(0.2f);
  EXPECT_EQ(game->Rt().Scenes().ActiveSceneName(), "bag");
}

TEST_F(PaymentCCTest, KeypadRules) {
  OpenCardMachine({"pan_jam", "pan_cake"});
  // The digits 1, 0, 5, 0, 2, 3 fill the six places and the 9 is dropped. The last two places are
  // cents, so 105023 reads $1050.23; undo then leaves 10502, padded to $0105.02.
  Type("1050239");
  EXPECT_EQ(Payment()->Entry(), "105023") << "a 0 after a digit counts; a seventh digit does not";
  EXPECT_EQ(MachineText(), "$1050.23");

  Tap(std::string(kMachine) + "/BtnSubmit");
  EXPECT_EQ(DisplayColour(), kRed);
  EXPECT_EQ(MachineText(), "$1050.23") << "a wrong amount keeps the digits";
  EXPECT_EQ(Heard("submit_button_wrong"), 1);

  Tap(std::string(kMachine) + "/BtnUndo");
  EXPECT_EQ(MachineText(), "$0105.02");
  EXPECT_EQ(DisplayColour(), kBlack) << "redrawing clears the red";
  // Submits a wrong amount once more to turn the display red again, so that the clear key can be
  // checked against it.
  Tap(std::string(kMachine) + "/BtnSubmit");
  Tap(std::string(kMachine) + "/BtnClear");
  EXPECT_EQ(MachineText(), "$0000.00");
  EXPECT_EQ(DisplayColour(), kRed) << "clear alone leaves it red";
  // One from undo and one from clear, which share the sound.
  EXPECT_EQ(Heard("undo_button"), 2);

  Tap(std::string(kMachine) + "/BtnSubmit");
  EXPECT_EQ(Heard("submit_button_wrong"), 3) << "an empty entry is wrong";
  Tap(std::string(kMachine) + "/BtnUndo");
  EXPECT_EQ(Heard("undo_button"), 2) << "nothing to undo";
  // Longer than the 1.1 s in which an accepted payment changes the scene, so a refused one has had
  // time to show that it loads nothing.
  StepSeconds(1.5f);
  EXPECT_EQ(game->Rt().Scenes().ActiveSceneName(), "Scanner");
}

TEST_F(PaymentCCTest, ForcedCorrectAcceptsAnySubmitAfterInsertion) {
  AddScannerScene(true);
  Open("Scanner", {"pan_jam"});
  ScanAll();
  Tap("Canvas/Main/Checkout/PaymentChoice/BtnCard");
  Tap(std::string(kMachine) + "/BtnSubmit");
  EXPECT_NE(MachineText(), "THANKS") << "not before the card is in";
  InsertCard();
  // The total is 250, so an entry of 7 would normally be refused.
  Type("7");
  Tap(std::string(kMachine) + "/BtnSubmit");
  EXPECT_EQ(MachineText(), "THANKS");
  StepSeconds(1.2f);
  EXPECT_EQ(game->Rt().Scenes().ActiveSceneName(), "bag");
}

// With no insert tween to wait for, the card must be placed directly; otherwise the keypad would
// never open and the payment could not be finished.
TEST_F(PaymentCCTest, MissingInsertTweensDoNotLockTheKeypad) {
  AddScannerScene(false, false);
  Open("Scanner", {"pan_jam"});
  ScanAll();
  Tap("Canvas/Main/Checkout/PaymentChoice/BtnCard");
  InsertCard();
  EXPECT_NE(game->Find(std::string(kMachine) + "/CardPlace/Card"), nullptr) << "inserted at once";
  EXPECT_TRUE(Payment()->IsAbleToPress());
  EXPECT_EQ(Heard("cashier_entertotal"), 1);
  Type("250");
  Tap(std::string(kMachine) + "/BtnSubmit");
  EXPECT_EQ(MachineText(), "THANKS");
}

class SmallScreenPaymentCCTest : public PaymentCCTest {
 protected:
  // A third of 1920x1080. Set in the constructor because gtest runs it before SetUp.
  SmallScreenPaymentCCTest() {
    screen.width = 640;
    screen.height = 360;
  }
};

TEST_F(SmallScreenPaymentCCTest, ANudgedCardStaysOutUntilItReachesTheMachine) {
  // On a third-size screen the positions shrink with the screen; the card's test must shrink its sizes too.
  AddScannerScene();
  Open("Scanner", {"pan_jam"});
  ScanAll();
  Tap("Canvas/Main/Checkout/PaymentChoice/BtnCard");
  Node* card = game->Find("Canvas/Main/Checkout/CardPayment/Card");
  // Eight pixels here match 24 on a 1920-wide screen. If the card's size were not scaled down as
  // well, its rectangle would be three times too large for the distances and could touch the
  // machine from its resting place.
  DragNodeBy(card, {-8, 0});
  StepSeconds(1.0f);
  EXPECT_EQ(card->Parent()->Name(), "CardPayment") << "a nudge away from the machine inserts nothing";
  DragNodeTo(card, platform::InputDriver::PointOf(*game->Find(kMachine)));
  StepSeconds(1.0f);
  EXPECT_EQ(card->Parent()->Name(), "CardPlace");
}

}  // namespace
}  // namespace checkout_test
