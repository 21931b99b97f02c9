/*
 * Turns raw pointer events into taps, swipes and presses. The Set methods choose the gestures by
 * wiring callbacks into the node's PointerDispatcher, and those callbacks pass events on to the
 * public listener lists. m_isSwiping links drags with clicks, and m_onDown links presses with
 * UpdateHandler, which has to be called regularly for press time to grow.
 */
#include "ui/gesture_handler.h"

#include <cmath>

#include "platform/components/pointer.h"
#include "platform/node.h"

namespace Orvane::UI {

using platform::PointerEvent;
using platform::PointerEventType;

// A tie counts as vertical, so (3, -3) is a vertical swipe.
SwipeAxis SwipeEventData::Axis() const {
  return std::fabs(Delta.x) > std::fabs(Delta.y) ? SwipeAxis::Horizontal : SwipeAxis::Vertical;
}

// Right is 1 and left is -1, but on the vertical axis the sign is reversed: (2, -5) gives 1. Zero
// comes back only when there is no movement at all.
int SwipeEventData::Direction() const {
  if (Axis() == SwipeAxis::Horizontal) return Delta.x > 0 ? 1 : (Delta.x < 0 ? -1 : 0);
  return Delta.y > 0 ? -1 : (Delta.y < 0 ? 1 : 0);
}

CGestureHandler::CGestureHandler(platform::Node* node) {
  if (!node) return;
  // An existing dispatcher is reused, so several handlers can share one node.
  auto* dispatcher = node->GetComponent<platform::PointerDispatcher>();
  if (!dispatcher) dispatcher = node->AddComponent<platform::PointerDispatcher>();
  m_dispatcher = dispatcher;
}

CGestureHandler::~CGestureHandler() {
  platform::PointerDispatcher* d = m_dispatcher.get();
  if (!d) return;
  // The wired callbacks capture this, so they must leave the dispatcher before the handler is
  // gone. Removal is by id, which leaves the listeners of others in place.
  for (const Wiring& w : m_wires)
    if (auto* entry = d->FindEntry(w.type)) entry->listeners.Remove(w.id);
}

void CGestureHandler::Wire(PointerEventType type, std::function<void(const PointerEvent&)> cb) {
  platform::PointerDispatcher* d = m_dispatcher.get();
  if (!d) return;
  platform::PointerDispatcher::Entry* entry = d->FindEntry(type);
  if (!entry) entry = &d->AddEntry(type);
  // One callback is kept per event type: wiring a type again replaces the old one, so calling a
  // Set method twice does not deliver events twice.
  for (Wiring& w : m_wires)
    if (w.type == type) {
      entry->listeners.Remove(w.id);
      w.id = entry->listeners.Add(std::move(cb));
      return;
    }
  m_wires.push_back({type, entry->listeners.Add(std::move(cb))});
}

void CGestureHandler::SetTappable() {
  Wire(PointerEventType::Click, [this](const PointerEvent& ev) { OnClick(ev); });
}

void CGestureHandler::SetDraggable() {
  Wire(PointerEventType::BeginDrag, [this](const PointerEvent& ev) { OnBeginDrag(ev); });
  Wire(PointerEventType::Drag, [this](const PointerEvent& ev) { OnDrag(ev); });
  Wire(PointerEventType::EndDrag, [this](const PointerEvent& ev) { OnEndDrag(ev); });
}

void CGestureHandler::SetPressable() {
  Wire(PointerEventType::Up, [this](const PointerEvent& ev) { OnUp(ev); });
  Wire(PointerEventType::Down, [this](const PointerEvent& ev) { OnDown(ev); });
}

void CGestureHandler::OnClick(const PointerEvent& ev) {
  // A click that arrives while a swipe is still under way is not a tap.
  if (m_isSwiping) return;
  if (OnTapListeners.Empty()) return;
  OnTapListeners.Invoke(ev.position);
}

void CGestureHandler::OnBeginDrag(const PointerEvent& ev) {
  if (OnStartSwipeListeners.Empty()) return;
  // The finger took hold where it went down, not where the platform saw a drag begin.
  m_beginSwipePos = ev.pressPosition;
  OnStartSwipeListeners.Invoke(SwipeEventData(ev.delta, ev.position));
}

void CGestureHandler::OnDrag(const PointerEvent& ev) {
  if (OnSwipingListeners.Empty()) return;
  // The distance must exceed the threshold, and it is tested only until the swipe begins. With a
  // threshold of 10 and a press at (100, 100), a drag to (110, 100) is ignored, and one to (112,
  // 100) starts the swipe with a delta of (12, 0).
  if (!m_isSwiping && platform::Vec2::Distance(ev.position, m_beginSwipePos) <= m_swipDistanceTreshold) return;
  // The first swipe carries the whole way from the press, so the dragged thing lands under the finger.
  const platform::Vec2 delta = m_isSwiping ? ev.delta : ev.position - m_beginSwipePos;
  m_isSwiping = true;
  OnSwipingListeners.Invoke(SwipeEventData(delta, ev.position));
}

void CGestureHandler::OnEndDrag(const PointerEvent& ev) {
  // The end listeners run before the reset, so m_isSwiping still has its value from the drag
  // during their calls.
  if (!OnEndSwipeListeners.Empty()) OnEndSwipeListeners.Invoke(SwipeEventData(ev.delta, ev.position));
  m_beginSwipePos = {0, 0};
  m_isSwiping = false;
}

void CGestureHandler::OnDown(const PointerEvent& ev) {
  (void)ev;
  m_onDown = true;
  if (!OnStartPressListeners.Empty()) OnStartPressListeners.Invoke();
}

void CGestureHandler::UpdateHandler(float dt) {
  // Time counts only between a down and an up event.
  if (!m_onDown) return;
  m_pressTime += dt;
  if (!OnPressingListeners.Empty()) OnPressingListeners.Invoke(dt);
}

void CGestureHandler::OnUp(const PointerEvent& ev) {
  (void)ev;
  m_onDown = false;
  if (OnEndPressListeners.Empty()) return;
  OnEndPressListeners.Invoke(m_pressTime);
  m_pressTime = 0.0f;
}

}  // namespace Orvane::UI
