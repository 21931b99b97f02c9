/*
 * Moves objects under other nodes and lays out the children of containers. A matching collision
 * event makes PtdStickable start a tween that UpdateComponent steps to its end, while
 * PtdAttachable moves its object at once. Both write to the owner's saved data under two keys,
 * each removing the other's key, so that the record tells which of the two placed the object last.
 * The two containers watch their child count and, when it changes, build a new set of glides that
 * they step on later updates.
 */
#include "pretend/behaviours/stick.h"

#include <algorithm>

#include "platform/node.h"
#include "pretend/runtime/collision.h"
#include "serialization/save_data.h"
#include "tween/tweens.h"
#include "util/string_ext.h"

namespace Orvane::Pretend {

using platform::Node;
using platform::Vec2;

void StickableEv::VisitFields(platform::FieldVisitor& v) {
  BaseReceiverEv::VisitFields(v);
  platform::Visit(v, "m_centerToParent", m_centerToParent);
  platform::Visit(v, "m_offset", m_offset);
  platform::Visit(v, "m_duration", m_duration, platform::AtLeast(0));
  platform::Visit(v, "m_onStickedEv", m_onStickedEv);
}

void AttachEv::VisitFields(platform::FieldVisitor& v) {
  BaseReceiverEv::VisitFields(v);
  platform::Visit(v, "m_parent", m_parent);
  platform::Visit(v, "m_parentArea", m_parentArea);
  platform::Visit(v, "m_onAttachedEv", m_onAttachedEv);
}

// A snapshot of raw pointers, meant to be used at once; children added or removed later do not
// show in it.
std::vector<Node*> ChildNodes(const Node& node) {
  std::vector<Node*> out;
  out.reserve(node.ChildCount());
  for (size_t i = 0; i < node.ChildCount(); ++i) out.push_back(node.Child(i));
  return out;
}

// --- arrangements ------------------------------------------------------------------------------------------

CAllignable::CAllignable(Node* node, Vec2 end, float time)
    : m_node(node ? node->Handle() : platform::NodeRef()),
      m_start(node ? node->AnchoredPosition() : Vec2{}),
      m_end(end),
      m_timer(time) {}

void CAllignable::Arrange(float dt) {
  // The timer runs on even when the node is gone.
  m_timer.UpdateTimer(dt);
  Node* node = m_node.get();
  if (!node) return;
  // Clamping keeps the child from overshooting. From x 100 to x 300, a t of 0.25 gives 150, and a
  // value above 1 still gives 300.
  const float t = std::clamp(m_timer.GetPercentage(), 0.0f, 1.0f);
  node->SetAnchoredPosition(Vec2::Lerp(m_start, m_end, t));
}

CStacker::CStacker(const std::vector<Node*>& nodes, Vec2 startPos, UI::SwipeAxis axis, int direction, float spacing,
                   float time) {
  m_units.reserve(nodes.size());
  // The cursor is the next child's anchored position. With start 0, direction 1, spacing 10 and
  // widths 100, 60 and 40, the children go to 0, 110 and 180. Spacing is added with its own sign,
  // not multiplied by direction, so a stack with direction -1 takes a negative spacing to widen
  // its gaps: -10 puts the second child at -110.
  Vec2 cursor = startPos;
  for (Node* node : nodes) {
    // A null node takes no room in the stack.
    if (!node) continue;
    m_units.emplace_back(node, cursor, time);
    const Vec2 size = node->Size();
    if (axis == UI::SwipeAxis::Horizontal)
      cursor.x += size.x * static_cast<float>(direction) + spacing;
    else
      cursor.y += size.y * static_cast<float>(direction) + spacing;
  }
}

void CStacker::Arrange(float dt) {
  for (CAllignable& unit : m_units) unit.Arrange(dt);
}

float CAlligner::GetY(const Node& node) { return node.Size().y / 2.0f; }

// Sums up the row's width first, then walks from its left edge and gives each node the middle of
// its slot. Widths 100 and 50 with spacing 10 make 160, so the cursor starts at -80 and the
// centres are at -30 and 55.
CAlligner::CAlligner(const std::vector<Node*>& nodes, float time, float spacing) {
  std::vector<Node*> sorted;
  for (Node* n : nodes)
    if (n) sorted.push_back(n);
  // The sort is stable, so nodes with the same x keep their child order instead of changing
  // places.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Node* a, const Node* b) { return a->AnchoredPosition().x < b->AnchoredPosition().x; });
  float total = 0.0f;
  for (const Node* n : sorted) total += n->Size().x;
  // The check for an empty list matters because size() - 1 is unsigned and would wrap to a huge
  // number.
  if (!sorted.empty()) total += spacing * static_cast<float>(sorted.size() - 1);
  float cursor = -total / 2.0f;
  m_units.reserve(sorted.size());
  for (Node* n : sorted) {
    const float w = n->Size().x;
    m_units.emplace_back(n, Vec2{cursor + w / 2.0f, GetY(*n)}, time);
    cursor += w + spacing;
  }
}

void CAlligner::Arrange(float dt) {
  for (CAllignable& unit : m_units) unit.Arrange(dt);
}

// --- sticking ----------------------------------------------------------------------------------------------

PtdStickable::PtdStickable() = default;
// Defined here because the header only declares CTweenMove, and deleting it through the unique_ptr
// needs the full type.
PtdStickable::~PtdStickable() = default;

void PtdStickable::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_stickEvs", m_stickEvs);
}

