/*
 * Draws with reused image nodes and scrolls by forwarding swipes. The canvas builds its whole pool
 * of dots at init and walks through it with one index, while the stamp surface copies its picture
 * on demand and moves node handles between a free list and a shown list. The container owns a
 * scrollable, a gesture handler on its own node and, unless blocked, a cell for each object below
 * it; swipes from the container and its cells reach the same scrollable, which the per-frame
 * update advances. Init has to run first, since it fills the pools, hooks the gestures and creates
 * the scrollable.
 */
#include "pretend/behaviours/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/node.h"
#include "platform/runtime.h"
#include "pretend/runtime/object.h"

namespace Orvane::Pretend {

namespace {

// The tolerance grows with the larger value but is at least 1e-5. At 100 it is 1e-4; at 5 the
// relative part would be 5e-6, so the floor applies.
bool Approximately(float a, float b) {
  return std::fabs(a - b) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-5f);
}

// The result points into the list, so it is valid only while that list is unchanged; null means no
// entry matched.
template <class T>
const T* FirstMatch(const std::vector<T>& evs, const BaseSenderEv& ev, EventScope scope) {
  for (const T& e : evs)
    if (e.Matches(ev, scope, false)) return &e;
  return nullptr;
}

}  // namespace

// --- canvas ------------------------------------------------------------------------------------------------

void PtdCanvas::VisitFields(platform::FieldVisitor& v) {
  PtdComponentBase::VisitFields(v);
  platform::Visit(v, "m_canvasArea", m_canvasArea, platform::Required);
  platform::Visit(v, "m_reference", m_reference, platform::Required);
  platform::Visit(v, "m_size", m_size);
  platform::Visit(v, "m_maxCapacity", m_maxCapacity, platform::Range{0, 20000});
  platform::Visit(v, "m_isRecycleable", m_isRecycleable);
}

void PtdCanvas::InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) {
  PtdComponentBase::InitComponent(sceneStarter, gameController);
  m_renderers.clear();
  m_curIdx = 0;
  platform::Image* reference = m_reference.get();
  platform::Node* area = m_canvasArea.get();
  platform::Runtime* rt = platform::Runtime::Current();
  if (!reference || !area || !reference->GetNode() || !rt) return;
  platform::Node* model = reference->GetNode();
  // The reference image itself becomes dot 0 and the rest are copies of it, so a capacity of 3
  // makes two copies. With capacity 0 the loop does not run and the reference stays untouched.
  for (int i = 0; i < m_maxCapacity; ++i) {
    platform::Node* dot = i == 0 ? model : rt->Instantiate(*model, area);
    if (!dot) break;
    dot->SetName(model->Name());
    if (i == 0) dot->SetParent(area, false);
    dot->SetAnchoredPosition({0, 0});
    dot->SetActive(false);
    m_renderers.push_back(platform::Ref<platform::Image>::FromRaw(dot->GetComponent<platform::Image>()));
  }
}

// Compares the point with the whole pool, so each accepted dot costs one pass over all of them.
bool PtdCanvas::CanDraw(platform::Vec2 worldPos) const {
  for (const auto& r : m_renderers) {
    platform::Image* image = r.get();
    platform::Node* node = image ? image->GetNode() : nullptr;
    if (!node) continue;
    const platform::Vec2 p = node->WorldPosition();
    if (Approximately(p.x, worldPos.x) && Approximately(p.y, worldPos.y)) return false;
  }
  return true;
}

void PtdCanvas::Draw(platform::Vec2 worldPos, platform::Color color) {
  if (m_renderers.empty() || !CanDraw(worldPos)) return;
  const int count = static_cast<int>(m_renderers.size());
  // The index is brought back into range here, not after the last draw. With 3 dots, three draws
  // leave it at 3; the fourth takes dot 0 when recycling, otherwise dot 2, and leaves the index at
  // 1 or 3.
  if (m_curIdx >= count) m_curIdx = m_isRecycleable ? 0 : count - 1;
  platform::Image* dot = m_renderers[static_cast<size_t>(m_curIdx)].get();
  platform::Node* node = dot ? dot->GetNode() : nullptr;
  if (node) {
    node->SetWorldPosition(worldPos);
    node->SetSizeDelta(m_size);
    dot->SetColor(color);
    node->SetActive(true);
  }
  // Advances even when the dot's node is gone, so a lost dot costs one draw instead of blocking
  // the ones after it. A refused point returns earlier and uses up no dot.
  ++m_curIdx;
}

