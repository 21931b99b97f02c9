/*
 * Steps a point from start to end, with the presence of the timer marking a glide in progress.
 */
#include "util/lerp.h"

#include "util/math_ext.h"

namespace Orvane::Generic {

CLerp::CLerp(platform::Vec2 start, platform::Vec2 end, float duration)
    : m_start(start), m_end(end), m_duration(duration) {
  Replay();
}

void CLerp::Replay() { m_timer.emplace(m_duration); }

bool CLerp::IsLerping(float dt, platform::Vec2& cur) {
  cur = {0.0f, 0.0f};
  if (!m_timer) return false;
  if (m_timer->UpdateTimer(dt)) {
    const float t = MathExtensions::Clamp(m_timer->GetPercentage(), 0.0f, 1.0f);
    cur = platform::Vec2::Lerp(m_start, m_end, t);
  } else {
    // Landing exactly on the end drops the timer, so later calls return false until Replay.
    cur = m_end;
    m_timer.reset();
  }
  return true;
}

}  // namespace Orvane::Generic
