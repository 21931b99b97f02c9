// A node of the rectangle tree: name, active flag, parent, ordered children (sibling order is drawing
// order), the rectangle model (anchors, pivot, anchored position, size, scale, rotation) and an ordered
// list of components.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace platform {

class Node : public std::enable_shared_from_this<Node> {
 public:
  using Ptr = std::shared_ptr<Node>;

  static Ptr Create(std::string name = "Node");
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  // "Root/Child/Node", for messages.
  std::string Path() const;

  // --- active flags -------------------------------------------------------------------------------
  bool ActiveSelf() const { return m_activeSelf; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  // --- hierarchy ----------------------------------------------------------------------------------
  Node* Parent() const { return m_parent; }
  Node* Root();
  const Node* Root() const;
  const std::vector<Ptr>& Children() const { return m_children; }
  size_t ChildCount() const { return m_children.size(); }
  Node* Child(size_t i) const { return i < m_children.size() ? m_children[i].get() : nullptr; }
  // Direct or nested child by a relative path "A/B/C"; null when absent.
  Node* Find(std::string_view path) const;
  bool IsAncestorOf(const Node* other) const;
  // Re-parents this node. `keepWorld` keeps its world position, rotation and scale; otherwise the local
  // values stay. A parent that is this node or one of its descendants is refused (returns false). A null
  // parent makes a live node a scene root; outside a running tree it is refused, as Detach() hands it over.
  bool SetParent(Node* parent, bool keepWorld);
  // Appends a child that has no parent yet, keeping its local values.
  Node* AddChild(Ptr child);
  // Room for that many children and components, for a loader that knows how many come.
  void Reserve(size_t children, size_t components) {
    m_children.reserve(children);
    m_components.reserve(components);
  }
  // Removes this node from its parent and returns the owning handle.
  Ptr Detach();
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();

  // --- rectangle model ----------------------------------------------------------------------------
  Vec2 AnchorMin() const { return m_anchorMin; }
  Vec2 AnchorMax() const { return m_anchorMax; }
  Vec2 AnchoredPosition() const { return m_anchoredPosition; }
  Vec2 SizeDelta() const { return m_sizeDelta; }
  Vec2 Pivot() const { return m_pivot; }
  Vec2 LocalScale() const { return m_scale; }
  float LocalRotation() const { return m_rotation; }
  // Anchor and pivot setters keep the anchored position and size delta.
  void SetAnchorMin(Vec2 v) { m_anchorMin = v; }
  void SetAnchorMax(Vec2 v) { m_anchorMax = v; }
  void SetAnchors(Vec2 min, Vec2 max) { m_anchorMin = min; m_anchorMax = max; }
  void SetPivot(Vec2 v) { m_pivot = v; }
  void SetAnchoredPosition(Vec2 v) { m_anchoredPosition = v; }
  void SetSizeDelta(Vec2 v) { m_sizeDelta = v; }
  void SetLocalScale(Vec2 v) { m_scale = v; }
  void SetLocalRotation(float degrees) { m_rotation = degrees; }

  // Own width and height: the size delta on axes whose anchors meet, else parent size × anchor span +
  // size delta.
  Vec2 Size() const;
  // Sets the size around the pivot, through the offsets.
  void SetSize(Vec2 size);
  Vec2 OffsetMin() const { return m_anchoredPosition - Vec2::Scale(m_sizeDelta, m_pivot); }
  Vec2 OffsetMax() const { return m_anchoredPosition + Vec2::Scale(m_sizeDelta, Vec2{1, 1} - m_pivot); }
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);
  // Lower-left corner of the own rectangle, relative to the pivot.
  Vec2 RectMin() const { return -Vec2::Scale(m_pivot, Size()); }

  // Position of the pivot in the parent's space (relative to the parent's pivot).
  Vec2 LocalPosition() const;
  Affine2 LocalTransform() const;
  // Size() and LocalTransform() given the parent's Size(), for walks that carry it down the tree.
  Vec2 SizeWithin(Vec2 parentSize) const;
  Affine2 LocalTransformWithin(Vec2 parentSize) const;
  Affine2 WorldTransform() const;
  // The pivot in world space (screen pixels).
  Vec2 WorldPosition() const;
  void SetWorldPosition(Vec2 world);
  // World rotation about the screen axis in degrees, [0, 360), unrounded.
  float WorldRotationRaw() const;
  // World rotation rounded to whole degrees, halves to even.
  int WorldRotation() const;
  void SetWorldRotation(float degrees);
  Vec2 WorldScale() const;
  // Centre of the own rectangle in world space.
  Vec2 WorldCenter() const;
  // Screen pixels to a point local to the rectangle, relative to its pivot.
  Vec2 ScreenToLocal(Vec2 screen) const;
  bool ContainsScreenPoint(Vec2 screen) const;

  // --- components ---------------------------------------------------------------------------------
  const std::vector<std::shared_ptr<Component>>& Components() const { return m_components; }
  // Appends a component; it is visible to lookups at once, and is created (and later started) like an
  // authored one when the node is live.
  Component* AddComponent(std::shared_ptr<Component> component);
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    return static_cast<T*>(AddComponent(std::make_shared<T>(std::forward<Args>(args)...)));
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : m_components)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_components)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Depth-first pre-order: the node itself first, children in sibling order, components in node order.
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    Walk([&](const Node& n) {
      if (!includeInactive && !n.m_activeSelf) return false;
      for (const auto& c : n.m_components)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
      return true;
    });
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    Walk([&](const Node& n) {
      if (found || (!includeInactive && !n.m_activeSelf)) return false;
      for (const auto& c : n.m_components)
        if (auto* t = dynamic_cast<T*>(c.get())) { found = t; return false; }
      return true;
    });
    return found;
  }
  // Pre-order walk; `visit` returns false to skip a node's children.
  void Walk(const std::function<bool(const Node&)>& visit) const;
  void WalkMutable(const std::function<bool(Node&)>& visit);

  // --- engine state -------------------------------------------------------------------------------
  // True once the node belongs to a running tree (scene or persistent); copies made under it are live.
  bool IsLive() const { return m_live; }
  bool IsDestroyPending() const { return m_destroyPending; }
  // Pending destroy on this node or an ancestor.
  bool IsDestroyedInHierarchy() const;
  Ref<Node> Handle() { return Ref<Node>(this); }

 private:
  friend class Runtime;
  friend class SceneBuilder;
  friend struct Lifecycle;
  explicit Node(std::string name) : m_name(std::move(name)) {}
  struct Made;
  Vec2 ParentSize() const;
  Vec2 PositionWithin(Vec2 parentSize) const;

  std::string m_name;
  bool m_activeSelf = true;
  bool m_live = false;
  bool m_destroyPending = false;
  uint64_t m_walkPass = 0;  // the runtime's last update walk that reached this node
  Node* m_parent = nullptr;
  std::vector<Ptr> m_children;
  std::vector<std::shared_ptr<Component>> m_components;
  Vec2 m_anchorMin{0.5f, 0.5f};
  Vec2 m_anchorMax{0.5f, 0.5f};
  Vec2 m_anchoredPosition{0, 0};
  Vec2 m_sizeDelta{100, 100};
  Vec2 m_pivot{0.5f, 0.5f};
  Vec2 m_scale{1, 1};
  float m_rotation = 0.0f;
};

}  // namespace platform
