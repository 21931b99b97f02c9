/*
 * Steps a hand pointer frame by frame and checks where its node stands and how large it is. The
 * fixture builds one node, adds the component in code and initialises it, after which nothing
 * moves until a test shows the hand and starts a glide or a pulse through chained calls. Hiding
 * the hand clears both motions.
 */
#include "supermarket/behaviours/hand_pointer.h"

#include <gtest/gtest.h>

#include "platform/node.h"
#include "tests/support/test_runtime.h"

namespace {

using game_test::kFrame;
using platform::Vec2;
using Quillberry::Supermarket::QGRHandPointer;

class HandPointerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto roots = m_rt.AddRoots(R"({"roots": [{"name": "Hand", "size": [80, 80]}]})");
    ASSERT_EQ(roots.size(), 1u);
    m_node = roots[0];
    m_hand = m_node->AddComponent<QGRHandPointer>();
    m_hand->InitHandPointer();
  }
  // Adding 0.5 rounds to the nearest whole frame; a bare cast would lose a frame when the division
  // lands just below an integer.
  void Step(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) m_hand->UpdateHandPointer(kFrame);
  }

  game_test::TestRuntime m_rt;
  platform::Node* m_node = nullptr;
  QGRHandPointer* m_hand = nullptr;
};

TEST_F(HandPointerTest, StartsHiddenAndStill) {
  EXPECT_FALSE(m_node->ActiveSelf());
  const Vec2 before = m_node->WorldPosition();
  Step(1.0f);
  EXPECT_EQ(m_node->WorldPosition().x, before.x);
  EXPECT_EQ(m_node->WorldPosition().y, before.y);
}

TEST_F(HandPointerTest, GlidesRestsJumpsBackAndRepeats) {
  m_hand->Show(true).Move({100, 100}, {300, 100}, 1.0f);
  Step(0.5f);
  EXPECT_NEAR(m_node->WorldPosition().x, 200.0f, 4.0f);
  Step(0.5f);
  EXPECT_NEAR(m_node->WorldPosition().x, 300.0f, 0.01f);
  Step(0.9f);  // resting on the target
  EXPECT_NEAR(m_node->WorldPosition().x, 300.0f, 0.01f);
  Step(0.2f);  // rest over: back at the start, gliding again
  // The 2.1 s so far hold a 1 s glide and a rest that ended within the last 0.2 s, so the new
  // glide has covered less than 20 of its 200 units.
  EXPECT_LT(m_node->WorldPosition().x, 120.0f);
  Step(0.5f);  // a few frames of slack for the frame the rest ends on
  EXPECT_NEAR(m_node->WorldPosition().x, 200.0f, 20.0f);
  EXPECT_NEAR(m_node->WorldPosition().y, 100.0f, 0.01f);
}

TEST_F(HandPointerTest, HidingMidGlideStopsWhereItIsAndForgetsEverything) {
  m_hand->Show(true).Move({0, 0}, {600, 0}, 1.0f).Pulse();
  Step(0.5f);
  const float stoppedX = m_node->WorldPosition().x;
  const Vec2 stoppedScale = m_node->LocalScale();
  m_hand->Show(false);
  EXPECT_FALSE(m_node->ActiveSelf());
  EXPECT_FALSE(m_hand->IsGliding());
  EXPECT_FALSE(m_hand->IsPulsing());

  // Showing the hand again must not resume the old motions, so position and scale are compared
  // exactly with those from before hiding.
  m_hand->Show(true);
  Step(2.0f);
  EXPECT_TRUE(m_node->ActiveSelf());
  EXPECT_EQ(m_node->WorldPosition().x, stoppedX) << "a shown hand stays still until moved again";
  EXPECT_EQ(m_node->LocalScale().x, stoppedScale.x);
}

TEST_F(HandPointerTest, PulseWithoutMoveScalesInPlace) {
  m_node->SetWorldPosition({50, 60});
  m_hand->Show(true).Pulse();
  Step(0.5f);
  // The pulse takes 0.5 s out to 1.05 and 0.5 s back, so 0.25 s into the next round it stands
  // halfway, at 1.025.
  EXPECT_NEAR(m_node->LocalScale().x, 1.05f, 0.002f);
  EXPECT_NEAR(m_node->LocalScale().y, 1.05f, 0.002f);
  Step(0.5f);  // yoyo back, give or take the frame of the turn
  EXPECT_NEAR(m_node->LocalScale().x, 1.0f, 0.004f);
  Step(0.25f);  // and out again, endlessly
  EXPECT_NEAR(m_node->LocalScale().x, 1.025f, 0.008f);
  EXPECT_NEAR(m_node->WorldPosition().x, 50.0f, 0.01f);
  EXPECT_NEAR(m_node->WorldPosition().y, 60.0f, 0.01f);
}

}  // namespace
