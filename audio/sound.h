// One sound channel: a platform voice with a start delay, a loop count, fade-in and fade-out and
// callbacks. The channel is busy exactly while its node is active; the manager that owns it drives it
// through UpdateSound every frame.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audio/audio_data.h"
#include "platform/assets.h"
#include "platform/component.h"
#include "platform/audio_output.h"
#include "util/timer.h"

namespace platform {
class Runtime;
}

namespace Orvane::Audio {

using AudioAction = std::function<void()>;

// Wraps a callback so that it runs only while `owner` lives: sounds outlive scenes, their callers may not.
AudioAction WhileAlive(platform::Component* owner, AudioAction action);

class CSound : public platform::Component {
 public:
  ~CSound() override;

  void VisitFields(platform::FieldVisitor& v) override;
  void OnDestroy() override;

  // Puts the clip on the player and arms the channel; the first play happens in UpdateSound once the delay
  // has passed. A missing callback keeps the one stored before.
  void PlaySound(platform::ClipRef audioClip, int loopCount, bool isFadeInOnPlay, float delay, float fadeSpeed,
                 AudioAction onStopCallback = {});
  void UpdateSound(float dt);
  void ReplaySound();
  // Stops, clears the clip, restores the volume cap, drops the callbacks and frees the channel.
  void ResetSound();
  void StopSoundImmediate() { ResetSound(); }
  void StopFadeSound(float fadeSpeed, AudioAction onFadeOutCallback);
  void FadeSound(AudioFadeType fadeType, float fadeSpeed);

  bool IsPlaying() const;
  // The current clip's name, or "".
  std::string GetAudioName() const;
  // Whether the channel holds a clip of this name.
  bool HoldsClip(std::string_view name) const { return m_clip && m_clip->name == name; }
  // The player's volume.
  float Volume() const;
  // Sets the volume cap and the player's volume, within [0, 1].
  void SetVolume(float volume);
  // Puts the player back at the volume cap, leaving the fade state alone.
  void RestoreVolume() { SetSourceVolume(m_maxVolume); }

  bool IsBusy() const;
  bool IsWaitingForDelay() const { return m_delayTimer.has_value(); }
  int LoopCount() const { return m_loopCount; }
  AudioFadeType FadeState() const { return m_fadeState; }
  float FadeSpeed() const { return m_fadeSpeed; }
  float MaxVolume() const { return m_maxVolume; }
  const platform::ClipRef& Clip() const { return m_clip; }
  // The platform voice behind this channel (0 until first used).
  platform::IAudioOutput::VoiceId AudioSource() const { return m_audioSource; }

 private:
  platform::IAudioOutput* Output();
  void SetSourceVolume(float volume);
  void StopPlayer();
  void ReleaseVoice();

  float m_maxVolume = 1.0f;  // volume a fade-in rises to and a reset restores, 0..1

  platform::IAudioOutput::VoiceId m_audioSource = 0;
  platform::Runtime* m_voiceOwner = nullptr;  // the runtime whose output made the voice
  platform::ClipRef m_clip;
  float m_sourceVolume = 1.0f;
  bool m_sourceVolumeSet = false;
  bool m_playerStarted = false;  // Play was called and Stop not yet
  std::optional<Chrono::Timer> m_delayTimer;
  int m_loopCount = 0;  // plays left; negative: endless
  float m_fadeSpeed = 0.0f;  // volume units per second
  AudioFadeType m_fadeState = AudioFadeType::NONE;
  bool m_isFadeInOnPlay = false;
  AudioAction m_onDoneFadeOutCallback;
  AudioAction m_onStopCallback;
};

}  // namespace Orvane::Audio
