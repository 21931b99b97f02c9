// The music manager: one music channel playing the playlist of the current scene's build index, entry after
// entry, and keeping the music across scenes that share an index.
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

class BgmManager : public platform::Component, public IAudioManager {
 public:
  void VisitFields(platform::FieldVisitor& v) override;

  // The music channel's volume (0 without a channel).
  float Volume() const override;
  void SetVolume(float volume) override;
  void InitAudioManager() override;
  // Switches to the playlist of `level`, unless it is the current one or there is none for it.
  void OnChangeScene(int level) override;
  void UpdateAudio(float dt) override;

  // Plays an entry, fading out music that is still audible first. Never makes the channel busy by itself.
  void Play(const BgmLevelData& bgmData);
  // Stops the music until a scene change to another playlist.
  void Stop();
  void Fade(AudioFadeType fadeType, float fadeSpeed);

  int BgmIndex() const { return m_bgmIndex; }
  int BgmCount() const { return m_bgmCount; }
  bool IsMute() const { return m_isMute; }
  const ClipMap& AudioClips() const { return m_audioClips; }

  platform::Ref<CSound> m_sourceSound;
  std::vector<BgmLevelsData> m_bgms;  // playlists by scene build index
  std::string m_path;

 private:
  void PlayNow(const BgmLevelData& bgmData);

  ClipMap m_audioClips;
  int m_bgmIndex = -1;
  int m_bgmCount = 0;
  bool m_isMute = false;
};

// Music fades in, and fades out before a switch, at this many volume units per second.
inline constexpr float kBgmFadeSpeed = 1.0f;

}  // namespace Orvane::Audio
