// The engine object: exists once for the whole run, creates the game-wide systems from templates, starts
// them, updates them every frame, tells them about scene loads, and owns the global messenger.
#pragma once

#include <vector>

#include "kernel/messenger.h"
#include "kernel/system.h"
#include "platform/assets.h"
#include "platform/component.h"
#include "platform/handle.h"

namespace Orvane::Core {

class OrvEngine : public platform::Component {
 public:
  // The one live engine, or null. Held as a checked handle, so it turns empty with the engine's node.
  static OrvEngine* Instance();

  void VisitFields(platform::FieldVisitor& v) override;
  void Awake() override;
  void Update(float dt) override;
  void OnDestroy() override;

  // The first system of kind T in creation order, or null.
  template <class T>
  T* GetSystem() const {
    for (ISystem* s : m_systems)
      if (auto* t = dynamic_cast<T*>(s)) return t;
    return nullptr;
  }
  const std::vector<ISystem*>& Systems() const { return m_systems; }

  void AddGlobalObserver(Generic::IObserver<>* observer) { m_globalMessenger.AddObserver(observer); }
  void RemoveGlobalObserver(Generic::IObserver<>* observer) { m_globalMessenger.RemoveObserver(observer); }
  template <class T>
  void BroadcastGlobalEvent(const T& ev) {
    m_globalMessenger.BroadcastMessage(ev);
  }
  Generic::CMessenger& GlobalMessenger() { return m_globalMessenger; }

  std::vector<platform::TemplateRef> m_systemTemplates;

 private:
  void OnSceneLoaded(int index);
  static platform::Ref<OrvEngine> s_instance;
  // Systems are components on child nodes of the engine's node, so they live exactly as long as it does.
  std::vector<ISystem*> m_systems;
  Generic::CMessenger m_globalMessenger;
};

}  // namespace Orvane::Core
