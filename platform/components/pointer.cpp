/*
 * Turns pointer events into calls, either to operations named in the scene file or to listeners
 * added at run time. A Binding finds its method through the target's registered type on each call.
 * PointerDispatcher picks the entry for the event type and runs its bindings first, then its
 * listeners; UiButton runs one of its three binding lists, provided no alpha group blocks it.
 * Since a call may change the very lists being walked, both work on copies or look things up again
 * by id.
 */
#include "platform/components/pointer.h"

#include "platform/components/groups.h"
#include "platform/components/image.h"
#include "platform/node.h"
#include "platform/runtime.h"

namespace platform {

void Binding::VisitFields(FieldVisitor& v) {
  Visit(v, "target", m_target);
  Visit(v, "method", m_method);
  Visit(v, "argument", m_argument);
  Visit(v, "string", m_string);
  Visit(v, "node", m_node);
  Visit(v, "int", m_int);
  Visit(v, "float", m_float);
  Visit(v, "bool", m_bool);
}

bool Binding::Invoke() const {
  Runtime* rt = Runtime::Current();
  Component* target = m_target.get();
  const ComponentType* type = target ? target->Type() : nullptr;
  const ComponentType::Method* method = type ? type->FindMethod(m_method) : nullptr;
  if (!method) {
    // The failure is logged only while a runtime is current; the false result is returned either
    // way.
    if (rt)
      rt->GetLog().Error("bound operation \"" + m_method + "\" not found on " +
                         (target ? target->PrintableName() : std::string("a missing component")));
    return false;
  }
  // The argument kind must match exactly, with no conversion. Target and method are known to exist
  // here, so Problem() returns the mismatch text.
  if (method->arg != m_argument) {
    if (rt) rt->GetLog().Error(Problem());
    return false;
  }
  BoundCall call{method->arg, m_string, m_node.get(), m_int, m_float, m_bool};
  method->call(*target, call);
  return true;
}

// Repeats the checks of Invoke without calling anything, so validation finds what would fail at
// run time. A rule added to one belongs in the other as well.
std::string Binding::Problem() const {
  Component* target = m_target.get();
  if (!target) return "bound operation \"" + m_method + "\" has no target component";
  const ComponentType* type = target->Type();
  const ComponentType::Method* method = type ? type->FindMethod(m_method) : nullptr;
  if (!method) return "operation \"" + m_method + "\" is not bound on " + std::string(target->TypeName());
  if (method->arg != m_argument)
    return "operation \"" + m_method + "\" takes argument kind " + std::to_string(static_cast<int>(method->arg)) +
           ", the binding gives " + std::to_string(static_cast<int>(m_argument));
  return {};
}

namespace {
// Prefixes each problem with its place, so the third binding of a dispatcher's first entry reads
// "entries[0].callbacks[2]: ...".
void CheckBindings(const std::vector<Binding>& list, const char* what, std::vector<std::string>& problems) {
  for (size_t i = 0; i < list.size(); ++i) {
    std::string p = list[i].Problem();
    if (!p.empty()) problems.push_back(std::string(what) + "[" + std::to_string(i) + "]: " + p);
  }
}
}  // namespace

PointerCallbackList::Id PointerCallbackList::Add(PointerCallback cb) {
  // Ids count up from 1 and are not reused after a removal, so an old id cannot hit a later
  // listener.
  const Id id = m_next++;
  m_items.emplace_back(id, std::move(cb));
  return id;
}

bool PointerCallbackList::Remove(Id id) {
  for (auto it = m_items.begin(); it != m_items.end(); ++it)
    if (it->first == id) {
      // Erasing invalidates the iterator, so the loop must end here; ids are unique, so nothing
      // else could match.
      m_items.erase(it);
      return true;
    }
  return false;
}

bool PointerCallbackList::Contains(Id id) const {
  for (const auto& [i, cb] : m_items)
    if (i == id) return true;
  return false;
}

std::vector<PointerCallbackList::Id> PointerCallbackList::Ids() const {
  std::vector<Id> ids;
  ids.reserve(m_items.size());
  for (const auto& item : m_items) ids.push_back(item.first);
  return ids;
}

// Returns a copy so that a listener which removes itself keeps its function object alive until its
// call ends.
PointerCallback PointerCallbackList::Get(Id id) const {
  for (const auto& [i, cb] : m_items)
    if (i == id) return cb;
  return {};
}

// A listener added during the calls has an id outside the snapshot and first runs on the next
// event.
void PointerCallbackList::Invoke(const PointerEvent& ev) const {
  // By id, each call on a copy: a callback may add or remove listeners, itself included.
  for (const Id id : Ids())
    if (PointerCallback cb = Get(id)) cb(ev);
}

void PointerDispatcher::Entry::VisitFields(FieldVisitor& v) {
  Visit(v, "eventID", m_eventID);
  Visit(v, "callbacks", m_callbacks);
}

void PointerDispatcher::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  Visit(v, "entries", m_entries);
}

