// A frame-driven countdown: time advances only by the durations its owner passes in.
#pragma once

namespace Orvane::Chrono {

struct TimerData {
  TimerData() = default;
  explicit TimerData(float max) : m_max(max) {}
  TimerData(float max, float multiplier) : m_max(max), m_multiplier(multiplier) {}

  float Max() const { return m_max; }
  void SetMax(float v) { m_max = v; }
  float Cur() const { return m_cur; }
  void SetCur(float v) { m_cur = v; }
  float Multiplier() const { return m_multiplier; }
  void SetMultiplier(float v) { m_multiplier = v; }

 private:
  float m_max = 0.0f;         // seconds
  float m_cur = 0.0f;         // seconds elapsed
  float m_multiplier = 1.0f;  // how fast time runs for this timer
};

class Timer {
 public:
  Timer() = default;
  explicit Timer(float max) : m_data(max) {}
  explicit Timer(double max) : m_data(static_cast<float>(max)) {}
  explicit Timer(int max) : m_data(static_cast<float>(max)) {}
  // Works on its own copy, so the caller's record never changes.
  explicit Timer(const TimerData& data) : m_data(data) {}

  // True while the elapsed time is at or below the duration, false once it has passed it.
  bool UpdateTimer(float dT);
  void Reset() { m_data.SetCur(0.0f); }
  // Gives time back, within [0, duration].
  void AddTime(float time);
  float GetCurrentTime() const { return m_data.Cur(); }
  // Time left; negative once expired.
  float GetDeltaTime() const { return m_data.Max() - m_data.Cur(); }
  // Elapsed over duration, not clamped (above 1 once expired). A duration of 0 or less counts as done: 1.
  float GetPercentage() const;
  const TimerData& Data() const { return m_data; }

 private:
  TimerData m_data;
};

}  // namespace Orvane::Chrono
