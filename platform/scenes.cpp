/*
 * Scene requests are checked against the build list and parked in a single pending slot, which
 * TakePending empties for the caller that performs the load. SetActive records the name and index,
 * and NotifyLoaded hands that index to the subscribers, so SetActive has to run before the notice
 * goes out.
 */
#include "platform/scenes.h"

#include <algorithm>

#include "platform/component.h"
#include "platform/runtime.h"

namespace platform {

int SceneManager::BuildIndexOf(const std::string& name) const {
  for (size_t i = 0; i < m_buildList.size(); ++i)
    if (m_buildList[i] == name) return static_cast<int>(i);
  return -1;
}

bool SceneManager::LoadScene(const std::string& name) {
  if (BuildIndexOf(name) < 0) {
    if (Runtime* rt = Runtime::Current()) rt->GetLog().Error("scene \"" + name + "\" is not in the build list");
    return false;
  }
  m_pending = name;
  return true;
}

bool SceneManager::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(m_buildList.size())) {
    if (Runtime* rt = Runtime::Current())
      rt->GetLog().Error("scene build index " + std::to_string(buildIndex) + " is not in the build list");
    return false;
  }
  m_pending = m_buildList[static_cast<size_t>(buildIndex)];
  return true;
}

std::optional<std::string> SceneManager::TakePending() {
  auto p = std::move(m_pending);
  // Moving out of an optional leaves it engaged, so without the reset Pending would still report a
  // request.
  m_pending.reset();
  return p;
}

void SceneManager::SetActive(const std::string& name) {
  m_active = name;
  // A name outside the build list still becomes active, with index -1.
  m_activeIndex = BuildIndexOf(name);
}

void SceneManager::Subscribe(Component* owner, LoadedCallback callback) {
  m_subscribers.push_back({Ref<Component>::FromRaw(owner), std::move(callback)});
}

void SceneManager::NotifyLoaded() {
  std::erase_if(m_subscribers, [](const Subscriber& s) { return !s.owner; });
  // Subscribers added during delivery hear from the next load on.
  const size_t count = m_subscribers.size();
  for (size_t i = 0; i < count && i < m_subscribers.size(); ++i) {
    Component* c = m_subscribers[i].owner.get();
    if (!c || !c->GetNode() || c->GetNode()->IsDestroyedInHierarchy()) continue;
    // Called through a copy: a callback that subscribes can reallocate the vector and destroy the
    // stored function while it runs.
    auto cb = m_subscribers[i].callback;
    cb(m_activeIndex);
  }
}

}  // namespace platform
