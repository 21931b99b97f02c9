// The sound-effect manager of the engine's audio system, as pretend components take it at init.
#pragma once

#include "audio/audio_system.h"
#include "audio/sfx_manager.h"
#include "kernel/engine.h"
#include "kernel/scene_controller.h"

namespace Orvane::Pretend {

// The scene starter's engine, else the live one; null without an audio system or a sound-effect manager.
inline Audio::SfxManager* FindSfxManager(Core::ISceneStarter* sceneStarter) {
  Core::OrvEngine* engine = sceneStarter ? sceneStarter->Engine() : nullptr;
  if (!engine) engine = Core::OrvEngine::Instance();
  Audio::AudioSystem* audio = engine ? engine->GetSystem<Audio::AudioSystem>() : nullptr;
  return audio ? audio->GetManager<Audio::SfxManager>() : nullptr;
}

}  // namespace Orvane::Pretend
