/*
 * Runs one sound channel as a small state machine stepped by UpdateSound. PlaySound only stores
 * the clip, delay, loop count and fade settings; later updates count down the delay, move the
 * volume along a fade and start each play once the voice has gone quiet. When no plays are left,
 * the stop callback runs and ResetSound frees the channel. The platform voice is made on first
 * need by Output and belongs to the runtime that made it, so it is made anew if the current
 * runtime changes.
 */
#include "audio/sound.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/handle.h"
#include "platform/node.h"
#include "platform/runtime.h"

namespace Orvane::Audio {

namespace {
// NaN needs its own test, since std::clamp would pass it through: both of its comparisons are
// false for NaN.
float ClampVolume(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

// Takes the callback out before calling it, so that it runs once even if it touches the channel.
void RunOnce(AudioAction& slot) {
  AudioAction action = std::move(slot);
  // A moved-from std::function has an unspecified value, so the slot is emptied by hand. This
  // happens before the call, so a new callback stored by the action is not wiped afterwards.
  slot = nullptr;
  if (action) action();
}
}  // namespace

AudioAction WhileAlive(platform::Component* owner, AudioAction action) {
  // A null owner or an empty action gives an empty callback, which PlaySound treats as none given.
  if (!owner || !action) return {};
  platform::Ref<platform::Component> ref = platform::Ref<platform::Component>::FromRaw(owner);
  return [ref, action = std::move(action)] {
    if (ref) action();
  };
}

CSound::~CSound() { ReleaseVoice(); }

void CSound::VisitFields(platform::FieldVisitor& v) {
  platform::Component::VisitFields(v);
  platform::Visit(v, "m_maxVolume", m_maxVolume, platform::Range{0, 1});
}

void CSound::OnDestroy() { ReleaseVoice(); }

// Runs from both OnDestroy and the destructor; the zeroed id makes the second call do nothing. The
// owner is only compared until it proves to be the current runtime, so a runtime that has ended is
// not called.
void CSound::ReleaseVoice() {
  if (m_audioSource != 0 && m_voiceOwner && platform::Runtime::Current() == m_voiceOwner)
    m_voiceOwner->Audio().DestroyVoice(m_audioSource);
  m_audioSource = 0;
  m_voiceOwner = nullptr;
}

platform::IAudioOutput* CSound::Output() {
  platform::Runtime* rt = platform::Runtime::Current();
  if (!rt) return nullptr;
  if (m_audioSource == 0 || m_voiceOwner != rt) {
    m_voiceOwner = rt;
    m_playerStarted = false;
    m_audioSource = rt->Audio().CreateVoice();
    // The cap can come from loaded fields, so it is clamped before it becomes the first volume. A
    // voice made later for another runtime takes over the volume already set.
    if (!m_sourceVolumeSet) m_sourceVolume = ClampVolume(m_maxVolume);
    m_sourceVolumeSet = true;
    rt->Audio().SetVolume(m_audioSource, m_sourceVolume);
  }
  return &rt->Audio();
}

void CSound::SetSourceVolume(float volume) {
  const float v = ClampVolume(volume);
  // Free channels are reset every frame: only changes reach the backend.
  if (m_audioSource != 0 && m_sourceVolumeSet && v == m_sourceVolume) return;
  // Stored before Output is called, so a voice created by that call starts at this volume and not
  // at the cap.
  m_sourceVolume = v;
  m_sourceVolumeSet = true;
  if (platform::IAudioOutput* out = Output()) out->SetVolume(m_audioSource, m_sourceVolume);
}

void CSound::StopPlayer() {
  // Without a started play there is nothing to stop, so resetting an idle channel sends no Stop to
  // the backend.
  if (!m_playerStarted) return;
  m_playerStarted = false;
  if (platform::IAudioOutput* out = Output()) out->Stop(m_audioSource);
}

void CSound::PlaySound(platform::ClipRef audioClip, int loopCount, bool isFadeInOnPlay, float delay, float fadeSpeed,
                       AudioAction onStopCallback) {
  // A voice plays one clip: putting a new one on it ends what it was playing.
  StopPlayer();
  m_clip = std::move(audioClip);
  // The timer is set even for a delay of 0, so the start is left to UpdateSound.
  m_delayTimer.emplace(delay);
  m_loopCount = loopCount;
  m_fadeSpeed = fadeSpeed;
  m_isFadeInOnPlay = isFadeInOnPlay;
  if (m_isFadeInOnPlay) {
    SetSourceVolume(0.0f);
    m_fadeState = AudioFadeType::IN;
  }
  if (onStopCallback) m_onStopCallback = std::move(onStopCallback);
}

void CSound::UpdateSound(float dt) {
  if (m_delayTimer) {
    if (m_delayTimer->UpdateTimer(dt)) return;
    m_delayTimer.reset();
  }

  // With speed 0.5 and dt 1/60, each step adds about 0.0083, so a rise from 0 to 1 takes about 120
  // updates. The state turns to NONE in the update after the cap is reached.
  if (m_fadeState == AudioFadeType::IN) {
    // The cap is where a fade-in ends, so the last step does not overshoot it.
    if (m_sourceVolume < m_maxVolume)
      SetSourceVolume(std::min(m_sourceVolume + m_fadeSpeed * dt, m_maxVolume));
    else
      m_fadeState = AudioFadeType::NONE;
  } else if (m_fadeState == AudioFadeType::OUT) {
    if (m_sourceVolume > 0.0f) {
      // SetSourceVolume clamps at 0, so the last step cannot go negative. The callback follows in
      // the next update, once the volume is 0.
      SetSourceVolume(m_sourceVolume - m_fadeSpeed * dt);
    } else {
      m_fadeState = AudioFadeType::NONE;
      RunOnce(m_onDoneFadeOutCallback);
      // The callback put a new clip on the channel: it starts in a later update, after its delay.
      if (m_delayTimer) return;
    }
  }

  if (IsPlaying()) return;
  // A count of 2 plays at once and drops to 1, plays again when the voice is quiet and drops to 0,
  // and the next quiet update ends the channel.
  if (m_loopCount > 0) {
    --m_loopCount;
    ReplaySound();
  } else if (m_loopCount == 0) {
    // Must come before ResetSound, which clears this callback.
    RunOnce(m_onStopCallback);
    ResetSound();
  } else if (m_fadeState != AudioFadeType::OUT) {
    // A negative count is not decremented, so the clip restarts until it is stopped. During a
    // fade-out it stays silent after its end while the fade runs on.
    ReplaySound();
  }
}

void CSound::ReplaySound() {
  if (platform::IAudioOutput* out = Output()) {
    out->Play(m_audioSource, m_clip);
    m_playerStarted = true;
  }
  // A repeat during a fade-out keeps fading out, or the stop it belongs to would never come.
  if (m_isFadeInOnPlay && m_fadeState != AudioFadeType::OUT) {
    // The flag stays set after the first play, so each repeat of a fading clip rises from 0 again.
    SetSourceVolume(0.0f);
    m_fadeState = AudioFadeType::IN;
  }
}

void CSound::ResetSound() {
  StopPlayer();
  m_clip = nullptr;
  m_delayTimer.reset();
  SetSourceVolume(m_maxVolume);
  m_isFadeInOnPlay = false;
  m_loopCount = 0;
  m_fadeState = AudioFadeType::NONE;
  // When the reset is called by the fade-out callback itself, RunOnce has already moved that
  // function out, so this does not destroy it while it runs.
  m_onDoneFadeOutCallback = nullptr;
  m_onStopCallback = nullptr;
  // Done last, because an inactive node offers the channel to GetAvailableSound.
  if (platform::Node* node = GetNode()) node->SetActive(false);
}

void CSound::StopFadeSound(float fadeSpeed, AudioAction onFadeOutCallback) {
  m_fadeSpeed = fadeSpeed;
  m_fadeState = AudioFadeType::OUT;
  m_onDoneFadeOutCallback = std::move(onFadeOutCallback);
}

// Leaves the stored fade-out callback as it is. Fading OUT with none stored brings the volume to 0
// but does not free the channel.
void CSound::FadeSound(AudioFadeType fadeType, float fadeSpeed) {
  m_fadeSpeed = fadeSpeed;
  m_fadeState = fadeType;
}

// A voice id means something only to the runtime that made it, so a channel left from another
// runtime counts as not playing. Asking does not create a voice.
bool CSound::IsPlaying() const {
  platform::Runtime* rt = platform::Runtime::Current();
  return m_audioSource != 0 && rt && rt == m_voiceOwner && rt->Audio().IsPlaying(m_audioSource);
}

float CSound::Volume() const { return m_sourceVolumeSet ? m_sourceVolume : ClampVolume(m_maxVolume); }

std::string CSound::GetAudioName() const { return m_clip ? m_clip->name : std::string(); }

void CSound::SetVolume(float volume) {
  m_maxVolume = ClampVolume(volume);
  // Takes effect in the middle of a fade too: a fade-in jumps to the new cap and ends, while a
  // fade-out goes on downwards from it.
  SetSourceVolume(m_maxVolume);
}

bool CSound::IsBusy() const {
  const platform::Node* node = GetNode();
  return node && node->ActiveSelf();
}

}  // namespace Orvane::Audio
