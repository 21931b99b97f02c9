// A linear glide between two points over a duration, stepped by the caller's frame time.
#pragma once

#include <optional>

#include "platform/math.h"
#include "util/timer.h"

namespace Orvane::Generic {

class CLerp {
 public:
  CLerp() = default;
  CLerp(platform::Vec2 start, platform::Vec2 end, float duration);

  // Starts over with a fresh timer.
  void Replay();
  // Advances by dt; true while gliding and on the step that arrives (cur = end), false afterwards.
  bool IsLerping(float dt, platform::Vec2& cur);
  bool HasTimer() const { return m_timer.has_value(); }

  platform::Vec2 m_start;
  platform::Vec2 m_end;
  float m_duration = 0.0f;  // seconds

 private:
  std::optional<Chrono::Timer> m_timer;
};

}  // namespace Orvane::Generic