// The first rule that matches is the only one tried, even if its stick then fails. The result is
// the base class's alone, so a stick does not change it.
bool PtdStickable::OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) {
  const bool activated = PtdComponentActive::OnReceiveEvent(ev, scope);
  if (!IsActive()) return activated;
  for (const StickableEv& s : m_stickEvs) {
    if (!s.Matches(ev, scope, false)) continue;
    // Only a collision event carries the two colliders, so a matching event of another kind ends
    // the search.
    const auto* collision = dynamic_cast<const CollisionSenderEv*>(&ev);
    if (!collision) break;
    const OnCollideData& data = collision->m_data;
    // The collider's own side becomes the child and the other side the parent.
    ICollider* own = data.m_collider.get();
    ICollider* other = data.m_otherCollider.get();
    PtdObject* child = own ? own->Owner() : nullptr;
    PtdObject* parent = other ? other->Owner() : nullptr;
    if (!child || !parent) break;
    if (!DoStick(s, parent, data.m_otherColliderData.m_area.get(), child, data.m_colliderData.m_area.get())) break;
    // Written only after DoStick has accepted the move, but already at the start of the glide. The
    // entry of an earlier attach is removed, since the object now belongs to a collider area.
    if (PtdObject* self = Owner()) {
      self->ObjectData().RemovePair(SaveKeys::StickToOther);
      self->ObjectData().InsertPair(KVData(std::string(SaveKeys::ColliderArea), data.m_otherColliderData.m_id));
    }
    break;
  }
  return activated;
}

bool PtdStickable::DoStick(const StickableEv& ev, PtdObject* parent, Node* parentArea, PtdObject* child,
                           Node* childArea) {
  Node* node = child ? child->RootNode() : nullptr;
  // An object never goes inside itself; the node tree refuses it, so nothing of the stick happens.
  if (!node || !parentArea || parentArea == node || node->IsAncestorOf(parentArea)) return false;
  // Set only after the checks above, because UpdateComponent clears it at the end of a tween and a
  // refused stick starts none.
  if (PtdObject* self = Owner()) self->SetIsInAction(true);
  // Copied because the completion callback runs later and must not depend on the rule passed in.
  const StickableSenderEv done = ev.m_onStickedEv;
  if (ev.m_centerToParent) {
    // The node changes parent before the tween is made, so the target below is a position inside
    // the area.
    node->SetParent(parentArea, true);
    // The area's place within the child; an area that is the child's own node sits at its origin.
    const Vec2 areaPos = childArea && childArea != node ? childArea->AnchoredPosition() : Vec2{};
    // A duration of exactly 0 becomes 0.2 seconds in this mode; the other mode passes it on
    // unchanged.
    const float duration = ev.m_duration == 0.0f ? 0.2f : ev.m_duration;
    // Subtracting the area's place brings that area, not the child's origin, to the offset. With
    // an area at (0, -40) and no offset, the child moves to (0, 40), which puts the area on the
    // parent's origin.
    m_tweenMove = std::make_unique<Tween::CTweenMove>(node, ev.m_offset - areaPos, duration, Tween::Easing::OutQuad,
                                                      Tween::TargetType::Node);
    m_tweenMove->SetCompleteCallback(platform::WhileAlive(this, [this, done] { BroadcastEvent(done); }));
  } else {
    // Here the node glides under its old parent and changes over at the end. The callback holds
    // handles because either node may be destroyed meanwhile; the event is sent even then.
    const platform::NodeRef nodeRef = node->Handle();
    const platform::NodeRef areaRef = parentArea->Handle();
    // The offset is relative to the present position: from (50, 20), an offset of (0, -10) leads
    // to (50, 10).
    m_tweenMove = std::make_unique<Tween::CTweenMove>(node, node->AnchoredPosition() + ev.m_offset, ev.m_duration,
                                                      Tween::Easing::OutQuad, Tween::TargetType::Node);
    m_tweenMove->SetCompleteCallback(platform::WhileAlive(this, [this, done, nodeRef, areaRef] {
      if (Node* n = nodeRef.get(); n && areaRef) n->SetParent(areaRef.get(), true);
      BroadcastEvent(done);
    }));
  }
  // The object's parent changes at once in both modes, even where the node itself follows only
  // after the glide.
  child->SetParent(parent);
  m_tweenMove->Start();
  return true;
}

