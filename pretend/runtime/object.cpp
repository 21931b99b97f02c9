/*
 * Gathers the components and tweens of a node, and of descendant nodes that carry no PtdObject
 * themselves, into lists that the object then drives. Setup fills the lists from the own node,
 * OnAwakeGame awakens those components and then adopts the descendants', and InitObject numbers
 * the whole list and picks out the event receivers. From then on UpdateObject and OnReceiveEvent
 * walk the two narrower lists. OnSave and OnLoad carry parent and position between the object and
 * its record.
 */
#include "pretend/runtime/object.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/node.h"
#include "platform/runtime.h"
#include "pretend/runtime/component_kinds.h"
#include "pretend/runtime/constants.h"
#include "pretend/runtime/data_provider.h"
#include "pretend/runtime/game_controller_interface.h"
#include "tween/itween.h"

namespace Orvane::Pretend {

namespace {

// Truncation toward zero that stays defined for NaN and for values beyond the int range.
int TruncateToInt(float value) {
  if (std::isnan(value)) return 0;
  const double t = std::trunc(static_cast<double>(value));
  // The limits are compared in double, which holds both ends of a 32-bit int exactly, while float
  // would round the upper one. So 3e9 gives the int maximum, and -2.7 passes both tests and
  // becomes -2.
  if (t <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (t >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(t);
}

// Ignores null, so callers can pass a dynamic_cast result straight in. Duplicates are found by
// comparing pointers along the whole list.
template <class T>
void AddOnce(std::vector<platform::Ref<T>>& list, T* item) {
  if (!item) return;
  for (const platform::Ref<T>& h : list)
    if (h.get() == item) return;
  list.emplace_back(item);
}

// Takes a snapshot in list order. Handles are checked once, here, so the raw pointers are meant
// for immediate use, not for keeping.
template <class T>
std::vector<T*> LiveOf(const std::vector<platform::Ref<T>>& list) {
  std::vector<T*> out;
  out.reserve(list.size());
  for (const platform::Ref<T>& h : list)
    if (T* p = h.get()) out.push_back(p);
  return out;
}

}  // namespace

void PtdObject::VisitFields(platform::FieldVisitor& v) {
  platform::Component::VisitFields(v);
  platform::Visit(v, "m_isSaveable", m_isSaveable);
}

void PtdObject::Setup() {
  platform::Node* node = GetNode();
  m_objectId = node ? node->Name() : std::string();
  // The node's name serves as the id, and children's records name their parent by it, so renaming
  // a node affects saves already written.
  m_objectData = SaveObjectData(m_objectId);
  m_rootNode = node ? node->Handle() : platform::Ref<platform::Node>();
  m_componentSystem = ComponentList(false);
  m_updateableComps.clear();
  m_activeComps.clear();
  // The chain must exist before SetupTweens, which returns at once without it.
  m_tweener = std::make_unique<Tween::CTweenChainer>(Tween::TweenerType::Simultaneous);
  SetupTweens(node);
  SetupComponents(node);
}

void PtdObject::SetupTweens(platform::Node* node) {
  if (!node || !m_tweener) return;
  for (Tween::ITween* tween : node->GetComponents<Tween::ITween>()) m_tweener->Add(tween);
}

void PtdObject::SetupComponents(platform::Node* node) {
  if (!node) return;
  for (IComponent* comp : node->GetComponents<IComponent>()) {
    // The owner is set before the list decides, so a component that AddComponent turns down still
    // points to this object but is not entered for updates here.
    comp->SetOwner(this);
    if (!m_componentSystem.AddComponent(comp)) continue;
    AddOnce(m_updateableComps, dynamic_cast<IUpdateableComponent*>(comp));
  }
}

void PtdObject::OnAwakeGame() {
  // Only the components found so far (the own node's) are awakened; adopted ones join afterwards.
  const std::vector<IComponent*> own = LiveComponents();
  for (IComponent* comp : own) comp->OnAwakeGame();
  // Adopted components still get InitObject and OnStartGame, because both read the list afresh.
  SetupChildren();
}

void PtdObject::SetupChildren() {
  if (platform::Node* node = GetNode()) SetupChildrenOf(*node);
}

// Walks depth first and stops at each nested object. With a plain child A that has a child B
// holding a PtdObject, A's components join this list, while B only gets this object as parent.
void PtdObject::SetupChildrenOf(platform::Node& node) {
  for (size_t i = 0; i < node.ChildCount(); ++i) {
    platform::Node* child = node.Child(i);
    if (PtdObject* nested = child->GetComponent<PtdObject>()) {
      nested->SetParent(this);
      // Going deeper would hand the nested object's components to a second owner.
      continue;
    }
    SetupTweens(child);
    SetupComponents(child);
    SetupChildrenOf(*child);
  }
}

void PtdObject::InitObject(Core::ISceneStarter* sceneStarter, IGameController* controller) {
  m_gameController = controller;
  const std::vector<IComponent*> comps = LiveComponents();
  for (size_t i = 0; i < comps.size(); ++i) {
    IComponent* comp = comps[i];
    // The id is the position among the live components, so the third gets "2". Adding, removing or
    // reordering components shifts the ids of those behind.
    comp->SetComponentId(std::to_string(i));
    comp->InitComponent(sceneStarter, controller);
    if (controller) controller->RetainComponent(comp);
    // Event receivers are collected only here, so before InitObject the event and OnLoaded walks
    // find nothing. A repeated call adds no duplicates.
    AddOnce(m_activeComps, dynamic_cast<IActiveComponent*>(comp));
  }
}

void PtdObject::OnStartGame() {
  const std::vector<IComponent*> comps = LiveComponents();
  for (IComponent* comp : comps) comp->OnStartGame();
}

void PtdObject::UpdateObject(float dt) {
  // The size and each handle are read anew at every step, so an update may add components or free
  // later ones without upsetting the walk.
  for (size_t i = 0; i < m_updateableComps.size(); ++i)
    if (IUpdateableComponent* comp = m_updateableComps[i].get()) comp->UpdateComponent(dt);
  if (m_tweener) m_tweener->Update(dt);
  if (m_gestures) m_gestures->UpdateHandler(dt);
}

void PtdObject::OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) {
  for (size_t i = 0; i < m_activeComps.size(); ++i) {
    IActiveComponent* comp = m_activeComps[i].get();
    // The result only decides whether the event is traced; a component that takes the event does
    // not keep it from those behind.
    if (!comp || !comp->OnReceiveEvent(ev, scope)) continue;
    if constexpr (Debugger::IsTracing()) {
      auto* c = dynamic_cast<platform::Component*>(comp);
      Debugger::Log("GAME EVENTS",
                    "RECEIVED " + ev.ToString() + ", by PTDOBJECT = " + (c ? c->PrintableName() : std::string()));
    }
  }
}

const SaveObjectData& PtdObject::OnSave() {
  // Inside the swallower the node's place is relative to it and shrunk; the next visit must show it back home.
  IRespawnable* comeback =
      m_isBeingSwallowed || m_isDestroyed ? m_componentSystem.GetComponent<IRespawnable>() : nullptr;
  if (platform::Node* node = GetNode()) {
    const platform::Vec2 pos = comeback ? comeback->ComebackPosition() : node->AnchoredPosition();
    // Fractions are cut off, so (12.9, -3.7) is stored as 12 and -3.
    m_objectData.InsertPair(KVData(std::string(SaveKeys::PosX), TruncateToInt(pos.x)));
    m_objectData.InsertPair(KVData(std::string(SaveKeys::PosY), TruncateToInt(pos.y)));
  }
  PtdObject* parent = comeback ? comeback->ComebackParent() : Parent();
  // An empty id is written on purpose: OnLoad reads it as "no parent", while a record without the
  // key leaves the parent as it is.
  m_objectData.InsertPair(KVData(std::string(SaveKeys::Parent), parent ? parent->ObjectId() : std::string()));
  if (!parent) {
    // An object that hangs under nobody cannot be stuck into anybody's area.
    m_objectData.RemovePair(SaveKeys::ColliderArea);
    m_objectData.RemovePair(SaveKeys::StickToOther);
  }
  return m_objectData;
}

// Restores the parent first, then lets the components react, then sets the position. An unknown
// parent id changes nothing.
void PtdObject::OnLoad(const SaveObjectData& data) {
  m_objectData = data;
  platform::Node* node = GetNode();

  std::string parentId;
  if (m_objectData.TryGetString(SaveKeys::Parent, parentId)) {
    IGameController* controller = GameController();
    PtdObject* parent = parentId.empty() || !controller ? nullptr : controller->GetObjectById(parentId);
    if (parentId.empty()) {
      SetParent(nullptr);
    } else if (parent && parent != this) {  // a record naming the object itself is ignored
      SetParent(parent);
      // The controller cannot be null here, since the parent was found through it.
      std::optional<ParentAreaData> area = controller->GetProviderData<ParentAreaData>(m_objectData);
      platform::Node* target = area ? area->m_area.get() : nullptr;
      if (node && target && node->Parent() != target && !node->SetParent(target, true)) {
        if (platform::Runtime* rt = platform::Runtime::Current())
          rt->GetLog().Warning("cannot move " + node->Path() + " under " + target->Path() +
                               ", which lies inside it; it stays where it is");
      }
    }
  }

  for (size_t i = 0; i < m_activeComps.size(); ++i)
    if (IActiveComponent* comp = m_activeComps[i].get()) comp->OnLoaded();

  int x = 0;
  int y = 0;
  const bool hasX = m_objectData.TryGetInt(SaveKeys::PosX, x);
  const bool hasY = m_objectData.TryGetInt(SaveKeys::PosY, y);
  // Applied last, because the stored position is relative to the restored parent node and should
  // win over any move made in OnLoaded. One coordinate alone is not used.
  if (node && hasX && hasY) node->SetAnchoredPosition({static_cast<float>(x), static_cast<float>(y)});
}

std::vector<IComponent*> PtdObject::LiveComponents() const { return LiveOf(m_componentSystem.Components()); }

std::vector<IUpdateableComponent*> PtdObject::UpdateableComponents() const { return LiveOf(m_updateableComps); }

std::vector<IActiveComponent*> PtdObject::ActiveComponents() const { return LiveOf(m_activeComps); }

void PtdObject::SetParent(PtdObject* parent) { m_parent = platform::Ref<PtdObject>::FromRaw(parent); }

void PtdObject::InitGestureHandler() {
  // Keeps the existing handler on repeated calls; UpdateObject drives it once it exists.
  if (m_gestures) return;
  if (platform::Node* node = GetNode()) m_gestures = std::make_unique<UI::CGestureHandler>(node);
}

// Not symmetric. With A and B under P, A and B count as siblings and P accepts A, but A accepts P
// only while P has no parent of its own.
bool PtdObject::IsSibling(const PtdObject* other) const {
  if (!other) return false;
  const PtdObject* otherParent = other->Parent();
  const PtdObject* ownParent = Parent();
  if (otherParent) return otherParent == this || (ownParent && ownParent == otherParent);
  return ownParent && ownParent == other;
}

}  // namespace Orvane::Pretend
