// Audio output that plays in game time without a device: a voice plays from Play until its clip's
// duration has passed through Update, or until Stop.
#pragma once

#include <map>

#include "platform/audio_output.h"

namespace platform::headless {

class HeadlessAudioOutput : public IAudioOutput {
 public:
  VoiceId CreateVoice() override;
  void DestroyVoice(VoiceId voice) override;
  void Play(VoiceId voice, const ClipRef& clip) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) const override;
  void Update(float dt) override;

  // What a voice holds, for tests and scripted checks.
  bool HasVoice(VoiceId voice) const { return m_voices.count(voice) != 0; }
  float Volume(VoiceId voice) const;
  ClipRef Clip(VoiceId voice) const;
  // How often Play was called on the voice.
  int PlayCount(VoiceId voice) const;
  // How often Play was called on any voice, voices destroyed since included.
  int TotalPlays() const { return m_totalPlays; }
  size_t VoiceCount() const { return m_voices.size(); }

 private:
  struct Voice {
    ClipRef clip;
    double remaining = 0.0;  // seconds of game time left
    bool playing = false;
    float volume = 1.0f;
    int plays = 0;
  };
  std::map<VoiceId, Voice> m_voices;
  VoiceId m_next = 1;
  int m_totalPlays = 0;
};

}  // namespace platform::headless
