/*
 * Tests a row that places units left to right by width and swaps them when one is dragged past
 * another. The row works on raw pointers to units owned by the test. Starting an arrangement
 * updates order and indices at once and marks the displaced unit; later updates slide it to its
 * slot, and ending the arrangement sends the dragged unit to its own.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/node.h"
#include "util/arrangeable.h"

using Orvane::Generic::CArrangeable;
using Orvane::Generic::IArrangeable;
using platform::Node;
using platform::Vec2;

namespace {

struct Unit : IArrangeable {
  Unit(int index, float x, float width) : node(Node::Create("u" + std::to_string(index))), index(index) {
    node->SetAnchoredPosition({x, 5});
    node->SetSizeDelta({width, 10});
  }
  int ArrangeIndex() const override { return index; }
  void SetArrangeIndex(int i) override { index = i; }
  bool IsArranging() const override { return arranging; }
  void SetIsArranging(bool a) override { arranging = a; }
  Node* ArrangeNode() const override { return node.get(); }
  float DeltaArrange() const override { return delta; }
  void SetDeltaArrange(float d) override { delta = d; }

  Node::Ptr node;
  int index;
  bool arranging = false;
  float delta = 0.0f;
};

}  // namespace

TEST(CArrangeable, SlotsFollowWidthsFromTheLeftEdge) {
  Unit a(0, 10, 20), b(1, 40, 40), c(2, 90, 60);
  CArrangeable row({&a, &b, &c});
  // Positions are unit centres: a at 10 with width 20 puts the left edge at 0. Slot centres follow
  // as 0 + 10, 20 + 20 and 60 + 30, with the right edge at 120.
  EXPECT_EQ(Vec2(0, 5), row.AnchorPos());
  EXPECT_EQ(Vec2(10, 5), row.GetToPos(0));
  EXPECT_EQ(Vec2(40, 5), row.GetToPos(1));
  EXPECT_EQ(Vec2(90, 5), row.GetToPos(2));
  EXPECT_EQ(Vec2(120, 5), row.GetToPos(7)) << "past the end: the row's right edge";
  CArrangeable empty(std::vector<IArrangeable*>{});
  EXPECT_EQ(Vec2(0, 0), empty.GetToPos(0));
}

TEST(CArrangeable, DraggedPastNeighbourSwapsAndSlides) {
  Unit a(0, 10, 20), b(1, 30, 20), c(2, 50, 20);
  CArrangeable row({&a, &b, &c});
  a.node->SetAnchoredPosition({35, 5});  // dragged right of b
  row.OnArrangeStart(a);
  EXPECT_EQ(1, a.index);
  EXPECT_EQ(0, b.index);
  EXPECT_TRUE(b.arranging);
  EXPECT_FALSE(c.arranging);
  EXPECT_EQ((std::vector<IArrangeable*>{&b, &a, &c}), row.Units());

  // b slides toward slot 0 and stops within half a second.
  row.UpdateArrangeable(0.1f);
  EXPECT_LT(b.node->AnchoredPosition().x, 30.0f);
  EXPECT_GT(b.node->AnchoredPosition().x, 10.0f);
  for (int i = 0; i < 30 && b.arranging; ++i) row.UpdateArrangeable(1.0f / 60.0f);
  EXPECT_FALSE(b.arranging);
  EXPECT_EQ(0.0f, b.delta);

  row.OnArrangeEnd(a);
  EXPECT_TRUE(a.arranging);
  for (int i = 0; i < 60; ++i) row.UpdateArrangeable(1.0f / 60.0f);
  // Slot 1 begins at 20 and is 20 wide, so its centre is 30.
  EXPECT_NEAR(30.0f, a.node->AnchoredPosition().x, 1.5f);
}

TEST(CArrangeable, NoSwapWhileOrderHolds) {
  Unit a(0, 10, 20), b(1, 30, 20);
  CArrangeable row({&a, &b});
  // The units overlap here (15 to 35 against 20 to 40), but the dragged centre at 25 has not
  // passed the neighbour's at 30.
  a.node->SetAnchoredPosition({25, 5});
  row.OnArrangeStart(a);
  EXPECT_EQ(0, a.index);
  EXPECT_FALSE(b.arranging);
}
