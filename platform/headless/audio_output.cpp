/*
 * Keeps a table of voices by id and plays them by counting seconds: Play sets the time left from
 * the clip, and Update takes the frame time off until the voice ends. An unknown id is ignored by
 * the setters and reads as silent, empty or zero.
 */
#include "platform/headless/audio_output.h"

#include <algorithm>
#include <cmath>

namespace platform::headless {

namespace {
// Frame times summed in float fall a hair short of a whole clip.
constexpr double kEndTolerance = 1e-6;
}  // namespace

// Ids come from a counter and are not handed out again after DestroyVoice, so an old id cannot
// reach a newer voice.
IAudioOutput::VoiceId HeadlessAudioOutput::CreateVoice() {
  const VoiceId id = m_next++;
  m_voices[id] = Voice{};
  return id;
}

void HeadlessAudioOutput::DestroyVoice(VoiceId voice) { m_voices.erase(voice); }

void HeadlessAudioOutput::Play(VoiceId voice, const ClipRef& clip) {
  auto it = m_voices.find(voice);
  if (it == m_voices.end()) return;
  Voice& v = it->second;
  v.clip = clip;
  ++v.plays;
  ++m_totalPlays;
  // A null clip counts as a play and replaces the former clip, but leaves the voice stopped.
  v.playing = clip != nullptr;
  // A negative or non-finite duration becomes 0, and such a voice ends at the next Update.
  v.remaining = clip && std::isfinite(clip->duration) ? std::max(0.0, static_cast<double>(clip->duration)) : 0.0;
}

void HeadlessAudioOutput::Stop(VoiceId voice) {
  auto it = m_voices.find(voice);
  if (it == m_voices.end()) return;
  it->second.playing = false;
  it->second.remaining = 0.0;
}

void HeadlessAudioOutput::SetVolume(VoiceId voice, float volume) {
  auto it = m_voices.find(voice);
  if (it == m_voices.end()) return;
  // NaN is tested first because std::clamp would let it through.
  it->second.volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

bool HeadlessAudioOutput::IsPlaying(VoiceId voice) const {
  auto it = m_voices.find(voice);
  return it != m_voices.end() && it->second.playing;
}

void HeadlessAudioOutput::Update(float dt) {
  const double step = std::isfinite(dt) && dt > 0.0f ? dt : 0.0;
  for (auto& [id, v] : m_voices) {
    if (!v.playing) continue;
    v.remaining -= step;
    if (v.remaining <= kEndTolerance) {
      v.playing = false;
      v.remaining = 0.0;
    }
  }
}

float HeadlessAudioOutput::Volume(VoiceId voice) const {
  auto it = m_voices.find(voice);
  return it == m_voices.end() ? 0.0f : it->second.volume;
}

ClipRef HeadlessAudioOutput::Clip(VoiceId voice) const {
  auto it = m_voices.find(voice);
  return it == m_voices.end() ? nullptr : it->second.clip;
}

int HeadlessAudioOutput::PlayCount(VoiceId voice) const {
  auto it = m_voices.find(voice);
  return it == m_voices.end() ? 0 : it->second.plays;
}

}  // namespace platform::headless
