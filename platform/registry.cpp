/*
 * Keeps component types under three indexes and answers lookups by name or by C++ type. Insert
 * fills every index for one owned entry; Create resolves its name through the hashed index, while
 * Names walks the ordered map and so comes out sorted.
 */
#include "platform/registry.h"

namespace platform {

const ComponentType::Method* ComponentType::FindMethod(std::string_view m) const {
  auto it = methods.find(m);
  return it == methods.end() ? nullptr : &it->second;
}

void ComponentRegistry::Insert(std::unique_ptr<ComponentType> t) {
  m_byName[t->name] = t.get();
  // A repeated name keeps its first key, whose text stays alive in m_types.
  m_lookup[t->name] = t.get();
  m_byType[t->type] = t.get();
  m_types.push_back(std::move(t));
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  auto it = m_lookup.find(name);
  return it == m_lookup.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
  auto it = m_byType.find(type);
  return it == m_byType.end() ? nullptr : it->second;
}

std::shared_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
  const ComponentType* t = Find(name);
  if (!t) return nullptr;
  auto c = t->create();
  return c;
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> out;
  for (const auto& [name, t] : m_byName) out.push_back(name);
  return out;
}

}  // namespace platform
