// Interface of every audio manager owned by the audio system.
#pragma once

namespace Orvane::Audio {

class IAudioManager {
 public:
  virtual ~IAudioManager() = default;
  virtual float Volume() const = 0;
  virtual void SetVolume(float volume) = 0;
  // Once, when the audio system is initialised: clips are loaded here.
  virtual void InitAudioManager() = 0;
  // After each scene load, with the loaded scene's build index.
  virtual void OnChangeScene(int idx) = 0;
  // Every frame, with the frame's duration in seconds.
  virtual void UpdateAudio(float dt) = 0;
};

}  // namespace Orvane::Audio
