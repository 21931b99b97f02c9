/*
 * Hands the two build settings to the field visitor, after the base component's own fields.
 */
#include "pretend/runtime/system.h"

#include "platform/fields.h"

namespace Orvane::Pretend {

void PtdSystem::VisitFields(platform::FieldVisitor& v) {
  platform::Component::VisitFields(v);
  platform::Visit(v, "IsAmazon", IsAmazon);
  platform::Visit(v, "m_PPTOSActive", m_PPTOSActive);
}

}  // namespace Orvane::Pretend
