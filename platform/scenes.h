// The scene manager: the build list (scene names in build index order), deferred loads by name and the
// scene-loaded notice with the build index, delivered also for the very first scene.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/handle.h"

namespace platform {

class Component;

class SceneManager {
 public:
  using LoadedCallback = std::function<void(int buildIndex)>;

  void SetBuildList(std::vector<std::string> names) { m_buildList = std::move(names); }
  const std::vector<std::string>& BuildList() const { return m_buildList; }
  // Position of a scene in the build list, or -1.
  int BuildIndexOf(const std::string& name) const;

  // Asks for a scene to be loaded at the end of the current frame; the last request of a frame wins.
  // An unknown name logs an error and the current scene stays.
  bool LoadScene(const std::string& name);
  bool LoadScene(int buildIndex);
  const std::optional<std::string>& Pending() const { return m_pending; }
  std::optional<std::string> TakePending();

  const std::string& ActiveSceneName() const { return m_active; }
  int ActiveBuildIndex() const { return m_activeIndex; }
  void SetActive(const std::string& name);

  // Subscribes to the scene-loaded notice; the subscription ends with its owner component.
  void Subscribe(Component* owner, LoadedCallback callback);
  void NotifyLoaded();

 private:
  struct Subscriber {
    Ref<Component> owner;
    LoadedCallback callback;
  };
  std::vector<std::string> m_buildList;
  std::optional<std::string> m_pending;
  std::string m_active;
  int m_activeIndex = -1;
  std::vector<Subscriber> m_subscribers;
};

}  // namespace platform
