// Sound through SDL_mixer: a mixer channel per voice. A machine without a sound device gets the silent
// game-time output instead, with one warning.
#pragma once

#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/headless/audio_output.h"
#include "platform/audio_output.h"
#include "platform/log.h"

namespace platform::sdl {

class SdlAudioOutput : public IAudioOutput {
 public:
  // Opens the sound device through `driver` ("" lets SDL choose). Warnings go to `log`, or to the live
  // runtime's log once there is one.
  explicit SdlAudioOutput(const std::string& driver = "", Log* log = nullptr);
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  VoiceId CreateVoice() override;
  void DestroyVoice(VoiceId voice) override;
  void Play(VoiceId voice, const ClipRef& clip) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) const override;
  // Notices voices whose channel has run out; a voice stays playing at least until this call.
  void Update(float dt) override;

  // Whether a sound device is open (otherwise everything plays silently in game time).
  bool HasDevice() const { return m_open; }
  float Volume(VoiceId voice) const;
  size_t LoadedClipCount() const { return m_chunks.size(); }

 private:
  struct Voice {
    int channel = -1;
    bool playing = false;
    // A clip that could not be loaded plays silently for its duration, so the game's timing holds.
    double silentRemaining = 0.0;
    bool silent = false;
    float volume = 1.0f;
  };
  Mix_Chunk* ChunkOf(const ClipRef& clip);
  void Warn(const std::string& text);
  void FlushWarning();

  Log* m_log;
  bool m_open = false;
  bool m_audioInit = false;
  std::string m_pendingWarning;
  std::unique_ptr<headless::HeadlessAudioOutput> m_fallback;
  std::map<VoiceId, Voice> m_voices;
  std::unordered_map<std::string, Mix_Chunk*> m_chunks;  // null: the clip failed to load
  std::vector<int> m_freeChannels;
  int m_channels = 0;
  VoiceId m_next = 1;
};

}  // namespace platform::sdl
