// The audio system: one engine system that owns the audio managers found under its node, initialises them,
// updates them every frame and tells them about scene loads.
#pragma once

#include <vector>

#include "audio/audio_manager.h"
#include "kernel/engine.h"
#include "kernel/system.h"
#include "platform/component.h"
#include "platform/handle.h"

namespace Orvane::Audio {

class AudioSystem : public platform::Component, public Core::ISystem {
 public:
  // Collects the managers under this node (inactive ones included, in child order) and initialises each.
  void InitSystem() override;
  void StartSystem(Core::OrvEngine* gameEngine) override { (void)gameEngine; }
  void UpdateSystem(float dt) override;
  void OnChangeScene(int index) override;

  // The first manager of kind T, or null.
  template <class T>
  T* GetManager() const {
    for (const Entry& e : m_audioManagers)
      if (e.owner)
        if (auto* t = dynamic_cast<T*>(e.manager)) return t;
    return nullptr;
  }
  std::vector<IAudioManager*> AudioManagers() const;

 private:
  struct Entry {
    platform::Ref<platform::Component> owner;  // turns empty if the manager's node is destroyed
    IAudioManager* manager = nullptr;
  };
  std::vector<Entry> m_audioManagers;
};

// The manager of kind T of the live engine's audio system, or null.
template <class T>
T* FindAudioManager() {
  Core::OrvEngine* engine = Core::OrvEngine::Instance();
  AudioSystem* system = engine ? engine->GetSystem<AudioSystem>() : nullptr;
  return system ? system->GetManager<T>() : nullptr;
}

}  // namespace Orvane::Audio
