// What the supermarket's draggable items share: their node's drags reported to them, following the finger in
// scene units, and a straight glide of the node to a spot (back home, into a bag, along the belt).
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "ui/gesture_handler.h"
#include "util/lerp.h"

namespace platform {
class Node;
}

namespace Quillberry::Supermarket {

class DragGlide {
 public:
  static constexpr float kWiggleDuration = 0.45f;  // seconds
  static constexpr float kWiggleDegrees = 12.0f;   // first swing; the swings die down
  static constexpr const char* kTapSound = "pop";
  using SwipeCall = std::function<void(const Orvane::UI::SwipeEventData&)>;

  // Reports drags of `node` to the three calls (replacing an earlier wiring); a call is skipped once `owner`
  // is gone.
  void Listen(platform::Component& owner, platform::Node& node, SwipeCall start, SwipeCall swiping, SwipeCall end);
  // Also answers a tap that is no drag (after Listen): `tapped` runs (without one, the pop sounds) and the
  // node wiggles for a moment, so a child's tap never goes unanswered.
  void ListenTap(platform::Component& owner, std::function<void()> tapped);
  bool IsWiggling() const { return m_wiggleLeft > 0.0f; }
  // Moves `node` by the swipe, in scene units.
  static void Follow(platform::Node& node, const Orvane::UI::SwipeEventData& e);

  // Glides `node` from `from` to `to` in `duration` seconds, replacing a glide that runs.
  void Glide(platform::Node& node, platform::Vec2 from, platform::Vec2 to, float duration);
  // From where the node is now.
  void GlideTo(platform::Node& node, platform::Vec2 to, float duration);
  // Advances a running glide and a wiggle, and places the node. True on the step that ends it: the one after the step that
  // lands the node on the spot.
  bool Step(float dt);
  bool IsGliding() const { return m_lerp.has_value(); }
  void Stop() { m_lerp.reset(); }

 private:
  std::unique_ptr<Orvane::UI::CGestureHandler> m_gestures;
  platform::NodeRef m_node;
  std::optional<Orvane::Generic::CLerp> m_lerp;
  platform::NodeRef m_wiggleNode;
  float m_wiggleLeft = 0.0f;  // seconds
};

}  // namespace Quillberry::Supermarket
