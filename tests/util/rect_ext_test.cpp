/*
 * Tests rectangle overlap and the node helpers that convert positions and sizes between a node,
 * its parents and the root. Most cases use one small tree whose numbers can be followed by hand,
 * while the setters work on single nodes. Positions are centre-based, with rectangles stretching
 * half their size to each side. Several tests change a node step by step, so an expectation may
 * rest on the calls above it.
 */
#include <gtest/gtest.h>

#include "platform/components/groups.h"
#include "platform/node.h"
#include "util/rect_ext.h"

using Orvane::RectExt;
using Orvane::RectNodeExtensions;
using platform::Node;
using platform::Rect;
using platform::Vec2;

namespace {

// Allows a small rounding error and names the axis that failed.
void ExpectVec(Vec2 expected, Vec2 got) {
  EXPECT_NEAR(expected.x, got.x, 1e-3f) << "x: expected " << expected.x << ", got " << got.x;
  EXPECT_NEAR(expected.y, got.y, 1e-3f) << "y: expected " << expected.y << ", got " << got.y;
}

// A root canvas for a 1920x1080 screen at scale 2, with a panel and an item inside it.
struct Tree {
  // Holds the tree. panel and item are plain pointers into it.
  Node::Ptr root = Node::Create("Canvas");
  Node* panel;
  Node* item;
  // Seen from the root, the item lies at (100 + 10, 50 - 20) = (110, 30). The expectations in the
  // tests build on this.
  Tree() {
    root->SetAnchoredPosition({960, 540});
    root->SetLocalScale({2, 2});
    root->SetSizeDelta({960, 540});
    panel = root->AddChild(Node::Create("Panel"));
    panel->SetAnchoredPosition({100, 50});
    panel->SetSizeDelta({400, 300});
    item = panel->AddChild(Node::Create("Item"));
    item->SetAnchoredPosition({10, -20});
    item->SetSizeDelta({60, 40});
  }
};

}  // namespace

