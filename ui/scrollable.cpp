/*
 * Moves nodes along an axis within limits, in two independent ways. CScrollable is driven by its
 * caller: begin, deltas, end, plus a per-frame update that reads the node's position back to learn
 * the drag speed and then glides with it. UIScrollable listens to its own gesture handler and
 * moves at once on each swipe, without a glide; its per-frame update only watches for a changed
 * root width.
 */
#include "ui/scrollable.h"

#include <algorithm>
#include <cmath>

#include "platform/node.h"
#include "util/math_ext.h"
#include "util/rect_ext.h"

namespace Orvane::UI {

CScrollable::CScrollable(platform::Node* target, SwipeAxis axis, platform::Vec2 limit)
    : m_target(target ? target->Handle() : platform::Ref<platform::Node>()),
      m_axisInt(axis == SwipeAxis::Vertical ? 1 : 0),
      m_limit(limit) {
  if (target) m_prevPos = target->AnchoredPosition();
}

float CScrollable::Clamped(float v) const { return MathExtensions::Clamp(v, m_limit.x, m_limit.y); }

void CScrollable::OnBeginScroll() { m_scrolling = true; }

void CScrollable::OnScroll(platform::Vec2 delta) {
  platform::Node* node = m_target.get();
  if (!node) return;
  const platform::Vec2 d = RectNodeExtensions::GetScaledPos(*node, delta);
  platform::Vec2 pos = node->AnchoredPosition();
  if (m_axisInt == 0)
    pos.x = Clamped(pos.x + d.x);
  else
    pos.y = Clamped(pos.y + d.y);
  node->SetAnchoredPosition(pos);
}

void CScrollable::OnEndScroll() { m_scrolling = false; }

void CScrollable::UpdateScroll(float dt) {
  platform::Node* node = m_target.get();
  if (!node) return;
  platform::Vec2 pos = node->AnchoredPosition();
  if (m_scrolling) {
    if (dt > 0.0f) {
      const platform::Vec2 measured = (pos - m_prevPos) * (1.0f / dt);
      // Blends toward the measured speed so that one jerky frame does not set the glide: at dt 0.1
      // the velocity moves 20% of the way, from dt 0.5 on it takes the measurement whole.
      const float t = std::min(2.0f * dt, 1.0f);
      m_velocity = m_velocity + (measured - m_velocity) * t;
    }
  } else {
    float v = (m_axisInt == 0 ? m_velocity.x : m_velocity.y) * std::pow(m_decelerationRate, dt);
    // Exponential decay never reaches zero by itself: a speed of 1000 falls to 10 after half a
    // second, and below 1 it is cut to a stop.
    if (std::fabs(v) < 1.0f) v = 0.0f;
    if (m_axisInt == 0) {
      m_velocity.x = v;
      pos.x = Clamped(pos.x + v * dt);
    } else {
      m_velocity.y = v;
      pos.y = Clamped(pos.y + v * dt);
    }
    node->SetAnchoredPosition(pos);
  }
  m_prevPos = pos;
}

// --- sideways strip ----------------------------------------------------------------------------------------

UIScrollable::UIScrollable() = default;
UIScrollable::~UIScrollable() = default;

void UIScrollable::VisitFields(platform::FieldVisitor& v) {
  platform::Component::VisitFields(v);
  platform::Visit(v, "m_reference", m_reference, platform::Required);
}

void UIScrollable::Start() {
  platform::Node* node = GetNode();
  if (!node) return;
  m_rt = node->Handle();
  m_root = node->Root()->Handle();
  m_gestureHandler = std::make_unique<CGestureHandler>(node);
  m_gestureHandler->SetDraggable();
  m_gestureHandler->OnSwipingListeners.Add([this](const SwipeEventData& e) { OnSwiping(e); });
}

void UIScrollable::Update(float dt) {
  (void)dt;
  UpdateLimit();
}

void UIScrollable::UpdateLimit() {
  platform::Node* node = m_rt.get();
  platform::Node* root = m_root.get();
  platform::Node* reference = m_reference.get();
  if (!node || !root || !reference) return;
  const float width = root->Size().x;
  // The stored width starts at 0, so the first real width passes. Float noise in an unchanged
  // width must not, since the code below resets the scroll position.
  if (std::fabs(width - m_rootWidth) <= 1e-5f * std::max(1.0f, std::fabs(width))) return;
  m_rootWidth = width;
  const float h = std::fabs(reference->Size().x - m_rootWidth) / 2.0f;
  const float x = reference->AnchoredPosition().x;
  // With a reference 1600 wide at x 50 in a root 1000 wide, h is 300, m_left 250 and m_right 350,
  // so x runs from -350 to 250. The two add up to 2h, never negative, which keeps the clamp bounds
  // in order.
  m_left = h - x;
  m_right = h + x;
  node->SetAnchoredPosition({m_left, node->AnchoredPosition().y});
}

void UIScrollable::OnSwiping(const SwipeEventData& e) {
  platform::Node* node = m_rt.get();
  if (!node) return;
  m_delta = RectNodeExtensions::GetScaledPos(*node, e.Delta);
  const float x = MathExtensions::Clamp(node->AnchoredPosition().x + m_delta.x, -m_right, m_left);
  node->SetAnchoredPosition({x, node->AnchoredPosition().y});
}

}  // namespace Orvane::UI
