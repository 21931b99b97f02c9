// Per-node gesture handler: turns the node's pointer events into taps, swipes (past a 20-pixel dead
// zone) and presses with their held time, and fans each out to its subscribers.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/components/pointer.h"
#include "platform/fields.h"
#include "platform/input.h"
#include "platform/math.h"

namespace platform {
class Node;
}

namespace Orvane::UI {

enum class SwipeAxis { Horizontal = 0, Vertical = 1 };
constexpr std::array<const char*, 2> FieldEnumNames(SwipeAxis) {
  return {"Horizontal", "Vertical"};
}

struct SwipeEventData {
  platform::Vec2 Delta;  // pointer movement since the previous pointer event, screen pixels
  platform::Vec2 Pos;    // pointer position, screen pixels, y up

  SwipeEventData() = default;
  SwipeEventData(platform::Vec2 delta, platform::Vec2 pos) : Delta(delta), Pos(pos) {}
  // A tie counts as vertical.
  SwipeAxis Axis() const;
  // Horizontal: sign of the x movement; vertical: moving up gives -1, down +1; 0 without movement.
  int Direction() const;
};

// Subscribers called in subscription order; removal by the id that Add returned.
template <class... Args>
class Multicast {
 public:
  using Id = uint64_t;
  using Callback = std::function<void(Args...)>;
  Id Add(Callback cb) {
    m_items.emplace_back(++m_next, std::move(cb));
    return m_next;
  }
  bool Remove(Id id) {
    for (auto it = m_items.begin(); it != m_items.end(); ++it)
      if (it->first == id) {
        m_items.erase(it);
        return true;
      }
    return false;
  }
  void Clear() { m_items.clear(); }
  size_t Count() const { return m_items.size(); }
  bool Empty() const { return m_items.empty(); }
  void Invoke(Args... args) const {
    // By index: a subscriber may unsubscribe while being called.
    for (size_t i = 0; i < m_items.size(); ++i) {
      Callback cb = m_items[i].second;
      cb(args...);
    }
  }

 private:
  std::vector<std::pair<Id, Callback>> m_items;
  Id m_next = 0;
};

class CGestureHandler {
 public:
  static constexpr float m_swipDistanceTreshold = 20.0f;  // screen pixels from the press before a drag is a swipe

  // Binds to the node's pointer dispatcher, adding one when the node has none. Wires no gesture yet.
  explicit CGestureHandler(platform::Node* node);
  // Unhooks from the dispatcher, so a dispatcher that outlives the handler never calls into it.
  ~CGestureHandler();
  CGestureHandler(const CGestureHandler&) = delete;
  CGestureHandler& operator=(const CGestureHandler&) = delete;

  // Each wiring registers its callbacks once per event type, however often it is called.
  void SetTappable();
  void SetDraggable();
  void SetPressable();
  // Once per frame, by the owner: drives the press timer.
  void UpdateHandler(float dt);

  bool IsSwiping() const { return m_isSwiping; }
  bool IsDown() const { return m_onDown; }
  float PressTime() const { return m_pressTime; }
  platform::PointerDispatcher* Dispatcher() const { return m_dispatcher.get(); }

  Multicast<platform::Vec2> OnTapListeners;
  Multicast<const SwipeEventData&> OnStartSwipeListeners;
  Multicast<const SwipeEventData&> OnSwipingListeners;
  Multicast<const SwipeEventData&> OnEndSwipeListeners;
  Multicast<> OnStartPressListeners;
  Multicast<float> OnPressingListeners;
  Multicast<float> OnEndPressListeners;

 private:
  struct Wiring {
    platform::PointerEventType type;
    uint64_t id = 0;
  };
  void Wire(platform::PointerEventType type, std::function<void(const platform::PointerEvent&)> cb);
  void OnClick(const platform::PointerEvent& ev);
  void OnBeginDrag(const platform::PointerEvent& ev);
  void OnDrag(const platform::PointerEvent& ev);
  void OnEndDrag(const platform::PointerEvent& ev);
  void OnDown(const platform::PointerEvent& ev);
  void OnUp(const platform::PointerEvent& ev);

  platform::Ref<platform::PointerDispatcher> m_dispatcher;
  std::vector<Wiring> m_wires;
  bool m_isSwiping = false;
  bool m_onDown = false;
  float m_pressTime = 0.0f;  // seconds
  platform::Vec2 m_beginSwipePos;
};

}  // namespace Orvane::UI
