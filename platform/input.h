// Pointer and keyboard input. Raw pointer events (mouse and touch alike) are queued by the backend or the
// test seam and dispatched at the start of the frame: hit test in drawing order, the nearest handler per
// event type, capture of presses and drags, and on release up, then click, then end-drag.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"

namespace platform {

class Node;
class Component;

enum class PointerEventType { Down = 0, Up = 1, Click = 2, BeginDrag = 3, Drag = 4, EndDrag = 5 };
constexpr std::array<const char*, 6> FieldEnumNames(PointerEventType) {
  return {"Down", "Up", "Click", "BeginDrag", "Drag", "EndDrag"};
}
const char* PointerEventName(PointerEventType t);

struct PointerEvent {
  PointerEventType type = PointerEventType::Down;
  int pointerId = 0;
  Vec2 position;       // screen pixels, y up
  Vec2 delta;          // movement since the previous pointer event of this pointer
  Vec2 pressPosition;  // where the pointer went down
  Node* target = nullptr;  // the node whose handler receives the event
};

// Implemented by components that take pointer events. The nearest handler of each event type on the path
// from the hit node up to the root receives it.
class IPointerHandler {
 public:
  virtual ~IPointerHandler() = default;
  virtual bool HandlesPointer(PointerEventType type) const = 0;
  virtual void OnPointerEvent(const PointerEvent& ev) = 0;
};

// Drawn components that can catch pointer hits (images, text labels).
class IHitTarget {
 public:
  virtual ~IHitTarget() = default;
  virtual bool IsHitTarget() const = 0;
};

class Runtime;

class Input {
 public:
  // Drag distance in screen pixels before a drag begins.
  static constexpr float kDragThreshold = 8.0f;

  explicit Input(Runtime& runtime) : m_runtime(runtime) {}

  // --- raw events (backend and test seam) ---------------------------------------------------------------
  void PointerDown(int pointerId, Vec2 pos);
  void PointerMove(int pointerId, Vec2 pos);
  void PointerUp(int pointerId, Vec2 pos);
  // The pointer left without a release (touch cancelled): the press and drag end without a click.
  void PointerCancel(int pointerId);
  void KeyDown(const std::string& key);
  void KeyUp(const std::string& key);

  // --- queries -------------------------------------------------------------------------------------------
  // Whether the key went down during this frame ("S", "Escape", ...).
  bool GetKeyDown(const std::string& key) const { return m_keysDown.count(key) > 0; }
  bool GetKey(const std::string& key) const { return m_keysHeld.count(key) > 0; }
  // The topmost hit-testable node under a screen point, or null.
  Node* HitTest(Vec2 screen) const;
  bool IsPointerDown(int pointerId) const { return m_pointers.count(pointerId) > 0; }
  bool AnyPointerDown() const { return !m_pointers.empty(); }
  // Raw events dispatched since the start: a change means someone touched the screen or a key.
  uint64_t EventsDispatched() const { return m_eventsDispatched; }

  // --- frame ---------------------------------------------------------------------------------------------
  // Dispatches the events queued since the last frame.
  void Dispatch();
  // Drops key-down edges at the end of the frame.
  void EndFrame() { m_keysDown.clear(); }
  void Reset();

 private:
  struct Raw {
    enum Kind { Down, Move, Up, Cancel, Key, KeyRelease } kind;
    int pointerId = 0;
    Vec2 pos;
    std::string key;
  };
  struct PointerState {
    Vec2 pressPos;
    Vec2 lastPos;
    Ref<Node> hitNode;
    Ref<Node> pressTarget;  // got down (or would get the click)
    Ref<Node> clickTarget;
    Ref<Node> dragTarget;
    bool eligibleForClick = true;
    bool dragging = false;
  };
  void HandleDown(int id, Vec2 pos);
  void HandleMove(int id, Vec2 pos);
  void HandleUp(int id, Vec2 pos, bool cancelled);
  bool Send(Node* target, PointerEventType type, int id, Vec2 pos, Vec2 delta, Vec2 pressPos);

  Runtime& m_runtime;
  std::vector<Raw> m_queue;
  std::map<int, PointerState> m_pointers;
  std::set<std::string> m_keysDown;
  std::set<std::string> m_keysHeld;
  uint64_t m_eventsDispatched = 0;
};

// The node on the path from `node` up to its root nearest to it that has a handler for `type`.
Node* FindPointerHandler(Node* node, PointerEventType type);

}  // namespace platform
