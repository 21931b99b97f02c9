/*
 * Plays each voice on its own mixer channel, or forwards the voice calls to a silent fallback when
 * the device did not open. The constructor settles that choice once, and m_fallback is set exactly
 * when m_open is false. Play starts a channel or, for a clip that cannot sound, a silent
 * countdown; Update later clears the playing flag for both. Loaded chunks are shared by file path
 * and live until the destructor.
 */
#include "platform/sdl/audio_output.h"

#include <SDL.h>
#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cmath>

#include "platform/runtime.h"
#include "platform/sdl/log.h"

namespace platform::sdl {

namespace {

#if !defined(__EMSCRIPTEN__)
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card the sound library prints a dozen lines of its own while SDL probes it; the one
// warning below says it all. The library stays loaded, SDL opens it too.
void QuietAlsa() {
  // The static's initialiser runs once per process, however many outputs are created.
  static const bool done = [] {
    void* lib = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!lib) return true;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler"))) set(&IgnoreAlsaError);
    return true;
  }();
  (void)done;
}
#else
void QuietAlsa() {}  // the browser has no sound library to quieten and no dynamic loading
#endif

}  // namespace

SdlAudioOutput::SdlAudioOutput(const std::string& driver, Log* log) : m_log(log) {
  QuietAlsa();
  // The override covers this one init and is reset right after it, so later audio starts do not
  // inherit the driver.
  if (!driver.empty()) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
  m_audioInit = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (!driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (m_audioInit) {
    Mix_Init(MIX_INIT_OGG);
    // 44.1 kHz stereo; a buffer of 1024 sample frames lasts about 23 ms (1024 / 44100).
    m_open = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
  }
  if (!m_open) {
    Warn(std::string("no sound device, sound is silent: ") + (m_audioInit ? Mix_GetError() : SDL_GetError()));
    m_fallback = std::make_unique<headless::HeadlessAudioOutput>();
    // Undone here because the destructor returns early when no device is open.
    if (m_audioInit) {
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      m_audioInit = false;
    }
  }
}

SdlAudioOutput::~SdlAudioOutput() {
  if (!m_open) return;
  // Playback stops first, chunks are freed while the mixer is still open, then the layers close in
  // reverse order of opening.
  Mix_HaltChannel(-1);
  for (auto& [file, chunk] : m_chunks)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::Warn(const std::string& text) {
  if (m_log || Runtime::Current()) {
    WriteLog(m_log, LogLevel::Warning, text);
  } else {
    // No log can take the text yet, so it waits for the FlushWarning at the start of CreateVoice,
    // Play and Update.
    m_pendingWarning = text;
  }
}

void SdlAudioOutput::FlushWarning() {
  if (m_pendingWarning.empty() || (!m_log && !Runtime::Current())) return;
  WriteLog(m_log, LogLevel::Warning, m_pendingWarning);
  m_pendingWarning.clear();
}

IAudioOutput::VoiceId SdlAudioOutput::CreateVoice() {
  FlushWarning();
  if (m_fallback) return m_fallback->CreateVoice();
  Voice v;
  if (!m_freeChannels.empty()) {
    // Channels of destroyed voices are used up before a new one is added: with three voices,
    // destroying one and creating another still needs three channels.
    v.channel = m_freeChannels.back();
    m_freeChannels.pop_back();
  } else {
    v.channel = m_channels++;
    Mix_AllocateChannels(m_channels);
  }
  // A reused channel keeps the volume its previous voice set, while a new Voice starts at 1.
  Mix_Volume(v.channel, MIX_MAX_VOLUME);
  const VoiceId id = m_next++;
  m_voices[id] = v;
  return id;
}

void SdlAudioOutput::DestroyVoice(VoiceId voice) {
  if (m_fallback) return m_fallback->DestroyVoice(voice);
  auto it = m_voices.find(voice);
  if (it == m_voices.end()) return;
  Mix_HaltChannel(it->second.channel);
  m_freeChannels.push_back(it->second.channel);
  m_voices.erase(it);
}

Mix_Chunk* SdlAudioOutput::ChunkOf(const ClipRef& clip) {
  auto it = m_chunks.find(clip->file);
  if (it != m_chunks.end()) return it->second;
  Mix_Chunk* chunk = clip->file.empty() ? nullptr : Mix_LoadWAV(clip->file.c_str());
  if (!chunk) Warn("cannot load sound \"" + clip->name + "\": " + (clip->file.empty() ? "no file" : Mix_GetError()));
  // Null is stored too, so a file that fails is tried and reported once instead of on every Play.
  m_chunks[clip->file] = chunk;
  return chunk;
}

void SdlAudioOutput::Play(VoiceId voice, const ClipRef& clip) {
  FlushWarning();
  if (m_fallback) return m_fallback->Play(voice, clip);
  auto it = m_voices.find(voice);
  if (it == m_voices.end()) return;
  Voice& v = it->second;
  Mix_HaltChannel(v.channel);
  v.playing = false;
  v.silent = false;
  if (!clip) return;
  Mix_Chunk* chunk = ChunkOf(clip);
  if (chunk && Mix_PlayChannel(v.channel, chunk, 0) == v.channel) {
    v.playing = true;
    return;
  }
  // Reached when the chunk is missing or the mixer did not start it. Update counts the duration
  // down; a NaN, infinite or negative one becomes 0, and the voice then does not count as playing
  // at all.
  v.silent = true;
  v.silentRemaining = std::isfinite(clip->duration) ? std::max(0.0, static_cast<double>(clip->duration)) : 0.0;
  v.playing = v.silentRemaining > 0.0;
}

void SdlAudioOutput::Stop(VoiceId voice) {
  if (m_fallback) return m_fallback->Stop(voice);
  auto it = m_voices.find(voice);
  if (it == m_voices.end()) return;
  Mix_HaltChannel(it->second.channel);
  it->second.playing = false;
  it->second.silent = false;
}

void SdlAudioOutput::SetVolume(VoiceId voice, float volume) {
  if (m_fallback) return m_fallback->SetVolume(voice, volume);
  auto it = m_voices.find(voice);
  if (it == m_voices.end()) return;
  // NaN is handled separately because clamp would let it through.
  const float v = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  it->second.volume = v;
  // The mixer's scale ends at 128, so 0.5 becomes 64 and 0.7 (89.6) rounds to 90.
  Mix_Volume(it->second.channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

bool SdlAudioOutput::IsPlaying(VoiceId voice) const {
  if (m_fallback) return m_fallback->IsPlaying(voice);
  auto it = m_voices.find(voice);
  return it != m_voices.end() && it->second.playing;
}

float SdlAudioOutput::Volume(VoiceId voice) const {
  if (m_fallback) return m_fallback->Volume(voice);
  auto it = m_voices.find(voice);
  return it == m_voices.end() ? 0.0f : it->second.volume;
}

void SdlAudioOutput::Update(float dt) {
  FlushWarning();
  if (m_fallback) return m_fallback->Update(dt);
  // A NaN, infinite or negative step counts as 0, so it cannot corrupt or rewind a silent
  // countdown.
  const double step = std::isfinite(dt) && dt > 0.0f ? dt : 0.0;
  for (auto& [id, v] : m_voices) {
    if (!v.playing) continue;
    if (v.silent) {
      v.silentRemaining -= step;
      // The small tolerance absorbs rounding left by repeated subtraction, which could otherwise
      // keep the voice playing one update longer.
      if (v.silentRemaining <= 1e-6) v.playing = false;
    } else if (Mix_Playing(v.channel) == 0) {
      v.playing = false;
    }
  }
}

}  // namespace platform::sdl
