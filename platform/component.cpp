/*
 * Resolves a component's registered type through the current runtime, builds log names from it and
 * passes routines on to that runtime.
 */
#include "platform/component.h"

#include "platform/node.h"
#include "platform/registry.h"
#include "platform/runtime.h"

namespace platform {

std::weak_ptr<const void> detail::ComponentLife(const Component* c) {
  return c ? c->weak_from_this() : std::weak_ptr<const void>();
}

const ComponentType* Component::Type() const {
  // Only a successful lookup is cached: a call made while no runtime is current returns null and
  // the next call tries again.
  if (!m_type) {
    if (Runtime* rt = Runtime::Current()) m_type = rt->Registry().Find(std::type_index(typeid(*this)));
  }
  return m_type;
}

std::string_view Component::TypeName() const {
  const ComponentType* t = Type();
  return t ? std::string_view(t->name) : std::string_view("Component");
}

std::string Component::PrintableName() const {
  return (m_node ? m_node->Path() : std::string("<no node>")) + " (" + std::string(TypeName()) + ")";
}

void Component::VisitFields(FieldVisitor& v) {
  (void)v;
}

void Component::StartRoutine(Routine routine) {
  if (Runtime* rt = Runtime::Current()) rt->Routines().Start(this, std::move(routine));
}

}  // namespace platform
