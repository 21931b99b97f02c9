/*
 * Plays sound effects by clip name on the fixed channels in m_sources. InitAudioManager fills the
 * name-to-clip map and must run before PlaySound can find anything. A play request looks up the
 * clip, claims a channel whose node is inactive and hands the clip over; UpdateAudio then has to
 * run each frame, because the channel starts, fades and frees itself there. Stopping goes by clip
 * name too, and resets or fades each channel that holds it.
 */
#include "audio/sfx_manager.h"

#include <cmath>
#include <set>

#include "platform/node.h"
#include "platform/runtime.h"

namespace Orvane::Audio {

void SfxManager::VisitFields(platform::FieldVisitor& v) {
  platform::Component::VisitFields(v);
  platform::Visit(v, "m_sources", m_sources);
  platform::Visit(v, "m_path", m_path);
}

void SfxManager::Validate(std::vector<std::string>& problems) const {
  // Null entries never enter the set, so two empty slots are reported as missing, not as
  // duplicates. A channel listed three times gives two duplicate messages.
  std::set<const CSound*> seen;
  for (size_t i = 0; i < m_sources.size(); ++i) {
    const CSound* s = m_sources[i].get();
    if (!s)
      problems.push_back("m_sources[" + std::to_string(i) + "] names no channel");
    else if (!seen.insert(s).second)
      problems.push_back("m_sources[" + std::to_string(i) + "] lists a channel twice");
  }
}

void SfxManager::SetVolume(float volume) {
  m_volume = volume;
  for (const auto& ref : m_sources)
    if (CSound* s = ref.get()) s->SetVolume(volume);
}

void SfxManager::InitAudioManager() {
  m_audioClips.clear();
  LoadClipFolder(m_path, m_audioClips);
  // Resetting deactivates each channel's node, which is what GetAvailableSound takes as free.
  for (const auto& ref : m_sources)
    if (CSound* s = ref.get()) s->ResetSound();
}

void SfxManager::UpdateAudio(float dt) {
  for (const auto& ref : m_sources)
    if (CSound* s = ref.get()) s->UpdateSound(dt);
}

bool SfxManager::PlaySound(const std::string& audioClipName, int loopCount, float delay, bool isFade,
                           AudioAction onStopCallback) {
  auto it = m_audioClips.find(audioClipName);
  // The clip is checked before a channel is claimed, because GetAvailableSound already marks the
  // channel busy.
  if (it == m_audioClips.end() || !it->second) return false;
  CSound* channel = GetAvailableSound();
  if (!channel) return false;
  channel->PlaySound(it->second, loopCount, isFade, delay, kSfxFadeInSpeed, std::move(onStopCallback));
  return true;
}

void SfxManager::PlaySound(const SfxData& data) {
  if (data.m_sfxName.empty()) return;
  // A stop request wins over the play settings in the same data. With isFade false, the 1.0f is
  // not used.
  if (data.m_shouldStop) {
    StopAudioByName(data.m_sfxName, false, 1.0f);
    return;
  }
  if (data.m_shouldUnique && IsSoundPlaying(data.m_sfxName)) return;
  // m_loopCount counts repeats after the first play, while the channel counts plays: 0 becomes 1,
  // 2 becomes 3, and a negative value such as -3 becomes -1, which is endless.
  const int plays = data.m_loopCount < 0 ? -1 : data.m_loopCount + 1;
  PlaySound(data.m_sfxName, plays, data.m_delay, data.m_isFadeOnPlay, {});
}

void SfxManager::PlaySound(const std::vector<SfxData>& data) {
  for (const SfxData& d : data) PlaySound(d);
}

CSound* SfxManager::GetAvailableSound() {
  for (const auto& ref : m_sources) {
    CSound* s = ref.get();
    platform::Node* node = s ? s->GetNode() : nullptr;
    if (node && !node->ActiveSelf()) {
      // Activating the node here claims the channel at once, so a second request in the same frame
      // gets another one.
      node->SetActive(true);
      return s;
    }
  }
  return nullptr;
}

// Here `delay` is a fade speed, not a wait: from volume 1, a value of 0.5 takes about two seconds
// to reach silence. The immediate path drops the stop callback without running it.
void SfxManager::StopAudioByName(const std::string& audioClipName, bool isFade, float delay) {
  for (const auto& ref : m_sources) {
    CSound* s = ref.get();
    if (!s || !s->HoldsClip(audioClipName)) continue;
    // A fade that cannot reach silence would keep the channel busy for good: stop at once instead.
    if (isFade && std::isfinite(delay) && delay > 0.0f)
      s->StopFadeSound(delay, [s] { s->ResetSound(); });
    else
      s->ResetSound();
  }
}

void SfxManager::StopAllAudio() {
  for (const auto& ref : m_sources)
    if (CSound* s = ref.get()) s->ResetSound();
}

bool SfxManager::IsSoundPlaying(const std::string& audioClipName) const {
  for (const auto& ref : m_sources) {
    const CSound* s = ref.get();
    if (s && s->HoldsClip(audioClipName) && s->IsPlaying()) return true;
  }
  return false;
}

// Unlike IsSoundPlaying, this also counts a channel that holds the clip silently, such as one
// still waiting for its start delay.
bool SfxManager::IsSoundInSources(const std::string& audioClipName) const {
  for (const auto& ref : m_sources) {
    const CSound* s = ref.get();
    if (s && s->HoldsClip(audioClipName)) return true;
  }
  return false;
}

// Because gone entries are skipped, an index in the result need not match one in m_sources.
std::vector<CSound*> SfxManager::Sources() const {
  std::vector<CSound*> out;
  out.reserve(m_sources.size());
  for (const auto& ref : m_sources)
    if (CSound* s = ref.get()) out.push_back(s);
  return out;
}

}  // namespace Orvane::Audio
