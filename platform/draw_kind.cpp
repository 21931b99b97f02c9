/*
 * Sorts a component into a drawing kind by its dynamic type. The casts run once per type; later
 * calls answer from the cache slot or, after a collision, from the full list.
 */
#include "platform/draw_kind.h"

#include <algorithm>

#include "platform/components/groups.h"
#include "platform/components/image.h"

namespace platform {

DrawKind DrawKinds::Of(const Component& c) {
  const std::type_info* type = &typeid(c);
  // Two types may share a slot and evict each other; the list still holds both.
  auto& slot = m_cache[(reinterpret_cast<uintptr_t>(type) >> 4) % m_cache.size()];
  if (slot.first == type) return slot.second;
  const auto known = std::find_if(m_kinds.begin(), m_kinds.end(), [&](const auto& k) { return k.first == type; });
  if (known != m_kinds.end()) return (slot = *known).second;
  DrawKind kind = DrawKind::Other;
  if (dynamic_cast<const Image*>(&c))
    kind = DrawKind::Image;
  else if (dynamic_cast<const TextLabel*>(&c))
    kind = DrawKind::Text;
  else if (dynamic_cast<const AlphaGroup*>(&c))
    kind = DrawKind::AlphaGroup;
  else if (dynamic_cast<const RectMask*>(&c))
    kind = DrawKind::Mask;
  m_kinds.emplace_back(type, kind);
  return (slot = m_kinds.back()).second;
}

}  // namespace platform
