// The segment runner shared by every tween kind: numeric segments with a random delay and duration each,
// eased and clamped interpolation, and looping by restarting or by going back and forth.
#pragma once

#include <optional>
#include <vector>

#include "tween/target.h"
#include "tween/tween_data.h"
#include "util/timer.h"

namespace Orvane::Tween {

// One numeric segment from m_start to m_end (arrays of equal length).
class TweenLerpData {
 public:
  TweenLerpData(std::vector<float> start, std::vector<float> end, TweenData tweenData);

  // Values back to the start and a fresh random delay; the duration is drawn when the delay ends.
  void Replay();
  // One step: false once the segment is over. The step in which the delay ends does not interpolate.
  bool Lerping(float dt);
  // Drops both timers and lands on the end values.
  void Done();
  void Swap();

  const std::vector<float>& Values() const { return m_values; }
  const std::vector<float>& Start() const { return m_start; }
  const std::vector<float>& End() const { return m_end; }
  const TweenData& Data() const { return m_tweenData; }
  bool InDelay() const { return m_delayTimer.has_value(); }
  // Lengths drawn for the running delay and lerp; 0 while there is none.
  float Delay() const { return m_delayTimer ? m_delayTimer->Data().Max() : 0.0f; }
  float Duration() const { return m_lerpTimer ? m_lerpTimer->Data().Max() : 0.0f; }

 private:
  std::vector<float> m_start;
  std::vector<float> m_end;
  TweenData m_tweenData;
  std::optional<Chrono::Timer> m_lerpTimer;
  std::optional<Chrono::Timer> m_delayTimer;
  std::vector<float> m_values;
};

class TweenLerper {
 public:
  // Resets at once: every segment replayed, first segment, forward.
  TweenLerper(ITweenTargetData& target, std::vector<TweenLerpData> nodes, LoopData loopData);

  // One step of the segment at CurIdx; false when the last pass is over.
  bool Lerping(float dt);
  // Finishes the segment at CurIdx: its exact end goes into the buffer.
  void SetDone();
  // Jumps to the last segment and finishes it.
  void FastForward();

  int CurIdx() const { return m_target.CurIdx; }
  // Loops still to run; negative means endless.
  int CurLoop() const { return m_curLoop; }
  int Delta() const { return m_delta; }
  const std::vector<TweenLerpData>& Nodes() const { return m_nodes; }

 private:
  bool ShouldLoop();
  void ReplayAll();

  ITweenTargetData& m_target;
  std::vector<TweenLerpData> m_nodes;
  LoopData m_loopData;
  int m_curLoop = 0;
  int m_delta = 1;
  bool m_resting = false;
};

}  // namespace Orvane::Tween
