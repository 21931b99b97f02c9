#include "kernel/messenger.h"

#include <algorithm>

namespace Orvane::Generic {

void CMessenger::AddObserver(IObserver<>* observer) {
  if (!observer) return;
  // Dead entries go first, so a new object at a freed address is not taken for the old one.
  std::erase_if(m_observers, [](const Entry& e) { return !Alive(e); });
  for (const Entry& e : m_observers)
    if (e.observer == observer) return;
  Entry entry;
  entry.observer = observer;
  auto* c = dynamic_cast<platform::Component*>(observer);
  if (c && !c->weak_from_this().expired()) {
    entry.owner = platform::Ref<platform::Component>::FromRaw(c);
    entry.isComponent = true;
  }
  m_observers.push_back(entry);
}

bool CMessenger::RemoveObserver(IObserver<>* observer) {
  for (auto it = m_observers.begin(); it != m_observers.end(); ++it)
    if (it->observer == observer && Alive(*it)) {
      m_observers.erase(it);
      return true;
    }
  return false;
}

size_t CMessenger::Count() const {
  return static_cast<size_t>(std::count_if(m_observers.begin(), m_observers.end(), [](const Entry& e) { return Alive(e); }));
}

}  // namespace Orvane::Generic
