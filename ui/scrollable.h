// Scrolling a node along one axis between limits: CScrollable follows the finger and glides to a stop with
// exponentially decaying speed; UIScrollable drags its node sideways within limits from a reference width.
#pragma once

#include <memory>

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "ui/gesture_handler.h"

namespace platform {
class Node;
}

namespace Orvane::UI {

class CScrollable {
 public:
  CScrollable(platform::Node* target, SwipeAxis axis, platform::Vec2 limit);

  void OnBeginScroll();
  // Adds the screen delta, in canvas units, on the axis and keeps the result within the limits.
  void OnScroll(platform::Vec2 delta);
  void OnEndScroll();
  // Every frame: tracks the speed while dragged, glides and decays it otherwise.
  void UpdateScroll(float dt);

  bool IsScrolling() const { return m_scrolling; }
  platform::Vec2 Velocity() const { return m_velocity; }
  void SetVelocity(platform::Vec2 v) { m_velocity = v; }
  platform::Vec2 Limit() const { return m_limit; }
  void SetLimit(platform::Vec2 limit) { m_limit = limit; }

 private:
  float Clamped(float v) const;

  platform::Ref<platform::Node> m_target;
  int m_axisInt = 0;            // 0 = x, 1 = y
  platform::Vec2 m_limit;       // lowest (x) and highest (y) position on the axis, canvas units
  platform::Vec2 m_velocity;    // canvas units per second
  platform::Vec2 m_prevPos;
  float m_decelerationRate = 0.0001f;  // fraction of the speed left after one second of gliding
  bool m_scrolling = false;
};

class UIScrollable : public platform::Component {
 public:
  UIScrollable();
  ~UIScrollable() override;
  void VisitFields(platform::FieldVisitor& v) override;
  void Start() override;
  void Update(float dt) override;
  // Recomputes the range when the screen width changed and puts the content at its left end.
  void UpdateLimit();

  // Moves the content by a swipe that began on a child with a pointer handler of its own (a tappable tile).
  void Scroll(const SwipeEventData& e) { OnSwiping(e); }

  platform::NodeRef m_reference;
  float Left() const { return m_left; }
  float Right() const { return m_right; }

 private:
  void OnSwiping(const SwipeEventData& e);
  platform::Ref<platform::Node> m_rt;
  platform::Ref<platform::Node> m_root;
  std::unique_ptr<CGestureHandler> m_gestureHandler;
  float m_rootWidth = 0.0f;  // canvas units
  float m_left = 0.0f;
  float m_right = 0.0f;  // the allowed x range is -m_right .. m_left
  platform::Vec2 m_delta;
};

}  // namespace Orvane::UI
