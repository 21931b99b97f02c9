/*
 * Builds collider areas from their descriptions and answers the questions asked about a contact:
 * whether two colliders hang together, and whether a trigger applies to it. Triggers compare area
 * ids alone, while the sticking test looks only at the owners' parents.
 */
#include "pretend/runtime/collision.h"

#include "platform/node.h"
#include "platform/runtime.h"
#include "pretend/runtime/game_controller_interface.h"
#include "pretend/runtime/object.h"

namespace Orvane::Pretend {

void ColliderData::VisitFields(platform::FieldVisitor& v) {
  platform::Visit(v, "m_id", m_id);
  platform::Visit(v, "m_area", m_area);
}

void RuntimeColliderData::VisitFields(platform::FieldVisitor& v) {
  platform::Visit(v, "m_reference", m_reference);
  platform::Visit(v, "m_parent", m_parent);
  platform::Visit(v, "m_id", m_id);
  platform::Visit(v, "m_sizeMultiplier", m_sizeMultiplier);
  platform::Visit(v, "m_anchor", m_anchor);
}

ColliderData RuntimeColliderData::Generate() const {
  platform::Node* reference = m_reference.get();
  platform::Node* parent = m_parent.get();
  // With both nodes unset, the warning names the reference. The returned entry keeps its id but
  // has no node.
  if (!reference || !parent) {
    if (platform::Runtime* rt = platform::Runtime::Current())
      rt->GetLog().Warning("runtime collider " + m_id + " has no " + (reference ? "parent" : "reference") +
                           "; its area is not created");
    return ColliderData(m_id, platform::NodeRef());
  }
  platform::Node* area = parent->AddChild(platform::Node::Create(m_id));
  const platform::Vec2 refSize = reference->Size();
  const platform::Vec2 size = platform::Vec2::Scale(refSize, m_sizeMultiplier);
  area->SetSize(size);
  float y = 0.0f;
  // Lines up the area's top or bottom edge with that of the reference, as an offset from the
  // centre. For a reference 100 high and a multiplier of 0.5 the area is 50 high: Top gives 50 -
  // 25 = 25, Bottom gives 25 - 50 = -25, and Center stays at 0.
  if (m_anchor == AnchorType::Top)
    y = refSize.y / 2.0f - size.y / 2.0f;
  else if (m_anchor == AnchorType::Bottom)
    y = size.y / 2.0f - refSize.y / 2.0f;
  area->SetAnchoredPosition({0.0f, y});
  return ColliderData(m_id, area->Handle());
}

bool OnCollideData::IsSticking() const {
  ICollider* a = m_collider.get();
  ICollider* b = m_otherCollider.get();
  PtdObject* ownerA = a ? a->Owner() : nullptr;
  PtdObject* ownerB = b ? b->Owner() : nullptr;
  PtdObject* parentA = ownerA ? ownerA->Parent() : nullptr;
  PtdObject* parentB = ownerB ? ownerB->Parent() : nullptr;
  // The null tests matter: two objects without a parent would otherwise compare equal and count as
  // sticking.
  return parentA && parentB && parentA == parentB;
}

bool CollisionData::Matches(const OnCollideData& data) const {
  return Matches(data.m_colliderData.m_id, data.m_otherColliderData.m_id);
}

// The order of the ids counts, as the pair is not tried the other way round.
bool CollisionData::Matches(const std::string& colliderId, const std::string& otherId) const {
  return StringExt::Matches(colliderId, m_colliderId, m_comparisonCollider) &&
         StringExt::Matches(otherId, m_otherColliderId, m_comparisonOther);
}

void CollisionData::VisitFields(platform::FieldVisitor& v) {
  platform::Visit(v, "m_colliderId", m_colliderId);
  platform::Visit(v, "m_comparisonCollider", m_comparisonCollider);
  platform::Visit(v, "m_otherColliderId", m_otherColliderId);
  platform::Visit(v, "m_comparisonOther", m_comparisonOther);
  platform::Visit(v, "m_senderEv", m_senderEv);
}

}  // namespace Orvane::Pretend
