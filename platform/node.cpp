/*
 * Keeps a tree of rectangles in which parents own their children through shared pointers and
 * children point back with raw ones. World values are not cached: each query climbs the parent
 * chain and derives them from anchors, pivot, scale and rotation, so a setter only changes local
 * fields. Changes to the tree or to the active flag first update the node's own state and then
 * call the Lifecycle hooks, which therefore see the finished arrangement. The live flag decides
 * whether those hooks run.
 */
#include "platform/node.h"

#include <cfenv>
#include <cmath>

#include "platform/lifecycle.h"

namespace platform {

// A node and its owner's count in one allocation, which also keeps them in one place for the tree walks.
struct Node::Made final : Node {
  // Node's constructor is private, so make_shared cannot call it; this nested type can, and offers
  // a public constructor instead.
  explicit Made(std::string name) : Node(std::move(name)) {}
};

Node::Ptr Node::Create(std::string name) { return std::make_shared<Made>(std::move(name)); }

Node::~Node() {
  Lifecycle::OnFreed(*this);
  // Children and components may be held elsewhere and outlive this node, so their raw back
  // pointers must be cleared.
  for (auto& c : m_children) c->m_parent = nullptr;
  for (auto& c : m_components) c->m_node = nullptr;
}

std::string Node::Path() const {
  if (!m_parent) return m_name;
  return m_parent->Path() + "/" + m_name;
}

bool Node::ActiveInHierarchy() const {
  for (const Node* n = this; n; n = n->m_parent)
    if (!n->m_activeSelf) return false;
  return true;
}

void Node::SetActive(bool active) {
  if (m_activeSelf == active) return;
  m_activeSelf = active;
  // Under an inactive ancestor only the flag changes, because nothing became active in the
  // hierarchy yet.
  if (active && m_live && ActiveInHierarchy()) Lifecycle::OnActivated(*this);
}

Node* Node::Root() {
  Node* n = this;
  while (n->m_parent) n = n->m_parent;
  return n;
}

const Node* Node::Root() const {
  const Node* n = this;
  while (n->m_parent) n = n->m_parent;
  return n;
}

// An empty path yields this node. Among siblings of the same name the first one wins, and the
// search does not go back to try the others.
Node* Node::Find(std::string_view path) const {
  const Node* cur = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty parts are skipped, so "A//B/" finds the same node as "A/B".
    if (part.empty()) continue;
    const Node* next = nullptr;
    for (const auto& c : cur->m_children)
      if (c->m_name == part) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<Node*>(cur);
}

bool Node::IsAncestorOf(const Node* other) const {
  for (const Node* n = other ? other->m_parent : nullptr; n; n = n->m_parent)
    if (n == this) return true;
  return false;
}

Node::Ptr Node::Detach() {
  // The parent's list may hold the only owner, so erasing the entry without this handle could free
  // the node during the call.
  Ptr self = shared_from_this();
  if (m_parent) {
    auto& sib = m_parent->m_children;
    for (auto it = sib.begin(); it != sib.end(); ++it)
      if (it->get() == this) {
        sib.erase(it);
        break;
      }
    m_parent = nullptr;
  }
  return self;
}

Node* Node::AddChild(Ptr child) {
  // Refusing the node itself and its ancestors keeps the tree free of cycles, which the upward
  // loops need in order to end.
  if (!child || child.get() == this || child->IsAncestorOf(this)) return nullptr;
  if (child->m_parent) child->Detach();
  child->m_parent = this;
  m_children.push_back(child);
  if (m_live && !child->m_live) Lifecycle::MakeLive(*child);
  return child.get();
}

bool Node::SetParent(Node* parent, bool keepWorld) {
  if (parent == m_parent) return true;
  if (parent == this || (parent && IsAncestorOf(parent))) return false;
  if (!parent && !m_live) return false;  // nobody would own it: the node would be freed on return
  // World values depend on the current parent chain, so they must be read before detaching.
  const Vec2 worldPos = WorldPosition();
  const float worldRot = WorldRotationRaw();
  const Vec2 worldScale = WorldScale();
  Ptr self = Detach();
  if (parent) {
    m_parent = parent;
    parent->m_children.push_back(self);
  }
  if (keepWorld) {
    const Vec2 ps = parent ? parent->WorldScale() : Vec2{1, 1};
    // World scale 2 under a parent of scale 4 becomes local 0.5. An axis where the parent's scale
    // is zero keeps its local value instead of dividing by zero. Size is not preserved: with
    // stretched anchors it follows the new parent.
    m_scale = {ps.x != 0 ? worldScale.x / ps.x : m_scale.x, ps.y != 0 ? worldScale.y / ps.y : m_scale.y};
    SetWorldRotation(worldRot);
    SetWorldPosition(worldPos);
  }
  if (parent && parent->m_live && !m_live) Lifecycle::MakeLive(*this);
  if (!parent && m_live) Lifecycle::OnOrphaned(*this);
  return true;
}

int Node::SiblingIndex() const {
  if (!m_parent) return 0;
  const auto& sib = m_parent->m_children;
  for (size_t i = 0; i < sib.size(); ++i)
    if (sib[i].get() == this) return static_cast<int>(i);
  return 0;
}

void Node::SetSiblingIndex(int index) {
  if (!m_parent) return;
  auto& sib = m_parent->m_children;
  const int cur = SiblingIndex();
  Ptr self = sib[static_cast<size_t>(cur)];
  sib.erase(sib.begin() + cur);
  // The index counts the list without this node and so is its final position: moving A to 2 in A B
  // C D gives B C A D. Out-of-range values land at the nearest end, which SetAsLastSibling uses.
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, self);
}