void PtdStickable::UpdateComponent(float dt) {
  if (!m_tweenMove) return;
  // UpdateTween returns true while the tween is still running.
  if (m_tweenMove->UpdateTween(dt)) return;
  m_tweenMove.reset();
  if (PtdObject* self = Owner()) self->SetIsInAction(false);
}

// --- attaching ---------------------------------------------------------------------------------------------

void PtdAttachable::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_attachEvs", m_attachEvs);
}

bool PtdAttachable::OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) {
  const bool activated = PtdComponentActive::OnReceiveEvent(ev, scope);
  if (!IsActive()) return activated;
  PtdObject* self = Owner();
  if (!self) return activated;
  for (const AttachEv& a : m_attachEvs) {
    if (!a.Matches(ev, scope, false)) continue;
    Node* node = self->RootNode();
    Node* area = a.m_parentArea.get();
    // The event counts as handled although nothing is changed or sent, because the node cannot go
    // inside itself.
    if (node && area && (area == node || node->IsAncestorOf(area))) return true;
    // Without an area the object still gets its new parent, while the node tree is left alone
    // here.
    self->SetParent(a.m_parent.get());
    if (node && area) node->SetParent(area, true);
    self->ObjectData().RemovePair(SaveKeys::ColliderArea);
    // The event id is saved, not the area, because ProvideData finds the area again by comparing
    // this id with the configured rules.
    self->ObjectData().InsertPair(KVData(std::string(SaveKeys::StickToOther), a.m_eventId));
    BroadcastEvent(a.m_onAttachedEv);
    return true;
  }
  return activated;
}

std::optional<ParentAreaData> PtdAttachable::ProvideData(const SaveObjectData& data) {
  const PtdObject* self = Owner();
  std::string saved;
  // Only this object's own record is answered, and only if an attach left its event id there.
  if (!self || data.id != self->ObjectId() || !data.TryGetString(SaveKeys::StickToOther, saved)) return std::nullopt;
  for (const AttachEv& a : m_attachEvs)
    if (a.m_eventId == saved) return ParentAreaData{a.m_parentArea};
  // A saved id that no longer belongs to a configured rule gives no area.
  return std::nullopt;
}

// --- containers --------------------------------------------------------------------------------------------

PtdStackable::PtdStackable() = default;
PtdStackable::~PtdStackable() = default;

void PtdStackable::VisitFields(platform::FieldVisitor& v) {
  PtdComponentBase::VisitFields(v);
  platform::Visit(v, "m_axis", m_axis);
  platform::Visit(v, "m_direction", m_direction);
  platform::Visit(v, "m_spacing", m_spacing);
  platform::Visit(v, "m_startPos", m_startPos);
  platform::Visit(v, "m_duration", m_duration, platform::AtLeast(0));
}

void PtdStackable::UpdateComponent(float dt) {
  Node* node = GetNode();
  if (!node) return;
  const int count = static_cast<int>(node->ChildCount());
  // Only the number of children is compared, so reordering them does not start a new arrangement.
  // While the number stays the same, each update writes the positions again, also after the glide
  // has ended.
  if (count == m_childCount) {
    if (m_stacker) m_stacker->Arrange(dt);
    return;
  }
  // The update that sees a change only builds the arrangement, starting from where the children
  // stand now; the first step comes with the next update.
  m_childCount = count;
  if (count == 0)
    m_stacker.reset();
  else
    m_stacker = std::make_unique<CStacker>(ChildNodes(*node), m_startPos, m_axis, m_direction, m_spacing, m_duration);
}

PtdAllignable::PtdAllignable() = default;
PtdAllignable::~PtdAllignable() = default;

void PtdAllignable::VisitFields(platform::FieldVisitor& v) {
  PtdComponentBase::VisitFields(v);
  platform::Visit(v, "m_duration", m_duration, platform::AtLeast(0));
  platform::Visit(v, "m_spacing", m_spacing);
}

void PtdAllignable::UpdateComponent(float dt) {
  Node* node = GetNode();
  if (!node) return;
  const int count = static_cast<int>(node->ChildCount());
  if (count == m_childCount) {
    if (m_arranger) m_arranger->Arrange(dt);
    return;
  }
  m_childCount = count;
  // Works like PtdStackable, but the new row is sorted by present x, so a child added between two
  // others takes its place between them.
  if (count == 0)
    m_arranger.reset();
  else
    m_arranger = std::make_unique<CAlligner>(ChildNodes(*node), m_duration, m_spacing);
}

}  // namespace Orvane::Pretend
