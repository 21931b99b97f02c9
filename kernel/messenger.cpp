#include "kernel/messenger.h"

#include <algorithm>

namespace Orvane::Generic {

void CMessenger::AddObserver(IObserver<>* observer) {
  if (!observer) return;
  if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end()) return;
  m_observers.push_back(observer);
}

bool CMessenger::RemoveObserver(IObserver<>* observer) {
  auto it = std::find(m_observers.begin(), m_observers.end(), observer);
  if (it == m_observers.end()) return false;
  m_observers.erase(it);
  return true;
}

}  // namespace Orvane::Generic