void Node::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Node::SetAsFirstSibling() { SetSiblingIndex(0); }

Vec2 Node::ParentSize() const { return m_parent ? m_parent->Size() : Vec2{}; }

Vec2 Node::Size() const { return m_parent ? SizeWithin(m_parent->Size()) : m_sizeDelta; }

Vec2 Node::SizeWithin(Vec2 ps) const {
  if (!m_parent) return m_sizeDelta;
  Vec2 s = m_sizeDelta;
  // With a parent 800 wide, anchors at 0.25 and 0.75 and a delta of -20, the width is 400 - 20 =
  // 380.
  if (m_anchorMin.x != m_anchorMax.x) s.x += ps.x * (m_anchorMax.x - m_anchorMin.x);
  if (m_anchorMin.y != m_anchorMax.y) s.y += ps.y * (m_anchorMax.y - m_anchorMin.y);
  return s;
}

void Node::SetSize(Vec2 size) {
  const Vec2 d = size - Size();
  // The growth is split by the pivot, which stays in place: from 100 to 140 wide with pivot 0.25,
  // the lower edge moves by -10 and the upper by +30.
  SetOffsetMin(OffsetMin() - Vec2::Scale(m_pivot, d));
  SetOffsetMax(OffsetMax() + Vec2::Scale(Vec2{1, 1} - m_pivot, d));
}

void Node::SetOffsetMin(Vec2 v) {
  // Both offsets derive from the same two fields, so the opposite corner is read before either is
  // overwritten.
  const Vec2 offsetMax = OffsetMax();
  m_sizeDelta = offsetMax - v;
  m_anchoredPosition = v + Vec2::Scale(m_sizeDelta, m_pivot);
}

void Node::SetOffsetMax(Vec2 v) {
  const Vec2 offsetMin = OffsetMin();
  m_sizeDelta = v - offsetMin;
  m_anchoredPosition = offsetMin + Vec2::Scale(m_sizeDelta, m_pivot);
}

Vec2 Node::LocalPosition() const { return m_parent ? PositionWithin(m_parent->Size()) : m_anchoredPosition; }

Vec2 Node::PositionWithin(Vec2 ps) const {
  if (!m_parent) return m_anchoredPosition;
  const Vec2 parentMin = -Vec2::Scale(m_parent->m_pivot, ps);
  // Stretched anchors are reduced to one reference point, at the pivot's fraction between them.
  // For a parent 800 wide with pivot 0.5, anchors at 0 and an anchored x of 30 give -400 + 0 + 30
  // = -370.
  const Vec2 anchorRef = Vec2::Scale(m_anchorMin + Vec2::Scale(m_anchorMax - m_anchorMin, m_pivot), ps);
  return parentMin + anchorRef + m_anchoredPosition;
}

