/*
 * Moves a position along a polyline, one segment per call. The pathway hands each time step to its
 * current segment, copies that segment's position, and changes index when the segment reports it
 * is done. Each segment keeps its own progress between calls.
 */
#include "util/waypoint.h"

#include <algorithm>

namespace Orvane {

bool Waypoint::Moving(float dt, bool isBackwards) {
  const float f = isBackwards ? -2.0f : 1.0f;
  const float p = m_progress + f * m_speed * dt;
  m_cur = platform::Vec2::Lerp(m_min, m_max, std::clamp(p, 0.0f, 1.0f));
  m_progress = std::clamp(p, 0.0f, 1.0f);
  // Tests the unclamped p, so an overshoot ends the segment: progress 0.9 plus a step of 0.2 gives
  // 1.1, stored as 1 but returned as false.
  return p > 0.0f && p <= 1.0f;
}

void Waypoint::Reset() {
  m_progress = 0.0f;
  m_cur = m_min;
}

CPathwayable::CPathwayable(const std::vector<platform::Vec2>& points, float speed) {
  // Also keeps the unsigned size() - 1 from wrapping on an empty list.
  if (points.size() >= 2) {
    m_wayPoints.reserve(points.size() - 1);
    for (size_t i = 0; i + 1 < points.size(); ++i) m_wayPoints.emplace_back(points[i], points[i + 1], speed);
  }
}

bool CPathwayable::Moving(float dt, bool isBackwards) {
  if (m_wayPoints.empty()) return false;
  Waypoint& w = m_wayPoints[static_cast<size_t>(m_curIdx)];
  const bool moving = w.Moving(dt, isBackwards);
  m_cur = w.Cur();
  if (moving) return true;
  const int last = static_cast<int>(m_wayPoints.size()) - 1;
  if ((!isBackwards && m_curIdx == last) || (isBackwards && m_curIdx == 0)) return false;
  // Overshoot isn't carried over; the neighbour resumes from its own stored progress on the next
  // call.
  m_curIdx = std::clamp(m_curIdx + (isBackwards ? -1 : 1), 0, last);
  return true;
}

void CPathwayable::Reset() {
  m_curIdx = 0;
  for (Waypoint& w : m_wayPoints) w.Reset();
}

std::optional<Waypoint> CPathwayable::GetNearestPoint(platform::Vec2 curPos) {
  if (m_wayPoints.empty()) return std::nullopt;
  size_t best = 0;
  float bestDistance = platform::Vec2::Distance(curPos, m_wayPoints[0].Mid());
  for (size_t i = 1; i < m_wayPoints.size(); ++i) {
    const float d = platform::Vec2::Distance(curPos, m_wayPoints[i].Mid());
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  m_curIdx = static_cast<int>(best);
  // Returns a copy, so SetProgress goes through m_curIdx to change the stored segment.
  return m_wayPoints[best];
}

void CPathwayable::SetProgress(platform::Vec2 curPos) {
  Reset();
  if (!GetNearestPoint(curPos)) return;
  Waypoint& w = m_wayPoints[static_cast<size_t>(m_curIdx)];
  const float length = platform::Vec2::Distance(w.Min(), w.Max());
  // A segment of length zero is complete from the start.
  const float p = length > 0.0f ? platform::Vec2::Distance(curPos, w.Min()) / length : 1.0f;
  // Uses straight distance from the start, not a projection: on length 10, a point 4 away gives
  // 0.4, and one 15 away clamps to 1.
  w.SetProgress(std::clamp(p, 0.0f, 1.0f));
}

}  // namespace Orvane
