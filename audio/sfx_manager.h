// The sound-effect manager: plays short or looping clips by name on a fixed set of channels, and owns
// the sound-effect volume.
#pragma once

#include <string>
#include <vector>

#include "audio/audio_data.h"
#include "audio/audio_manager.h"
#include "audio/clips.h"
#include "audio/sound.h"
#include "platform/component.h"
#include "platform/fields.h"

namespace Orvane::Audio {

class SfxManager : public platform::Component, public IAudioManager {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void Validate(std::vector<std::string>& problems) const override;

  // Reading gives the stored volume (0 until written); writing sets it on every channel as its cap.
  float Volume() const override { return m_volume; }
  void SetVolume(float volume) override;
  // Loads every clip under m_path by name, then frees every channel.
  void InitAudioManager() override;
  // Sounds carry over scene changes.
  void OnChangeScene(int idx) override { (void)idx; }
  void UpdateAudio(float dt) override;

  // Plays a loaded clip on a free channel: `loopCount` plays (negative: endless), after `delay` seconds,
  // fading in when `isFade`. Unknown names and a full set of channels are dropped silently; returns whether
  // a channel took the request.
  bool PlaySound(const std::string& audioClipName, int loopCount = 1, float delay = 0.0f, bool isFade = false,
                 AudioAction onStopCallback = {});
  void PlaySound(const SfxData& data);
  void PlaySound(const std::vector<SfxData>& data);

  // The first free channel, made busy; null when all are busy.
  CSound* GetAvailableSound();
  // Every channel holding this clip: with `isFade` fades out at `delay` volume units per second and then
  // frees it, otherwise frees it at once.
  void StopAudioByName(const std::string& audioClipName, bool isFade = false, float delay = 1.0f);
  void StopAllAudio();
  bool IsSoundPlaying(const std::string& audioClipName) const;
  bool IsSoundInSources(const std::string& audioClipName) const;

  // The channels in array order (entries whose channel is gone are left out).
  std::vector<CSound*> Sources() const;
  const ClipMap& AudioClips() const { return m_audioClips; }

  std::vector<platform::Ref<CSound>> m_sources;
  std::string m_path;

 private:
  ClipMap m_audioClips;
  float m_volume = 0.0f;
};

// Fade-in speed of sound effects started with fading, in volume units per second.
inline constexpr float kSfxFadeInSpeed = 0.5f;

}  // namespace Orvane::Audio
