// The input seam for tests and scripted runs: taps, presses, drags and cancels at nodes or screen points,
// spread over frames and fed to the same dispatch path as the mouse and touch.
#pragma once

#include <deque>
#include <functional>

#include "platform/input.h"

namespace platform {

class Node;

class InputDriver {
 public:
  explicit InputDriver(Input& input, int pointerId = 0) : m_input(input), m_pointer(pointerId) {}

  // Screen point of a node: the centre of its rectangle.
  static Vec2 PointOf(const Node& node);

  // Down and up in one frame.
  void Tap(Vec2 at);
  // Down, held for `frames` frames, then up.
  void Press(Vec2 at, int frames);
  // Down at `from`, `steps` moves (one a frame) to `to`, then up there.
  void Drag(Vec2 from, Vec2 to, int steps);
  void Down(Vec2 at);
  void Move(Vec2 to);
  void Up(Vec2 at);
  void Cancel();

  // Feeds this frame's events; call once before each frame.
  void Step();
  bool Busy() const { return !m_steps.empty(); }

 private:
  Input& m_input;
  int m_pointer;
  std::deque<std::function<void()>> m_steps;  // one entry a frame
};

}  // namespace platform
