// The pointing hand of the restock and rotten-item hints: glides from one point to another, rests there,
// jumps back and glides again until hidden, and can pulse. Its owning mode steps it every frame.
#pragma once

#include <memory>
#include <optional>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "tween/tweens.h"
#include "util/lerp.h"
#include "util/timer.h"

namespace platform {
class Node;
}

namespace Quillberry::Supermarket {

class QGRHandPointer : public platform::Component {
 public:
  static constexpr float m_pulseScale = 1.05f;
  static constexpr float m_pulseDuration = 0.5f;  // seconds of one pulse half

  // Takes the node and hides the hand.
  void InitHandPointer();
  // Hiding also forgets the glide, the pulse and the rest timer.
  QGRHandPointer& Show(bool flag);
  // Scales the hand to 1.05 and back, endlessly.
  QGRHandPointer& Pulse();
  // Glides between two world positions for `duration` seconds, then rests as long on the target.
  QGRHandPointer& Move(platform::Vec2 from, platform::Vec2 to, float duration);
  void UpdateHandPointer(float dt);

  bool IsGliding() const { return m_lerper.has_value(); }
  bool IsPulsing() const { return m_tweenPulse != nullptr; }

 private:
  platform::Node* Own() const { return m_node.get(); }

  platform::Ref<platform::Node> m_node;
  std::optional<Orvane::Generic::CLerp> m_lerper;
  std::unique_ptr<Orvane::Tween::CTweenScale> m_tweenPulse;
  std::optional<Orvane::Chrono::Timer> m_timerMoveDelay;
};

}  // namespace Quillberry::Supermarket