void PointerDispatcher::Validate(std::vector<std::string>& problems) const {
  for (size_t i = 0; i < m_entries.size(); ++i)
    CheckBindings(m_entries[i].m_callbacks, ("entries[" + std::to_string(i) + "].callbacks").c_str(), problems);
}

// The pointer leads into m_entries, so adding or removing entries can leave it dangling; look it
// up again after running callbacks.
PointerDispatcher::Entry* PointerDispatcher::FindEntry(PointerEventType type) {
  for (auto& e : m_entries)
    if (e.m_eventID == type) return &e;
  return nullptr;
}

PointerDispatcher::Entry& PointerDispatcher::AddEntry(PointerEventType type) {
  // Reusing the existing entry keeps one per type, which FindEntry relies on because it returns
  // the first match.
  if (Entry* e = FindEntry(type)) return *e;
  m_entries.emplace_back();
  m_entries.back().m_eventID = type;
  return m_entries.back();
}

void PointerDispatcher::OnPointerEvent(const PointerEvent& ev) {
  Entry* e = FindEntry(ev.type);
  if (!e) return;
  // A bound operation may edit this list or the entries, so the loop runs on a copy and e is not
  // used afterwards.
  const auto bindings = e->m_callbacks;
  for (const auto& b : bindings) b.Invoke();
  // Looked up again for every listener: a call may change the entries or remove listeners still to come.
  Entry* again = FindEntry(ev.type);
  // The bindings may have removed the entry, and its listeners went with it.
  if (!again) return;
  for (const PointerCallbackList::Id id : again->listeners.Ids()) {
    Entry* cur = FindEntry(ev.type);
    // A listener that removes the whole entry ends delivery to the rest.
    if (!cur) return;
    if (PointerCallback cb = cur->listeners.Get(id)) cb(ev);
  }
}

void UiButton::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  Visit(v, "onClick", m_onClick);
  Visit(v, "onPointerDown", m_onPointerDown);
  Visit(v, "onPointerUp", m_onPointerUp);
  Visit(v, "interactable", m_interactable);
}

// Interactability plays no part here: a blocked button still claims the click, and OnPointerEvent
// then drops it. Down and Up are claimed only when something is bound to them.
bool UiButton::HandlesPointer(PointerEventType type) const {
  if (!Enabled()) return false;
  switch (type) {
    case PointerEventType::Click: return true;
    case PointerEventType::Down: return !m_onPointerDown.empty();
    case PointerEventType::Up: return !m_onPointerUp.empty();
    default: return false;
  }
}

void UiButton::Validate(std::vector<std::string>& problems) const {
  CheckBindings(m_onClick, "onClick", problems);
  CheckBindings(m_onPointerDown, "onPointerDown", problems);
  CheckBindings(m_onPointerUp, "onPointerUp", problems);
}

// Walks from the button's own node to the root, where a single enabled, non-interactable group is
// enough to block. A group component that is itself disabled has no say.
bool UiButton::IsInteractable() const {
  if (!m_interactable) return false;
  for (const Node* n = GetNode(); n; n = n->Parent())
    for (const auto& c : n->Components())
      if (auto* g = dynamic_cast<AlphaGroup*>(c.get()); g && g->Enabled() && !g->Interactable()) return false;
  return true;
}

void UiButton::OnPointerEvent(const PointerEvent& ev) {
  if (!IsInteractable()) return;
  const std::vector<Binding>* list = ev.type == PointerEventType::Click  ? &m_onClick
                                     : ev.type == PointerEventType::Down ? &m_onPointerDown
                                     : ev.type == PointerEventType::Up   ? &m_onPointerUp
                                                                         : nullptr;
  if (!list) return;
  // Copied because a bound operation may change the button's list, for example through OnClick(),
  // while it is being walked.
  const auto bindings = *list;
  for (const auto& b : bindings) b.Invoke();
}

// Component::Type() finds these classes through the registry; a binding whose target type is not
// registered fails in Invoke.
void RegisterPlatformComponents(ComponentRegistry& registry) {
  registry.Add<Image>("Image");
  registry.Add<TextLabel>("TextLabel");
  registry.Add<AlphaGroup>("AlphaGroup");
  registry.Add<RectMask>("RectMask");
  registry.Add<ScreenScaler>("ScreenScaler");
  registry.Add<PointerDispatcher>("PointerDispatcher");
  registry.Add<UiButton>("UiButton");
}

}  // namespace platform
