/*
 * Queues raw pointer and key input, and Dispatch turns it in order into events for nodes.
 * HandleDown finds the nodes for press, click and drag and keeps them in a state per pointer id;
 * later moves and the release go to those nodes, with a new hit test only to decide a click. The
 * state holds handles, not plain pointers, because handlers may destroy nodes between events.
 */
#include "platform/input.h"

#include "platform/components/groups.h"
#include "platform/node.h"
#include "platform/runtime.h"

namespace platform {

const char* PointerEventName(PointerEventType t) {
  switch (t) {
    case PointerEventType::Down: return "down";
    case PointerEventType::Up: return "up";
    case PointerEventType::Click: return "click";
    case PointerEventType::BeginDrag: return "begin-drag";
    case PointerEventType::Drag: return "drag";
    case PointerEventType::EndDrag: return "end-drag";
  }
  return "?";
}

void Input::PointerDown(int pointerId, Vec2 pos) { m_queue.push_back({Raw::Down, pointerId, pos, {}}); }
void Input::PointerMove(int pointerId, Vec2 pos) { m_queue.push_back({Raw::Move, pointerId, pos, {}}); }
void Input::PointerUp(int pointerId, Vec2 pos) { m_queue.push_back({Raw::Up, pointerId, pos, {}}); }
void Input::PointerCancel(int pointerId) { m_queue.push_back({Raw::Cancel, pointerId, {}, {}}); }
void Input::KeyDown(const std::string& key) { m_queue.push_back({Raw::Key, 0, {}, key}); }
void Input::KeyUp(const std::string& key) { m_queue.push_back({Raw::KeyRelease, 0, {}, key}); }

// Presses and drags under way are dropped without an up or end-drag event.
void Input::Reset() {
  m_queue.clear();
  m_pointers.clear();
  m_keysDown.clear();
  m_keysHeld.clear();
}

namespace {

// True means the pointer passes through: one enabled group that does not block raycasts takes the
// node and its whole subtree out of the hit test.
bool BlocksHits(const Node& n) {
  for (const auto& c : n.Components())
    if (auto* g = dynamic_cast<AlphaGroup*>(c.get()); g && g->Enabled() && !g->BlocksRaycasts()) return true;
  return false;
}

// An enabled mask cuts its children as well, so a child reaching past the masked area cannot be
// hit there.
bool ClipsOutside(const Node& n, Vec2 p) {
  for (const auto& c : n.Components())
    if (auto* m = dynamic_cast<RectMask*>(c.get()); m && m->Enabled() && !n.ContainsScreenPoint(p)) return true;
  return false;
}

bool IsHitGraphic(const Node& n) {
  for (const auto& c : n.Components())
    if (auto* h = dynamic_cast<IHitTarget*>(c.get()); h && h->IsHitTarget()) return true;
  return false;
}

// Topmost hit in drawing order within a subtree: later siblings and deeper children first.
const Node* HitSubtree(const Node& n, Vec2 p) {
  if (!n.ActiveSelf() || n.IsDestroyPending()) return nullptr;
  if (BlocksHits(n) || ClipsOutside(n, p)) return nullptr;
  const auto& children = n.Children();
  // Testing before the decrement lets the unsigned index reach 0 without wrapping: three children
  // are visited as 2, 1, 0.
  for (size_t i = children.size(); i-- > 0;)
    if (const Node* h = HitSubtree(*children[i], p)) return h;
  // The node itself comes after its children. They are tried even when the point is outside this
  // node, unless a mask cuts them off.
  if (IsHitGraphic(n) && n.ContainsScreenPoint(p)) return &n;
  return nullptr;
}

}  // namespace

Node* Input::HitTest(Vec2 screen) const {
  const std::vector<Node*> order = m_runtime.DrawOrder();
  for (size_t i = order.size(); i-- > 0;)
    if (const Node* h = HitSubtree(*order[i], screen)) return const_cast<Node*>(h);
  return nullptr;
}

// Climbs from the hit node to the nearest one that handles the event, so a press on a label inside
// a button reaches the button.
Node* FindPointerHandler(Node* node, PointerEventType type) {
  for (Node* n = node; n; n = n->Parent())
    for (const auto& c : n->Components())
      if (auto* h = dynamic_cast<IPointerHandler*>(c.get()); h && c->Enabled() && h->HandlesPointer(type)) return n;
  return nullptr;
}

bool Input::Send(Node* target, PointerEventType type, int id, Vec2 pos, Vec2 delta, Vec2 pressPos) {
  // Tested at each send, since an earlier handler may have destroyed or deactivated the target.
  if (!target || target->IsDestroyedInHierarchy() || !target->ActiveInHierarchy()) return false;
  PointerEvent ev{type, id, pos, delta, pressPos, target};
  // A list of its own, not a reference, so a handler that adds or removes components does not
  // disturb the loop.
  const auto components = target->Components();
  bool any = false;
  for (const auto& c : components) {
    auto* h = dynamic_cast<IPointerHandler*>(c.get());
    if (!h || !c->Enabled() || !h->HandlesPointer(type)) continue;
    h->OnPointerEvent(ev);
    any = true;
    if (target->IsDestroyedInHierarchy()) break;
  }
  return any;
}

void Input::HandleDown(int id, Vec2 pos) {
  // A second down for an id still pressed first cancels the old press: it gets its up, and its
  // end-drag if it was dragging, but no click.
  if (m_pointers.count(id)) HandleUp(id, m_pointers[id].lastPos, true);
  PointerState s;
  s.pressPos = s.lastPos = pos;
  Node* hit = HitTest(pos);
  if (hit) {
    Node* down = FindPointerHandler(hit, PointerEventType::Down);
    Node* click = FindPointerHandler(hit, PointerEventType::Click);
    s.hitNode = hit->Handle();
    // The click node stands in when nothing takes the down. If that node also takes the drag,
    // HandleMove then finds press and drag equal and keeps the click possible.
    s.pressTarget = down ? down->Handle() : click ? click->Handle() : Ref<Node>();
    s.clickTarget = click ? click->Handle() : Ref<Node>();
    if (Node* drag = FindPointerHandler(hit, PointerEventType::BeginDrag)) s.dragTarget = drag->Handle();
  }
  m_pointers[id] = s;
  if (Node* t = m_pointers[id].pressTarget.get()) Send(t, PointerEventType::Down, id, pos, {}, pos);
}

void Input::HandleMove(int id, Vec2 pos) {
  auto it = m_pointers.find(id);
  if (it == m_pointers.end()) return;
  PointerState& s = it->second;
  const Vec2 delta = pos - s.lastPos;
  if (delta == Vec2{}) return;
  s.lastPos = pos;
  if (!s.dragging) {
    Node* drag = s.dragTarget.get();
    // Measured from the press, not the last move, so small steps add up: with steps of half the
    // threshold in one direction, the second starts the drag.
    if (!drag || Vec2::Distance(pos, s.pressPos) < kDragThreshold) return;
    s.dragging = true;
    // A drag taken by another node than the pressed one cancels the press: it gets its up, and no click.
    if (s.pressTarget.get() != drag) {
      if (Node* press = s.pressTarget.get()) Send(press, PointerEventType::Up, id, pos, delta, s.pressPos);
      s.pressTarget.reset();
      s.eligibleForClick = false;
    }
    // The move that starts a drag sends both BeginDrag and Drag, with the same delta.
    Send(drag, PointerEventType::BeginDrag, id, pos, delta, s.pressPos);
  }
  // Drag capture: the node that began the drag gets every move, wherever the pointer is.
  if (Node* drag = s.dragTarget.get()) Send(drag, PointerEventType::Drag, id, pos, delta, s.pressPos);
}

void Input::HandleUp(int id, Vec2 pos, bool cancelled) {
  auto it = m_pointers.find(id);
  if (it == m_pointers.end()) return;
  // A release at a new place counts as a move first, so it can still start a drag and cancel the
  // click. The delta of the events below is then zero.
  if (!cancelled && pos != it->second.lastPos) HandleMove(id, pos);
  // Copied and erased before anything is sent, so handlers find the pointer already released.
  PointerState s = it->second;
  m_pointers.erase(id);
  const Vec2 delta = pos - s.lastPos;
  if (Node* press = s.pressTarget.get()) Send(press, PointerEventType::Up, id, pos, delta, s.pressPos);
  if (!cancelled && s.eligibleForClick) {
    Node* click = s.clickTarget.get();
    // Tested after the up event, so changes made by its handler count. Releasing over a node that
    // leads to another click handler, or to none, gives no click.
    Node* under = HitTest(pos);
    if (click && under && FindPointerHandler(under, PointerEventType::Click) == click)
      Send(click, PointerEventType::Click, id, pos, delta, s.pressPos);
  }
  // Comes after the up and any click, and is sent for a cancelled pointer too, so a drag that
  // began gets its end while its node lives.
  if (s.dragging)
    if (Node* drag = s.dragTarget.get()) Send(drag, PointerEventType::EndDrag, id, pos, delta, s.pressPos);
}

void Input::Dispatch() {
  std::vector<Raw> queue;
  // Input queued by a handler during this loop lands in the emptied queue and waits for the next
  // Dispatch.
  queue.swap(m_queue);
  m_eventsDispatched += queue.size();
  for (const Raw& r : queue) {
    switch (r.kind) {
      case Raw::Down: HandleDown(r.pointerId, r.pos); break;
      case Raw::Move: HandleMove(r.pointerId, r.pos); break;
      case Raw::Up: HandleUp(r.pointerId, r.pos, false); break;
      case Raw::Cancel: {
        auto it = m_pointers.find(r.pointerId);
        // A cancel carries no position, so the last known one is used.
        if (it != m_pointers.end()) HandleUp(r.pointerId, it->second.lastPos, true);
        break;
      }
      case Raw::Key:
        // A release takes the key only out of m_keysHeld, so a key pressed and released within one
        // batch is still found in m_keysDown.
        m_keysDown.insert(r.key);
        m_keysHeld.insert(r.key);
        break;
      case Raw::KeyRelease: m_keysHeld.erase(r.key); break;
    }
  }
}

}  // namespace platform