Affine2 Node::LocalTransform() const { return Affine2::TRS(LocalPosition(), m_rotation, m_scale); }

Affine2 Node::LocalTransformWithin(Vec2 parentSize) const {
  return Affine2::TRS(PositionWithin(parentSize), m_rotation, m_scale);
}

Affine2 Node::WorldTransform() const {
  Affine2 t = LocalTransform();
  // The ancestor goes on the left, so a point passes through the child's transform first.
  for (const Node* p = m_parent; p; p = p->m_parent) t = p->LocalTransform() * t;
  return t;
}

Vec2 Node::WorldPosition() const { return WorldTransform().Apply({0, 0}); }

void Node::SetWorldPosition(Vec2 world) {
  if (!m_parent) {
    m_anchoredPosition = world;
    return;
  }
  const Vec2 local = m_parent->WorldTransform().Inverse().Apply(world);
  // Shifting by the difference leaves the anchor part of the position untouched.
  m_anchoredPosition += local - LocalPosition();
}

static float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // A tiny negative angle plus 360 can round to exactly 360 in float, which would break the [0,
  // 360) range.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

float Node::WorldRotationRaw() const {
  float sum = 0.0f;
  for (const Node* n = this; n; n = n->m_parent) sum += n->m_rotation;
  return Wrap360(sum);
}

int Node::WorldRotation() const {
  const float raw = WorldRotationRaw();
  // nearbyint rounds halves to the even neighbour in the default rounding mode.
  const int deg = static_cast<int>(std::nearbyint(static_cast<double>(raw)));
  // Rounding can reach 360, as for 359.6, and the remainder turns that into 0.
  return ((deg % 360) + 360) % 360;
}

void Node::SetWorldRotation(float degrees) {
  const float parentRot = m_parent ? m_parent->WorldRotationRaw() : 0.0f;
  m_rotation = Wrap360(degrees - parentRot);
}

// Multiplies the local scales axis by axis and ignores rotation, so uneven scales under a rotated
// node can differ from the factors in WorldTransform().
Vec2 Node::WorldScale() const {
  Vec2 s{1, 1};
  for (const Node* n = this; n; n = n->m_parent) s = Vec2::Scale(s, n->m_scale);
  return s;
}

Vec2 Node::WorldCenter() const {
  const Vec2 size = Size();
  return WorldTransform().Apply(RectMin() + size * 0.5f);
}

Vec2 Node::ScreenToLocal(Vec2 screen) const { return WorldTransform().Inverse().Apply(screen); }

bool Node::ContainsScreenPoint(Vec2 screen) const {
  const Affine2 t = WorldTransform();
  // Inverse() returns the identity for a collapsed transform, so without this test raw screen
  // pixels would be compared with the local rectangle.
  if (std::fabs(t.Determinant()) < 1e-12f) return false;
  const Vec2 p = t.Inverse().Apply(screen);
  const Vec2 min = RectMin();
  const Vec2 size = Size();
  return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
}

Component* Node::AddComponent(std::shared_ptr<Component> component) {
  if (!component) return nullptr;
  component->m_node = this;
  m_components.push_back(component);
  // The component is already linked and listed here, so lookups made during its creation find it.
  if (m_live && ActiveInHierarchy()) Lifecycle::OnComponentAdded(*this, *component);
  return component.get();
}

void Node::Walk(const std::function<bool(const Node&)>& visit) const {
  if (!visit(*this)) return;
  for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->Walk(visit);
}

void Node::WalkMutable(const std::function<bool(Node&)>& visit) {
  if (!visit(*this)) return;
  // The size is read again at each step, so children appended by the callback are visited too;
  // removing an earlier sibling shifts the list and makes the walk skip one.
  for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->WalkMutable(visit);
}

bool Node::IsDestroyedInHierarchy() const {
  for (const Node* n = this; n; n = n->m_parent)
    if (n->m_destroyPending) return true;
  return false;
}

}  // namespace platform