// Keeps the pool; only visibility, positions and the index go back to their state after init.
void PtdCanvas::Clear() {
  for (const auto& r : m_renderers)
    if (platform::Image* dot = r.get())
      if (platform::Node* node = dot->GetNode()) {
        node->SetActive(false);
        node->SetAnchoredPosition({0, 0});
      }
  m_curIdx = 0;
}

// One entry per pool slot, in drawing order; an entry is null when its image no longer exists.
std::vector<platform::Image*> PtdCanvas::Dots() const {
  std::vector<platform::Image*> out;
  for (const auto& r : m_renderers) out.push_back(r.get());
  return out;
}

// --- stamps ------------------------------------------------------------------------------------------------

void PtdRenderer::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_reference", m_reference, platform::Required);
  platform::Visit(v, "m_parentArea", m_parentArea, platform::Required);
  platform::Visit(v, "m_flushEvs", m_flushEvs);
  platform::Visit(v, "m_hasRenderedEv", m_hasRenderedEv);
  platform::Visit(v, "m_onRenderedEv", m_onRenderedEv);
  platform::Visit(v, "m_maxStamps", m_maxStamps, platform::Range{1, 20000});
}

void PtdRenderer::InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_renderers.clear();
  m_showings.clear();
  if (PtdObject* owner = Owner()) {
    owner->InitGestureHandler();
    if (UI::CGestureHandler* gestures = owner->Gestures()) {
      gestures->SetTappable();
      gestures->OnTapListeners.Add(platform::WhileAlive(this, [this](platform::Vec2 pos) { OnTap(pos); }));
    }
  }
  // The reference is hidden and becomes the first free stamp, so the first tap needs no copy.
  if (platform::Image* reference = m_reference.get())
    if (platform::Node* node = reference->GetNode()) {
      node->SetActive(false);
      m_renderers.push_back(node->Handle());
    }
}

void PtdRenderer::OnTap(platform::Vec2 pos) {
  if (!IsActive()) return;
  platform::Node* stamp = nullptr;
  // Free handles whose node has gone are dropped on the way until a live one turns up.
  while (!stamp && !m_renderers.empty()) {
    stamp = m_renderers.back().get();
    m_renderers.pop_back();
  }
  // Reached only when no free stamp is left. With a cap of 2 and A, B shown, a third tap takes A
  // from the front and appends it again, giving B, A.
  if (!stamp && m_maxStamps > 0 && static_cast<int>(m_showings.size()) >= m_maxStamps) {
    // A child tapping for minutes must not grow the scene without end: the oldest stamp moves instead.
    while (!stamp && !m_showings.empty()) {
      stamp = m_showings.front().get();
      m_showings.erase(m_showings.begin());
    }
  }
  if (!stamp) {
    platform::Image* reference = m_reference.get();
    platform::Runtime* rt = platform::Runtime::Current();
    platform::Node* model = reference ? reference->GetNode() : nullptr;
    if (!model || !rt) return;
    // The model is itself one of the stamps and may be on show when it is copied, so the lines
    // below set position, scale and visibility for the copy too.
    stamp = rt->Instantiate(*model, model->Parent());
    if (!stamp) return;
    stamp->SetName("renderer");
  }
  m_showings.push_back(stamp->Handle());
  stamp->SetWorldPosition(pos);
  if (platform::Node* parent = m_parentArea.get()) stamp->SetParent(parent, true);
  // Set after the change of parent, so the scale is 1 relative to the final parent, whatever the
  // stamp had before.
  stamp->SetLocalScale({1, 1});
  stamp->SetActive(true);
  if (m_hasRenderedEv) BroadcastEvent(m_onRenderedEv);
}

bool PtdRenderer::OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) {
  // The base class handles the event first and activity is read afterwards, so the flush check
  // uses the state this event leaves behind.
  const bool activated = PtdComponentActive::OnReceiveEvent(ev, scope);
  if (!IsActive()) return activated;
  if (!FirstMatch(m_flushEvs, ev, scope)) return activated;
  // Shown stamps go to the back of the free list in order. After A, B, C are flushed, the next tap
  // reuses C. Handles without a node end up in neither list.
  for (const auto& s : m_showings)
    if (platform::Node* node = s.get()) {
      node->SetActive(false);
      m_renderers.push_back(s);
    }
  m_showings.clear();
  return true;
}

// --- scrolling container -----------------------------------------------------------------------------------

ScrollableCell::ScrollableCell(PtdScrollable* container, PtdObject* object) : m_container(container) {
  if (!object) return;
  m_object = platform::Ref<PtdObject>::FromRaw(object);
  object->InitGestureHandler();
  if (UI::CGestureHandler* g = object->Gestures()) g->SetDraggable();
  // The parent at this moment is the reference that UpdateCell compares with later.
  m_parent = platform::Ref<PtdObject>::FromRaw(object->Parent());
  AddListeners();
}

