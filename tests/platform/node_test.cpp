/*
 * Checks node geometry, hierarchy, component lookup and handles on bare trees, with no runtime
 * behind them. Positions and sizes are worked out from anchors, pivot, scale and rotation up the
 * parent chain, so the tests change one node and read the result on it or on its descendants.
 * Nodes are shared pointers: a parent keeps its children alive, and a handle empties when the last
 * owner goes.
 */
#include <gtest/gtest.h>

#include "platform/components/image.h"
#include "platform/node.h"

using platform::Node;
using platform::Vec2;

namespace {

void ExpectVec(Vec2 expected, Vec2 got, float tol = 1e-3f) {
  EXPECT_NEAR(expected.x, got.x, tol) << "x: expected " << expected.x << ", got " << got.x;
  EXPECT_NEAR(expected.y, got.y, tol) << "y: expected " << expected.y << ", got " << got.y;
}

// A parent of 400x200 centred at the origin.
Node::Ptr MakeParent() {
  auto p = Node::Create("Parent");
  p->SetSizeDelta({400, 200});
  return p;
}

}  // namespace

TEST(NodeRect, SizeFollowsAnchorsLazily) {
  auto parent = MakeParent();
  auto child = Node::Create("Child");
  parent->AddChild(child);
  // Anchors on opposite corners make the child stretch with its parent, and the size delta is
  // added to the parent's size: 400 - 20 = 380 and 200 - 10 = 190.
  child->SetAnchors({0, 0}, {1, 1});
  child->SetSizeDelta({-20, -10});
  ExpectVec({380, 190}, child->Size());
  // Only the parent is touched, yet the child must read 100 - 20 = 80 and 100 - 10 = 90.
  parent->SetSizeDelta({100, 100});
  ExpectVec({80, 90}, child->Size());
  // Offsets are anchored position -/+ size delta around the pivot.
  ExpectVec({10, 5}, child->OffsetMin());
  ExpectVec({-10, -5}, child->OffsetMax());
}

TEST(NodeRect, LocalPositionUsesAnchorsAndPivot) {
  auto parent = MakeParent();
  auto child = Node::Create("Child");
  parent->AddChild(child);
  // Anchored to the parent's lower-left corner.
  child->SetAnchors({0, 0}, {0, 0});
  // The parent's lower-left corner is at (-200, -100), so the offset gives (-190, -80). The parent
  // sits at the origin, which makes local and world position equal.
  child->SetAnchoredPosition({10, 20});
  ExpectVec({-190, -80}, child->LocalPosition());
  ExpectVec({-190, -80}, child->WorldPosition());
}

TEST(NodeRect, AnchorAndPivotSettersKeepStoredValues) {
  auto n = Node::Create();
  n->SetAnchoredPosition({5, 6});
  n->SetSizeDelta({30, 40});
  // Pivot and anchors change after the position and size were set; the stored numbers must stay as
  // they are and not be adjusted to hold the rectangle in place.
  n->SetPivot({0, 1});
  n->SetAnchors({1, 0}, {1, 0});
  ExpectVec({5, 6}, n->AnchoredPosition());
  ExpectVec({30, 40}, n->SizeDelta());
}

TEST(NodeRect, SetSizeWorksAroundThePivot) {
  auto n = Node::Create();
  n->SetSizeDelta({100, 100});
  n->SetPivot({0, 0});
  n->SetSize({200, 50});
  ExpectVec({200, 50}, n->Size());
  // With the pivot at the lower-left corner, that corner stays where it was.
  ExpectVec({0, 0}, n->OffsetMin());
  ExpectVec({0, 0}, n->AnchoredPosition());
}

TEST(NodeTransform, RootScaleAndRotationCompose) {
  auto root = Node::Create("Root");
  root->SetAnchoredPosition({960, 540});
  root->SetLocalScale({2, 2});
  auto child = Node::Create("Child");
  root->AddChild(child);
  child->SetAnchoredPosition({10, 0});
  child->SetLocalRotation(90);
  auto grand = Node::Create("Grand");
  child->AddChild(grand);
  grand->SetAnchoredPosition({5, 0});
  // The root's scale doubles the child's offset: 960 + 2 * 10 = 980.
  ExpectVec({980, 540}, child->WorldPosition());
  // Rotated by 90 degrees: +x of the child points up on the screen.
  ExpectVec({980, 550}, grand->WorldPosition());
  // The grandchild has no rotation of its own; the 90 degrees come from its parent.
  EXPECT_EQ(90, grand->WorldRotation());
  // The point is the node's own pivot, so its local value is (0, 0) and the sum must be (5, 0).
  // The wider tolerance allows for rounding on the way back through rotation and scale.
  ExpectVec({5, 0}, grand->ScreenToLocal({980, 550}) + Vec2{5, 0}, 1e-2f);
}

TEST(NodeTransform, RotationReadsRoundHalvesToEven) {
  // Halves go to the even neighbour, so 0.5 gives 0 but 1.5 gives 2. The result is then brought
  // into 0 to 359: 359.6 rounds to 360 and reads 0, -90 reads 270, and 720.4 reads 0.
  struct Case { float set; int expected; } cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {359.6f, 0}, {-90, 270}, {720.4f, 0}};
  for (const auto& c : cases) {
    auto n = Node::Create();
    n->SetLocalRotation(c.set);
    EXPECT_EQ(c.expected, n->WorldRotation()) << "set " << c.set;
  }
}

