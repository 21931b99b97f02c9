/*
 * Keeps the audio managers found by InitSystem in a list and forwards frame updates and scene
 * changes to them in that order. Until InitSystem has run the list is empty, so the other calls do
 * nothing.
 */
#include "audio/audio_system.h"

#include "platform/node.h"

namespace Orvane::Audio {

void AudioSystem::InitSystem() {
  m_audioManagers.clear();
  platform::Node* node = GetNode();
  if (!node) return;
  for (IAudioManager* manager : node->GetComponentsInChildren<IAudioManager>(true)) {
    auto* component = dynamic_cast<platform::Component*>(manager);
    // The raw manager pointer would dangle once its node is destroyed, so every loop tests the
    // owner before using it.
    m_audioManagers.push_back({platform::Ref<platform::Component>::FromRaw(component), manager});
  }
  // Starts only when the list is complete, so GetManager can already find every manager during
  // initialisation.
  for (const Entry& e : m_audioManagers)
    if (e.owner) e.manager->InitAudioManager();
}

void AudioSystem::UpdateSystem(float dt) {
  for (const Entry& e : m_audioManagers)
    if (e.owner) e.manager->UpdateAudio(dt);
}

void AudioSystem::OnChangeScene(int index) {
  for (const Entry& e : m_audioManagers)
    if (e.owner) e.manager->OnChangeScene(index);
}

std::vector<IAudioManager*> AudioSystem::AudioManagers() const {
  std::vector<IAudioManager*> out;
  for (const Entry& e : m_audioManagers)
    if (e.owner) out.push_back(e.manager);
  return out;
}

}  // namespace Orvane::Audio