ScrollableCell::~ScrollableCell() { RemoveListeners(); }

// The listeners capture the scrollable as a raw pointer, so they must be removed before the
// container replaces or destroys it. If the handler or the scrollable is missing, the flag stays
// false and the next UpdateCell tries again.
void ScrollableCell::AddListeners() {
  if (m_isListenerAdded) return;
  PtdObject* object = m_object.get();
  UI::CGestureHandler* g = object ? object->Gestures() : nullptr;
  UI::CScrollable* scroll = m_container ? m_container->Scrollable() : nullptr;
  if (!g || !scroll) return;
  m_startId = g->OnStartSwipeListeners.Add([scroll](const UI::SwipeEventData&) { scroll->OnBeginScroll(); });
  m_swipeId = g->OnSwipingListeners.Add([scroll](const UI::SwipeEventData& e) { scroll->OnScroll(e.Delta); });
  m_endId = g->OnEndSwipeListeners.Add([scroll](const UI::SwipeEventData&) { scroll->OnEndScroll(); });
  m_isListenerAdded = true;
}

// Clearing the flag first lets AddListeners hook up again later. If the object or its handler is
// gone, there is nothing left to remove the ids from.
void ScrollableCell::RemoveListeners() {
  if (!m_isListenerAdded) return;
  m_isListenerAdded = false;
  PtdObject* object = m_object.get();
  UI::CGestureHandler* g = object ? object->Gestures() : nullptr;
  if (!g) return;
  g->OnStartSwipeListeners.Remove(m_startId);
  g->OnSwipingListeners.Remove(m_swipeId);
  g->OnEndSwipeListeners.Remove(m_endId);
}

// Polled each frame: an object moved to another parent stops scrolling the container, and starts
// again once it is back. The flag makes repeated calls in the same state do nothing.
void ScrollableCell::UpdateCell() {
  PtdObject* object = m_object.get();
  if (!object) return;
  if (object->Parent() != m_parent.get())
    RemoveListeners();
  else
    AddListeners();
}

PtdScrollable::PtdScrollable() = default;

// Members are destroyed in reverse order of declaration, which would end the scrollable before the
// cells; clearing them here unhooks their listeners while it still exists.
PtdScrollable::~PtdScrollable() {
  // The cells unhook from objects that may outlive this container.
  m_cells.clear();
}

void PtdScrollable::VisitFields(platform::FieldVisitor& v) {
  PtdComponentBase::VisitFields(v);
  platform::Visit(v, "m_axis", m_axis);
  platform::Visit(v, "m_limit", m_limit);
  platform::Visit(v, "m_isChildBlock", m_isChildBlock);
}

void PtdScrollable::InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) {
  PtdComponentBase::InitComponent(sceneStarter, gameController);
  platform::Node* own = GetNode();
  if (!own) return;
  // On a repeated init the old cells must unhook before the scrollable their listeners point to is
  // replaced.
  m_cells.clear();
  // Created before the cells, because a cell asks the container for its scrollable while being
  // constructed.
  m_scrollable = std::make_unique<UI::CScrollable>(own, m_axis, m_limit);
  m_gestureHandler = std::make_unique<UI::CGestureHandler>(own);
  m_gestureHandler->SetDraggable();
  UI::CScrollable* scroll = m_scrollable.get();
  m_gestureHandler->OnStartSwipeListeners.Add([scroll](const UI::SwipeEventData&) { scroll->OnBeginScroll(); });
  m_gestureHandler->OnSwipingListeners.Add([scroll](const UI::SwipeEventData& e) { scroll->OnScroll(e.Delta); });
  m_gestureHandler->OnEndSwipeListeners.Add([scroll](const UI::SwipeEventData&) { scroll->OnEndScroll(); });
  if (m_isChildBlock) return;
  for (PtdObject* obj : own->GetComponentsInChildren<PtdObject>(true)) {
    // An object on the container's own node already scrolls it through the container's handler.
    if (obj->GetNode() == own) continue;
    m_cells.push_back(std::make_unique<ScrollableCell>(this, obj));
  }
}

// Cells are brought up to date before the scrollable moves on. Without a node at init there is no
// scrollable, and the update does nothing.
void PtdScrollable::UpdateComponent(float dt) {
  if (!m_isChildBlock)
    for (const auto& cell : m_cells) cell->UpdateCell();
  if (m_scrollable) m_scrollable->UpdateScroll(dt);
}

}  // namespace Orvane::Pretend