TEST(NodeHierarchy, ReparentKeepingWorldOrLocalValues) {
  auto root = Node::Create("Root");
  root->SetSizeDelta({1000, 1000});
  auto a = Node::Create("A");
  auto b = Node::Create("B");
  root->AddChild(a);
  root->AddChild(b);
  a->SetAnchoredPosition({100, 0});
  b->SetAnchoredPosition({-200, 50});
  b->SetLocalScale({2, 2});
  // Scale and rotation on B make the two ways of reparenting differ; with a plain B, wrong
  // handling of either would go unnoticed.
  b->SetLocalRotation(30);
  auto item = Node::Create("Item");
  a->AddChild(item);
  item->SetAnchoredPosition({10, 10});

  const Vec2 world = item->WorldPosition();
  // Keeping the world values means that the local ones must make up for B: half the scale, and 30
  // degrees turned back.
  ASSERT_TRUE(item->SetParent(b.get(), true));
  EXPECT_EQ(b.get(), item->Parent());
  ExpectVec(world, item->WorldPosition());
  EXPECT_EQ(0, item->WorldRotation());
  ExpectVec({1, 1}, item->WorldScale());

  // Taken while the item is still under B. With false these numbers are kept, so the item may jump
  // on screen when it moves back to A.
  const Vec2 local = item->AnchoredPosition();
  const Vec2 scale = item->LocalScale();
  ASSERT_TRUE(item->SetParent(a.get(), false));
  ExpectVec(local, item->AnchoredPosition());
  ExpectVec(scale, item->LocalScale());
}

TEST(NodeHierarchy, RefusesCycles) {
  auto a = Node::Create("A");
  auto b = Node::Create("B");
  auto c = Node::Create("C");
  a->AddChild(b);
  b->AddChild(c);
  // C is a grandchild of A, so the check has to follow the whole chain of ancestors and not just
  // the direct parent.
  EXPECT_FALSE(a->SetParent(c.get(), true));
  EXPECT_FALSE(a->SetParent(a.get(), false));
  // A refused move must leave the tree as it was.
  EXPECT_EQ(nullptr, a->Parent());
  EXPECT_EQ(a.get(), b->Parent());
}

TEST(NodeHierarchy, NullParentOutsideARunningTreeIsRefusedAndDetachHandsTheNodeOver) {
  auto root = Node::Create("Root");
  Node* child = root->AddChild(Node::Create("Child"));
  platform::Ref<Node> handle = child->Handle();
  EXPECT_FALSE(child->SetParent(nullptr, false)) << "nobody would own it";
  ASSERT_TRUE(handle) << "not freed";
  EXPECT_EQ(root.get(), child->Parent());
  // Detach returns the owning pointer; it has to be stored, since dropping it would free the node
  // and empty the handle.
  Node::Ptr owned = child->Detach();
  EXPECT_EQ(nullptr, owned->Parent());
  EXPECT_TRUE(root->Children().empty());
  EXPECT_TRUE(handle);
}

TEST(NodeHierarchy, SiblingOrderAndPaths) {
  auto root = Node::Create("Root");
  for (const char* n : {"A", "B", "C"}) root->AddChild(Node::Create(n));
  // A, B, C becomes B, C, A: the others close up and keep their order.
  root->Find("A")->SetAsLastSibling();
  EXPECT_EQ("B", root->Child(0)->Name());
  EXPECT_EQ("A", root->Child(2)->Name());
  root->Find("A")->SetAsFirstSibling();
  EXPECT_EQ("A", root->Child(0)->Name());
  root->Find("B")->AddChild(Node::Create("Deep"));
  // Find takes a path relative to the node it is called on, while Path also includes the root's
  // name.
  EXPECT_EQ("Root/B/Deep", root->Find("B/Deep")->Path());
  EXPECT_EQ(nullptr, root->Find("B/Missing"));
}

TEST(NodeHierarchy, ActiveInHierarchyFollowsAncestors) {
  auto a = Node::Create("A");
  auto b = Node::Create("B");
  a->AddChild(b);
  a->SetActive(false);
  // The child's own flag is untouched, so it can become active again along with its parent.
  EXPECT_TRUE(b->ActiveSelf());
  EXPECT_FALSE(b->ActiveInHierarchy());
}

TEST(NodeComponents, LookupsInTreeOrderWithOrWithoutInactive) {
  auto root = Node::Create("Root");
  auto* first = root->AddComponent<platform::TextLabel>();
  auto hidden = Node::Create("Hidden");
  root->AddChild(hidden);
  hidden->SetActive(false);
  auto* inner = hidden->AddComponent<platform::Image>();
  auto shown = Node::Create("Shown");
  root->AddChild(shown);
  auto* last = shown->AddComponent<platform::Image>();

  auto all = root->GetComponentsInChildren<platform::Graphic>(true);
  // A label counts as a Graphic too, so the search by base type finds it beside the two images,
  // parent before children.
  ASSERT_EQ(3u, all.size());
  EXPECT_EQ(first, all[0]);
  EXPECT_EQ(inner, all[1]);
  EXPECT_EQ(last, all[2]);
  auto active = root->GetComponentsInChildren<platform::Image>(false);
  ASSERT_EQ(1u, active.size());
  EXPECT_EQ(last, active[0]);
  // The first match depends on the flag: the image under Hidden comes earlier in the tree, but is
  // passed over when inactive nodes are left out.
  EXPECT_EQ(inner, root->GetComponentInChildren<platform::Image>(true));
  EXPECT_EQ(last, root->GetComponentInChildren<platform::Image>(false));
  // The root has only a label; a plain GetComponent does not look into the children.
  EXPECT_EQ(nullptr, root->GetComponent<platform::Image>());
}

TEST(NodeHandles, TurnEmptyWhenTheNodeGoes) {
  // Declared outside the block so that it outlives the node, whose only owner ends with the block.
  platform::Ref<Node> ref;
  {
    auto n = Node::Create();
    ref = n->Handle();
    EXPECT_TRUE(ref);
  }
  EXPECT_FALSE(ref);
  EXPECT_EQ(nullptr, ref.get());
}
