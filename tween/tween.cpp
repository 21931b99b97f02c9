/*
 * Ties one value buffer to one target and, while playing, to a segment runner. Play creates the
 * runner, UpdateTween lets it write the buffer and then applies the buffer to the target, and Stop
 * destroys it, so the runner's existence is what IsPlaying reports.
 */
#include "tween/tween.h"

#include <cmath>

#include "platform/node.h"
#include "platform/runtime.h"

namespace Orvane::Tween {

void WarnTweenOnce(bool& warned, const std::string& text) {
  if (warned) return;
  // The flag is set even when there is no current runtime to log to.
  warned = true;
  if (platform::Runtime* rt = platform::Runtime::Current()) rt->GetLog().Warning(text);
}

template <class T>
CTween<T>::CTween(TargetType type, platform::Node* node, std::string id)
    : m_ownedTarget(TweenTargetFactory<T>::Create(type, node)), m_target(m_ownedTarget.get()), m_id(std::move(id)) {
  m_values.TargetData.assign(T::kCount, 0.0f);
}

template <class T>
CTween<T>::CTween(ITweenTarget<T>* target, std::string id) : m_target(target), m_id(std::move(id)) {
  m_values.TargetData.assign(T::kCount, 0.0f);
}

template <class T>
void CTween<T>::Play(std::vector<TweenLerpData> segments, LoopData loop) {
  // Stopping first means that a refused Play still ends the previous run.
  Stop();
  if (segments.empty()) {
    WarnTweenOnce(m_warned, "tween has no segments, not played: " + m_id);
    return;
  }
  if (!HasTarget()) {
    WarnTweenOnce(m_warned, "tween has no target, not played: " + m_id);
    return;
  }
  // The runner keeps a reference to m_values, which is one reason the class cannot be copied.
  m_lerper.emplace(m_values, std::move(segments), loop);
}

template <class T>
void CTween<T>::Play(TweenLerpData segment, LoopData loop) {
  std::vector<TweenLerpData> segments;
  segments.push_back(std::move(segment));
  Play(std::move(segments), loop);
}

template <class T>
void CTween<T>::FastForward() {
  if (!m_lerper) return;
  m_lerper->FastForward();
  SetValues();
  Stop();
}

template <class T>
bool CTween<T>::UpdateTween(float dt) {
  // While paused, the timers stand still and the target is not checked.
  if (m_isPaused) return true;
  // A broken frame time would stick in the timers for good.
  if (!(dt >= 0.0f) || !std::isfinite(dt)) dt = 0.0f;
  if (!m_lerper) return false;
  if (!HasTarget()) {
    // The animated object was destroyed: end without touching it.
    Stop();
    return false;
  }
  if (m_lerper->Lerping(dt)) {
    m_target->SetTargetData(m_values);
    return true;
  }
  // ShouldLoop has clamped CurIdx back into range, so this lands on the segment that just ended.
  m_lerper->SetDone();
  m_target->SetTargetData(m_values);
  Stop();
  return false;
}

template <class T>
void CTween<T>::SetValues() {
  if (HasTarget()) m_target->SetTargetData(m_values);
}

template <class T>
std::vector<float> CTween<T>::Values() {
  // Overwrites the buffer; without a target, the last stored values are returned.
  if (HasTarget()) m_target->GetTargetData(m_values);
  return m_values.TargetData;
}

template <class T>
void CTween<T>::SetValues(std::vector<float> values) {
  m_values.TargetData = std::move(values);
  SetValues();
}

// The template bodies are in this source file, so a new kind needs a line here to link.
template class CTween<TweenMoveData>;
template class CTween<TweenScaleData>;
template class CTween<TweenRotationData>;
template class CTween<TweenFadeData>;
template class CTween<TweenColorData>;
template class CTween<TweenNumberData>;
template class CTween<TweenAnimData>;

}  // namespace Orvane::Tween
