/*
 * Plays music on one channel from a playlist chosen by scene index. OnChangeScene picks the
 * playlist and starts its first entry; UpdateAudio then drives the channel and starts the next
 * entry once the channel's node is inactive. Both go through Play, which fades out audible music
 * before PlayNow starts the clip. InitAudioManager has to run first, because entries without a
 * loaded clip are ignored.
 */
#include "audio/bgm_manager.h"

#include "platform/handle.h"
#include "platform/node.h"

namespace Orvane::Audio {

void BgmManager::VisitFields(platform::FieldVisitor& v) {
  platform::Component::VisitFields(v);
  platform::Visit(v, "m_sourceSound", m_sourceSound);
  platform::Visit(v, "m_bgms", m_bgms);
  platform::Visit(v, "m_path", m_path);
}

float BgmManager::Volume() const {
  const CSound* channel = m_sourceSound.get();
  return channel ? channel->Volume() : 0.0f;
}

void BgmManager::SetVolume(float volume) {
  if (CSound* channel = m_sourceSound.get()) channel->SetVolume(volume);
}

void BgmManager::InitAudioManager() {
  m_audioClips.clear();
  LoadClipFolder(m_path, m_audioClips);
}

void BgmManager::OnChangeScene(int level) {
  // An index without a playlist leaves m_bgmIndex and the current music alone: with two playlists,
  // scenes 1, 5, 1 start the music once.
  if (level < 0 || level >= static_cast<int>(m_bgms.size()) || level == m_bgmIndex) return;
  m_isMute = false;
  m_bgmIndex = level;
  m_bgmCount = 0;
  const auto& playlist = m_bgms[static_cast<size_t>(level)].m_bgmLevels;
  if (!playlist.empty()) Play(playlist.front());
}

void BgmManager::UpdateAudio(float dt) {
  if (m_bgmIndex < 0 || m_bgmIndex >= static_cast<int>(m_bgms.size())) return;
  CSound* channel = m_sourceSound.get();
  platform::Node* node = channel ? channel->GetNode() : nullptr;
  if (!node) return;
  // While muted, an inactive node does not mean a finished entry; without this test the playlist
  // would resume after Stop.
  if (node->ActiveSelf() || m_isMute) {
    channel->UpdateSound(dt);
    return;
  }
  // The channel freed itself after its last loop: move on to the next entry.
  const auto& playlist = m_bgms[static_cast<size_t>(m_bgmIndex)].m_bgmLevels;
  if (playlist.empty()) return;
  // Wraps at the end: three entries give 0, 1, 2, 0, and a single entry follows itself.
  m_bgmCount = m_bgmCount + 1 >= static_cast<int>(playlist.size()) ? 0 : m_bgmCount + 1;
  node->SetActive(true);
  Play(playlist[static_cast<size_t>(m_bgmCount)]);
}

void BgmManager::Play(const BgmLevelData& bgmData) {
  CSound* channel = m_sourceSound.get();
  if (!channel || m_audioClips.find(bgmData.m_name) == m_audioClips.end()) return;
  if (channel->IsPlaying() && channel->Volume() > 0.0f) {
    // The entry is captured by copy because the callback may run after the caller's reference is
    // gone. From volume 0.5 the fade takes half a second.
    channel->StopFadeSound(kBgmFadeSpeed, platform::WhileAlive(this, [this, bgmData] { PlayNow(bgmData); }));
    return;
  }
  PlayNow(bgmData);
}

void BgmManager::PlayNow(const BgmLevelData& bgmData) {
  CSound* channel = m_sourceSound.get();
  // Looked up again, since a fade may have passed since Play made the same checks.
  auto it = m_audioClips.find(bgmData.m_name);
  if (!channel || it == m_audioClips.end()) return;
  // A finished fade-out leaves the channel silent; the new entry starts from the cap (or fades in from 0).
  channel->RestoreVolume();
  channel->PlaySound(it->second, bgmData.m_loopCount, bgmData.m_isFadeOnStart, bgmData.m_fadeSpeed, kBgmFadeSpeed,
                     {});
}

void BgmManager::Stop() {
  m_isMute = true;
  if (CSound* channel = m_sourceSound.get()) channel->ResetSound();
}

void BgmManager::Fade(AudioFadeType fadeType, float fadeSpeed) {
  if (CSound* channel = m_sourceSound.get()) channel->FadeSound(fadeType, fadeSpeed);
}

}  // namespace Orvane::Audio
