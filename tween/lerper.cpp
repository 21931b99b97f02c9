/*
 * Steps through a list of segments and loops over them. TweenLerper passes dt to the segment at
 * CurIdx, copies its values into the target buffer and moves the index when the segment reports
 * its end. A segment goes through a delay, then interpolation, then stays over until Replay. The
 * runner holds the buffer by reference, so the buffer must outlive it.
 */
#include "tween/lerper.h"

#include <algorithm>

#include "platform/runtime.h"
#include "util/math_ext.h"

namespace Orvane::Tween {

TweenLerpData::TweenLerpData(std::vector<float> start, std::vector<float> end, TweenData tweenData)
    : m_start(std::move(start)), m_end(std::move(end)), m_tweenData(tweenData) {
  // Equal lengths keep every index of the step in range.
  const size_t n = std::min(m_start.size(), m_end.size());
  m_start.resize(n);
  m_end.resize(n);
  m_values = m_start;
}

void TweenLerpData::Replay() {
  m_values = m_start;
  m_lerpTimer.reset();
  m_delayTimer.emplace(m_tweenData.m_timeData.m_delay.GetRand());
}

bool TweenLerpData::Lerping(float dt) {
  if (m_delayTimer) {
    if (m_delayTimer->UpdateTimer(dt)) return true;
    m_delayTimer.reset();
    // Time left over from the delay is dropped: the new timer first advances on the next step.
    m_lerpTimer.emplace(m_tweenData.m_timeData.m_duration.GetRand());
    return true;
  }
  if (m_lerpTimer) {
    m_lerpTimer->UpdateTimer(dt);
    // Written as a negated comparison, the test below also ends the segment on a NaN length.
    const float length = m_lerpTimer->Data().Max();
    // A zero-length segment ends here rather than dividing by zero (0 / 0 on a zero-time frame).
    if (!(length > 0.0f)) {
      m_lerpTimer.reset();
      return false;
    }
    const float p = m_lerpTimer->GetCurrentTime() / length;
    // Landing on exactly 1 still interpolates and returns true; this exit needs p above 1.
    if (p > 1.0f) {
      m_lerpTimer.reset();
      return false;
    }
    // Back curves leave the range 0 to 1, so a factor of 1.09 is held at 1 here.
    const float k = MathExtensions::Clamp(CEasings::GetEasing(p, m_tweenData.m_easeType), 0.0f, 1.0f);
    for (size_t i = 0; i < m_values.size(); ++i) m_values[i] = m_start[i] + (m_end[i] - m_start[i]) * k;
    return true;
  }
  return false;
}

void TweenLerpData::Done() {
  m_lerpTimer.reset();
  m_delayTimer.reset();
  m_values = m_end;
}

void TweenLerpData::Swap() { std::swap(m_start, m_end); }

// --- runner ---------------------------------------------------------------------------------------------

TweenLerper::TweenLerper(ITweenTargetData& target, std::vector<TweenLerpData> nodes, LoopData loopData)
    : m_target(target), m_nodes(std::move(nodes)), m_loopData(loopData), m_curLoop(loopData.m_loopCount) {
  m_target.CurIdx = 0;
  ReplayAll();
}

void TweenLerper::ReplayAll() {
  for (TweenLerpData& n : m_nodes) n.Replay();
}

bool TweenLerper::Lerping(float dt) {
  if (m_nodes.empty()) return false;
  if (m_resting) {
    if (platform::AmbientResting()) return true;
    m_resting = false;
  }
  TweenLerpData& node = m_nodes[static_cast<size_t>(m_target.CurIdx)];
  if (node.Lerping(dt)) {
    m_target.TargetData = node.Values();
    return true;
  }
  // Must come before ShouldLoop, which moves CurIdx away from the segment being finished.
  SetDone();
  return ShouldLoop();
}

void TweenLerper::SetDone() {
  if (m_nodes.empty()) return;
  m_target.CurIdx = std::clamp(m_target.CurIdx, 0, static_cast<int>(m_nodes.size()) - 1);
  TweenLerpData& node = m_nodes[static_cast<size_t>(m_target.CurIdx)];
  node.Done();
  m_target.TargetData = node.Values();
}

void TweenLerper::FastForward() {
  if (m_nodes.empty()) return;
  m_target.CurIdx = static_cast<int>(m_nodes.size()) - 1;
  SetDone();
}

bool TweenLerper::ShouldLoop() {
  const int n = static_cast<int>(m_nodes.size());
  m_target.CurIdx += m_delta;
  if (m_target.CurIdx >= 0 && m_target.CurIdx < n) return true;
  if (m_curLoop == 0) {
    m_target.CurIdx = std::clamp(m_target.CurIdx, 0, n - 1);
    return false;
  }
  if (m_loopData.m_loopType == Loop::Yoyo) {
    // With three segments the index has reached 3; turning brings it back to 2, and the next pass
    // runs 2, 1, 0 with swapped ends.
    m_delta = -m_delta;
    m_target.CurIdx += m_delta;
    for (TweenLerpData& node : m_nodes) node.Swap();
  } else {
    m_target.CurIdx = 0;
  }
  // A yoyo spends one loop per direction, so a count of 1 runs there and back. A negative count is
  // left alone and never runs out.
  if (m_curLoop > 0) --m_curLoop;
  // Follows the swap because Replay copies m_start into the values.
  ReplayAll();
  // An endless loop waits for the next touch between passes, a yoyo back at its start.
  if (m_curLoop < 0 && m_delta > 0 && platform::AmbientResting()) m_resting = true;
  return true;
}

}  // namespace Orvane::Tween
