// The audio output service.
#pragma once

#include <cstdint>

#include "platform/assets.h"

namespace platform {

// One playback voice per audio source node. Looping is done by the game (replay), so a voice plays a
// clip once.
class IAudioOutput {
 public:
  virtual ~IAudioOutput() = default;
  using VoiceId = uint32_t;
  virtual VoiceId CreateVoice() = 0;
  virtual void DestroyVoice(VoiceId voice) = 0;
  virtual void Play(VoiceId voice, const ClipRef& clip) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;  // 0..1
  // True from Play until the clip has ended or Stop.
  virtual bool IsPlaying(VoiceId voice) const = 0;
  // Advances game time (the headless output plays in game time).
  virtual void Update(float dt) = 0;
};

}  // namespace platform
