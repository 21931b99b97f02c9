// Pointer-event components: the dispatcher that reports every pointer event type of its node to entries
// of callbacks, and a button that calls operations bound in the scene file.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/input.h"
#include "platform/registry.h"

namespace platform {

// An operation of a component bound in a scene file, with an optional argument.
struct Binding {
  Ref<Component> m_target;
  std::string m_method;
  BindingArg m_argument = BindingArg::None;
  std::string m_string;
  NodeRef m_node;
  int m_int = 0;
  float m_float = 0.0f;
  bool m_bool = false;
  void VisitFields(FieldVisitor& v);
  // Calls the operation; false (and an error line) when the target or the operation is missing.
  bool Invoke() const;
  // Why this binding cannot be called, or "" when it can.
  std::string Problem() const;
};

using PointerCallback = std::function<void(const PointerEvent&)>;

// A multicast callback list with add and remove by id.
class PointerCallbackList {
 public:
  using Id = uint64_t;
  Id Add(PointerCallback cb);
  bool Remove(Id id);
  bool Contains(Id id) const;
  size_t Count() const { return m_items.size(); }
  // Calls the listeners present when it starts; one removed meanwhile is not called.
  void Invoke(const PointerEvent& ev) const;
  std::vector<Id> Ids() const;
  // A copy of the listener, or an empty callback once it is removed.
  PointerCallback Get(Id id) const;

 private:
  std::vector<std::pair<Id, PointerCallback>> m_items;
  Id m_next = 1;
};

// Takes every pointer event type on its node (so it swallows drags and clicks for its ancestors) and reports
// each type to its entry, if any. At most one entry per type.
class PointerDispatcher : public Component, public IPointerHandler {
 public:
  struct Entry {
    PointerEventType m_eventID = PointerEventType::Click;
    std::vector<Binding> m_callbacks;  // bound in the scene file
    PointerCallbackList listeners;     // added at run time
    void VisitFields(FieldVisitor& v);
  };

  void VisitFields(FieldVisitor& v) override;
  bool HandlesPointer(PointerEventType) const override { return Enabled(); }
  void OnPointerEvent(const PointerEvent& ev) override;
  void Validate(std::vector<std::string>& problems) const override;

  Entry* FindEntry(PointerEventType type);
  Entry& AddEntry(PointerEventType type);
  std::vector<Entry>& Entries() { return m_entries; }

 private:
  std::vector<Entry> m_entries;
};

// A click-handling component that calls its bound operations; disabled inside a non-interactable alpha
// group.
class UiButton : public Component, public IPointerHandler {
 public:
  void VisitFields(FieldVisitor& v) override;
  bool HandlesPointer(PointerEventType type) const override;
  void OnPointerEvent(const PointerEvent& ev) override;
  bool IsInteractable() const;
  void Validate(std::vector<std::string>& problems) const override;
  std::vector<Binding>& OnClick() { return m_onClick; }

 private:
  std::vector<Binding> m_onClick;
  std::vector<Binding> m_onPointerDown;
  std::vector<Binding> m_onPointerUp;
  bool m_interactable = true;
};

void RegisterPlatformComponents(ComponentRegistry& registry);

}  // namespace platform
