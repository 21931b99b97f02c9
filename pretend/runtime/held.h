// A checked pointer to a component seen through one of its interfaces: empty once the component's node
// has been destroyed, so lists kept across frames never call into a freed component.
#pragma once

#include "platform/component.h"
#include "platform/handle.h"

namespace Orvane::Pretend {

template <class I>
class Held {
 public:
  Held() = default;
  explicit Held(I* p) : m_ptr(p) {
    if (auto* c = dynamic_cast<platform::Component*>(p)) m_ref = platform::Ref<platform::Component>::FromRaw(c);
  }
  I* get() const { return m_ref ? m_ptr : nullptr; }
  I* raw() const { return m_ptr; }

 private:
  platform::Ref<platform::Component> m_ref;
  I* m_ptr = nullptr;
};

}  // namespace Orvane::Pretend
