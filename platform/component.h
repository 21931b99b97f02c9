// Base of every component: a piece of behaviour or data that sits on a node, with the life-cycle
// callbacks the frame loop drives (created, first started, per frame, destroyed) and its field table.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/fields.h"
#include "platform/routine.h"

namespace platform {

class Node;
struct ComponentType;

class Component : public std::enable_shared_from_this<Component> {
 public:
  virtual ~Component() = default;

  Node* GetNode() const { return m_node; }
  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool enabled) { m_enabled = enabled; }
  // Registered type of the component (null for a type that was never registered).
  const ComponentType* Type() const;
  std::string_view TypeName() const;
  // "Node/Path (Type)", for log lines.
  std::string PrintableName() const;

  // Editor fields, listed once. Subclasses call their base class first.
  virtual void VisitFields(FieldVisitor& v);
  // Content checks beyond field kinds (for example operations bound by name); problems are appended.
  virtual void Validate(std::vector<std::string>& problems) const { (void)problems; }

  // Called once when the node is first active in the hierarchy after a load or a copy.
  virtual void Awake() {}
  // Called once before the first per-frame call, after every creation callback of the scene.
  virtual void Start() {}
  // Called every frame while the node is active in the hierarchy and the component is enabled.
  virtual void Update(float dt) { (void)dt; }
  // Called when the node is destroyed.
  virtual void OnDestroy() {}

  // Runs a timed routine owned by this component; it ends when the component's node is destroyed.
  void StartRoutine(Routine routine);

  bool IsAwoken() const { return m_awoken; }
  bool IsStarted() const { return m_started; }

 private:
  friend class Node;
  friend class Runtime;
  friend class SceneBuilder;
  friend struct Lifecycle;
  Node* m_node = nullptr;
  mutable const ComponentType* m_type = nullptr;
  bool m_enabled = true;
  bool m_awoken = false;
  bool m_started = false;
};

// A callback that a component hands to something it does not own (another object's tweens, a gesture
// handler, a timer, a system's queue) and that must not run once the component is freed. The component
// is kept alive while the callback runs. A component that no shared pointer owns never runs it.
template <class F>
auto WhileAlive(const Component* component, F f) {
  std::weak_ptr<const Component> life = component ? component->weak_from_this() : std::weak_ptr<const Component>();
  return [life = std::move(life), f = std::move(f)](auto&&... args) mutable {
    if (const std::shared_ptr<const Component> keep = life.lock()) f(std::forward<decltype(args)>(args)...);
  };
}

}  // namespace platform
