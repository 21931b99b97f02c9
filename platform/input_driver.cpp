/*
 * Turns gestures into a queue of closures that call Input's pointer methods when Step() takes them
 * out, one entry a call. Queuing sends nothing by itself, and gestures queued in a row play one
 * after another with the same pointer id.
 */
#include "platform/input_driver.h"

#include <algorithm>

#include "platform/node.h"

namespace platform {

Vec2 InputDriver::PointOf(const Node& node) { return node.WorldCenter(); }

void InputDriver::Tap(Vec2 at) {
  m_steps.push_back([this, at] {
    m_input.PointerDown(m_pointer, at);
    m_input.PointerUp(m_pointer, at);
  });
}

void InputDriver::Press(Vec2 at, int frames) {
  m_steps.push_back([this, at] { m_input.PointerDown(m_pointer, at); });
  // With frames = 3 this adds two empty steps, so the up is sent three steps after the down.
  for (int i = 1; i < std::max(frames, 1); ++i) m_steps.push_back([] {});
  m_steps.push_back([this, at] { m_input.PointerUp(m_pointer, at); });
}

void InputDriver::Drag(Vec2 from, Vec2 to, int steps) {
  steps = std::max(steps, 1);
  m_steps.push_back([this, from] { m_input.PointerDown(m_pointer, from); });
  for (int i = 1; i <= steps; ++i) {
    // From x = 0 to 100 in 4 steps the moves go to 25, 50, 75 and 100.
    const Vec2 p = Vec2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps));
    m_steps.push_back([this, p] { m_input.PointerMove(m_pointer, p); });
  }
  m_steps.push_back([this, to] { m_input.PointerUp(m_pointer, to); });
}

void InputDriver::Down(Vec2 at) { m_steps.push_back([this, at] { m_input.PointerDown(m_pointer, at); }); }
void InputDriver::Move(Vec2 to) { m_steps.push_back([this, to] { m_input.PointerMove(m_pointer, to); }); }
void InputDriver::Up(Vec2 at) { m_steps.push_back([this, at] { m_input.PointerUp(m_pointer, at); }); }
void InputDriver::Cancel() { m_steps.push_back([this] { m_input.PointerCancel(m_pointer); }); }

void InputDriver::Step() {
  if (m_steps.empty()) return;
  // Taken out before it runs, so a step may queue further ones.
  auto step = std::move(m_steps.front());
  m_steps.pop_front();
  step();
}

}  // namespace platform
