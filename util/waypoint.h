// Paths of 2D points walked segment by segment: a waypoint interpolates one segment at a fixed rate of
// progress per second (whatever the segment's length); a pathway chains the segments of a polyline.
#pragma once

#include <optional>
#include <vector>

#include "platform/math.h"

namespace Orvane {

class Waypoint {
 public:
  Waypoint() = default;
  Waypoint(platform::Vec2 start, platform::Vec2 end, float speed) : m_speed(speed), m_min(start), m_max(end), m_cur(start) {}

  // Backward steps run twice as fast. True while the step stays on the segment (0 < p <= 1).
  bool Moving(float dt, bool isBackwards);
  void Reset();

  platform::Vec2 Min() const { return m_min; }
  void SetMin(platform::Vec2 v) { m_min = v; }
  platform::Vec2 Max() const { return m_max; }
  void SetMax(platform::Vec2 v) { m_max = v; }
  platform::Vec2 Cur() const { return m_cur; }
  void SetCur(platform::Vec2 v) { m_cur = v; }
  float Progress() const { return m_progress; }
  void SetProgress(float p) { m_progress = p; }
  platform::Vec2 Mid() const { return (m_min + m_max) / 2.0f; }

  float m_speed = 0.0f;  // progress per second

 private:
  platform::Vec2 m_min;
  platform::Vec2 m_max;
  platform::Vec2 m_cur;
  float m_progress = 0.0f;
};

class CPathwayable {
 public:
  CPathwayable() = default;
  // n points give n - 1 segments; fewer than two points give none.
  CPathwayable(const std::vector<platform::Vec2>& points, float speed);

  // Advances the current segment; steps on to the next one when it is done. False once the path is
  // finished in that direction, and always false on a path without segments (Cur is then left alone).
  bool Moving(float dt, bool isBackwards);
  void Reset();
  // Starts on the segment whose midpoint is nearest to curPos, at the matching progress.
  void SetProgress(platform::Vec2 curPos);
  // The segment whose midpoint is nearest (the earlier one on a tie), which becomes current; none on a path
  // without segments.
  std::optional<Waypoint> GetNearestPoint(platform::Vec2 curPos);

  platform::Vec2 Cur() const { return m_cur; }
  void SetCur(platform::Vec2 v) { m_cur = v; }
  int CurIdx() const { return m_curIdx; }
  const std::vector<Waypoint>& WayPoints() const { return m_wayPoints; }
  bool HasSegments() const { return !m_wayPoints.empty(); }

 private:
  std::vector<Waypoint> m_wayPoints;
  int m_curIdx = 0;
  platform::Vec2 m_cur;
};

}  // namespace Orvane
