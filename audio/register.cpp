/*
 * Adds the audio system, both managers and the sound channel to a component registry, each under
 * its class name without the namespace.
 */
#include "audio/register.h"

#include "audio/audio_system.h"
#include "audio/bgm_manager.h"
#include "audio/sfx_manager.h"
#include "audio/sound.h"
#include "platform/registry.h"

void RegisterAudioComponents(platform::ComponentRegistry& registry) {
  registry.Add<Orvane::Audio::AudioSystem>("AudioSystem");
  registry.Add<Orvane::Audio::SfxManager>("SfxManager");
  registry.Add<Orvane::Audio::BgmManager>("BgmManager");
  registry.Add<Orvane::Audio::CSound>("CSound");
}