TEST(RectExt, IntersectsCountsTouchingEdges) {
  // x and y are centres: two squares of size 10 at x = 0 and x = 10 meet at x = 5 and count as
  // intersecting, while 10.01 leaves a gap.
  struct Case {
    Rect a, b;
    bool expected;
  };
  const Case cases[] = {
      {{0, 0, 10, 10}, {10, 0, 10, 10}, true},    // edges touch
      {{0, 0, 10, 10}, {10.01f, 0, 10, 10}, false},
      {{0, 0, 10, 10}, {0, -10, 10, 10}, true},
      {{0, 0, 10, 10}, {3, 3, 2, 2}, true},       // inside
      {{0, 0, 0, 0}, {0, 0, 0, 0}, true},
      {{-5, 0, 4, 4}, {5, 0, 4, 4}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, RectExt::Intersects(c.a, c.b)) << "(" << c.a.x << "," << c.a.y << ") vs (" << c.b.x << "," << c.b.y << ")";
}

TEST(RectNodeExtensions, RectsAgainstRootAndOther) {
  Tree t;
  const Rect r = RectNodeExtensions::RectAgainstRoot(*t.item);
  EXPECT_EQ((Rect{110, 30, 60, 40}), r) << "root's own position is not added";
  // Against its direct parent the item has its own anchored position. Against the root the panel's
  // (100, 50) is added.
  EXPECT_EQ((Rect{10, -20, 60, 40}), RectNodeExtensions::RectAgainstOther(*t.item, *t.panel));
  EXPECT_EQ((Rect{110, 30, 60, 40}), RectNodeExtensions::RectAgainstOther(*t.item, *t.item->Root()));
  ExpectVec({100, 50}, RectNodeExtensions::OffsetToRoot(*t.item));
  EXPECT_EQ((Rect{0, 0, 960, 540}), RectNodeExtensions::RectAgainstRoot(*t.root));
  EXPECT_EQ((Rect{110, 30, 60, 40}), RectNodeExtensions::RectWithOffset(*t.item, *t.panel));
  // Measured against itself the offset cancels out, leaving the item's own rectangle.
  EXPECT_EQ((Rect{10, -20, 60, 40}), RectNodeExtensions::RectWithOffset(*t.item, *t.item));
}

// In the last check the root is 540 high, so its bottom is at -270. Half the item's height, 20,
// brings the centre to -250, and the extra offset of 5 is added.
TEST(RectNodeExtensions, RootPointsAndScaledPositions) {
  Tree t;
  ExpectVec({480, 270}, RectNodeExtensions::CenterRootPoint(*t.item));
  // Screen distances are divided by the root scale of 2.
  ExpectVec({50, -25}, RectNodeExtensions::GetScaledPos(*t.item, {100, -50}));
  RectNodeExtensions::SetScaledPos(*t.item, {100, -50});
  // SetScaledPos moves the node relative to where it is: (10, -20) + (50, -25) = (60, -45).
  ExpectVec({60, -45}, t.item->AnchoredPosition());
  // With m = (0, -1) the node's bottom edge sits on the screen's bottom.
  ExpectVec({0, -250 + 5}, RectNodeExtensions::AnchoredPosFromRoot(*t.item, {0, -1}, {0, 5}));
}

TEST(RectNodeExtensions, ZeroRootScaleMovesNothing) {
  Tree t;
  // A zero scale would otherwise lead to a division by zero in the conversions.
  t.root->SetLocalScale({0, 0});
  const Vec2 before = t.item->AnchoredPosition();
  RectNodeExtensions::SetScaledPos(*t.item, {100, 100});
  ExpectVec(before, t.item->AnchoredPosition());
  const Vec2 c = RectNodeExtensions::CenterRootPoint(*t.item);
  EXPECT_FALSE(std::isnan(c.x) || std::isnan(c.y) || std::isinf(c.x) || std::isinf(c.y));
}

TEST(RectNodeExtensions, OutOfScreen) {
  Tree t;
  // Half height 270; a 40-high item is out once |y + offset| + 40 > 290.
  t.item->SetAnchoredPosition({0, 250});
  // 250 + 40 is exactly 290, which still counts as inside. Half a unit more is out.
  EXPECT_FALSE(RectNodeExtensions::IsOutOfHeight(*t.item, {0, 0}));
  EXPECT_TRUE(RectNodeExtensions::IsOutOfHeight(*t.item, {0, 0.5f}));
  // The absolute value covers the lower side too: |250 - 541| + 40 = 331.
  EXPECT_TRUE(RectNodeExtensions::IsOutOfHeight(*t.item, {0, -541}));
  // Half width 480, panel offset 100: out once |100 + x| + 60 > 510.
  t.item->SetAnchoredPosition({350, 0});
  // |100 + 350| + 60 = 510 is the limit itself, so one more unit to the right tips it over.
  EXPECT_FALSE(RectNodeExtensions::IsOutOfWidth(*t.item));
  t.item->SetAnchoredPosition({351, 0});
  EXPECT_TRUE(RectNodeExtensions::IsOutOfWidth(*t.item));
}

TEST(RectNodeExtensions, SizesAroundPivot) {
  auto node = Node::Create("n");
  node->SetPivot({0, 0});
  node->SetSizeDelta({300, 150});
  // The longer side is brought to 100 and the other follows in proportion: 300x150 becomes 100x50.
  RectNodeExtensions::SetMaxSize(*node, 100);
  ExpectVec({100, 50}, node->Size());
  // A pivot at the lower left keeps that corner in place.
  ExpectVec({0, 0}, node->AnchoredPosition());

  auto small = Node::Create("s");
  small->SetSizeDelta({80, 60});
  // A node already within the limit is not enlarged.
  RectNodeExtensions::SetMaxSize(*small, 100);
  ExpectVec({80, 60}, small->Size());

  // Dividing by zero leaves the size as it was.
  RectNodeExtensions::DivideSize(*small, 0);
  ExpectVec({80, 60}, small->Size());
  RectNodeExtensions::DivideSize(*small, 2);
  ExpectVec({40, 30}, small->Size());
  RectNodeExtensions::MultiplySize(*small, 3);
  // Tripling gives 120x90, then the width alone is replaced.
  RectNodeExtensions::SetWidth(*small, 10);
  ExpectVec({10, 90}, small->Size());
  RectNodeExtensions::SetSize(*small, Rect{5, 6, 7, 8}, false);
  EXPECT_EQ((Rect{5, 6, 7, 8}), RectNodeExtensions::Rect(*small));
  // With true the position is kept and just the size is taken, so (5, 6) survives from the call
  // before.
  RectNodeExtensions::SetSize(*small, Rect{50, 60, 70, 80}, true);
  EXPECT_EQ((Rect{5, 6, 70, 80}), RectNodeExtensions::Rect(*small));

  small->SetSizeDelta({10.126f, 3.333f});
  // The flag asks for rounding to two decimals.
  ExpectVec({10.13f, 3.33f}, RectNodeExtensions::Size(*small, true));
}

TEST(RectNodeExtensions, PositionAndScaleSetters) {
  auto n = Node::Create("n");
  const float one[] = {7};
  const float two[] = {1, 2};
  RectNodeExtensions::SetPos(*n, two);
  // A one-element array sets x and leaves y at 2 from the previous call.
  RectNodeExtensions::SetPos(*n, one);
  ExpectVec({7, 2}, RectNodeExtensions::Pos(*n));
  RectNodeExtensions::AddPosY(*n, 3);
  RectNodeExtensions::SetX(*n, -1);
  ExpectVec({-1, 5}, RectNodeExtensions::Pos(*n));
  RectNodeExtensions::Clamp(*n, {0, 0}, {10, 4});
  // x rises from -1 to 0 and y falls from 5 to 4.
  ExpectVec({0, 4}, RectNodeExtensions::Pos(*n));
  RectNodeExtensions::SetScale(*n, two);
  ExpectVec({1, 2}, RectNodeExtensions::Scale(*n));
  RectNodeExtensions::SetDefaultScale(*n);
  ExpectVec({1, 1}, RectNodeExtensions::Scale(*n));
  RectNodeExtensions::SetRotation(*n, 12.5f);
  EXPECT_EQ(12.0f, RectNodeExtensions::Rotation(*n)) << "halves round to even";
  ExpectVec({-1, 1}, RectNodeExtensions::PivotAgainstOther(*n, *Node::Create("o")));
}

TEST(RectNodeExtensions, ScreenScalerOnRootOrBelow) {
  Tree t;
  EXPECT_EQ(nullptr, RectNodeExtensions::GetRootScreenScaler(*t.item, true));
  auto* scaler = t.panel->AddComponent<platform::ScreenScaler>();
  // The scaler sits on the panel. With false the search does not go below the root, so nothing is
  // found; with true it does.
  EXPECT_EQ(nullptr, RectNodeExtensions::GetRootScreenScaler(*t.item, false));
  EXPECT_EQ(scaler, RectNodeExtensions::GetRootScreenScaler(*t.item, true));
  EXPECT_EQ(t.panel, RectNodeExtensions::GetRootScreenScalerNode(*t.item, true));
  auto* rootScaler = t.root->AddComponent<platform::ScreenScaler>();
  // Once the root has a scaler of its own, the plain search finds it.
  EXPECT_EQ(rootScaler, RectNodeExtensions::GetRootScreenScaler(*t.item, false));
}

TEST(RectNodeExtensions, ScreenToAnchoredPos) {
  auto canvas = Node::Create("Canvas");
  canvas->SetSizeDelta({960, 540});
  ExpectVec({0, 0}, RectNodeExtensions::ScreenToAnchoredPos(*canvas, {960, 540}, {1920, 1080}));
  // The screen point is scaled to the canvas and then shifted so that the centre is the origin: x
  // = 0 - 480 and y = 540 - 270.
  ExpectVec({-480, 270}, RectNodeExtensions::ScreenToAnchoredPos(*canvas, {0, 1080}, {1920, 1080}));
  // A screen size of zero gives the lower left corner instead of dividing by zero.
  ExpectVec({-480, -270}, RectNodeExtensions::ScreenToAnchoredPos(*canvas, {5, 5}, {0, 0}));
}

TEST(RectNodeExtensions, NodeIntersections) {
  Tree t;
  auto* other = t.panel->AddChild(Node::Create("Other"));
  other->SetAnchoredPosition({70, -20});
  other->SetSizeDelta({60, 40});
  // The item's right edge is 10 + 30 = 40 and the other's left edge is 70 - 30 = 40.
  EXPECT_TRUE(RectNodeExtensions::Intersects(*t.item, *other)) << "touching at x = 40";
  EXPECT_FALSE(RectNodeExtensions::Intersects(*t.item, *other, {-60, -20}));
}

TEST(RectNodeExtensions, RotationFromArraysAndEuler) {
  auto n = Node::Create("n");
  const float angles[] = {45, 10};
  // The first element is used as the angle, and an empty array changes nothing.
  RectNodeExtensions::SetRotation(*n, angles);
  EXPECT_EQ(45.0f, RectNodeExtensions::Rotation(*n));
  RectNodeExtensions::SetRotation(*n, std::span<const float>());
  EXPECT_EQ(45.0f, RectNodeExtensions::Rotation(*n));
  RectNodeExtensions::SetRotation(*n, std::array<float, 3>{30, 60, -90});
  // From three angles the last one, around z, is used, and -90 is reported as 270.
  EXPECT_EQ(270.0f, RectNodeExtensions::Rotation(*n));
}
