/*
 * Turns a detected contact into events for the two objects involved, and finds the area a saved
 * child was attached to. Areas generated in InitComponent join the authored ones in m_colliders,
 * so ProvideData can find both kinds, but only after initialisation.
 */
#include "pretend/runtime/collision_collider.h"

#include "pretend/runtime/object.h"
#include "serialization/save_data.h"
#include "util/string_ext.h"

namespace Orvane::Pretend {

void PtdCollider::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_colliders", m_colliders);
  platform::Visit(v, "m_hasRuntimeCollider", m_hasRuntimeCollider);
  platform::Visit(v, "m_runtimeColliders", m_runtimeColliders);
  platform::Visit(v, "m_collisionTriggers", m_collisionTriggers);
}

void PtdCollider::InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  if (m_hasRuntimeCollider)
    for (const RuntimeColliderData& runtime : m_runtimeColliders) m_colliders.push_back(runtime.Generate());
  platform::Node* node = GetNode();
  m_rootRectNode = node ? node->Handle() : platform::NodeRef();
}

bool PtdCollider::ShouldCollide(const OnCollideData& collideData) {
  // The first matching trigger wins, so the order of m_collisionTriggers decides when several fit.
  const CollisionData* trigger = nullptr;
  for (const CollisionData& t : m_collisionTriggers)
    if (t.Matches(collideData)) {
      trigger = &t;
      break;
    }
  if (!trigger) return false;
  const CollisionSenderEv ev(trigger->m_senderEv, collideData);

  ICollider* moving = collideData.m_collider.get();
  // This collider may be on either side of the contact. If the moving one has the same owner, the
  // partner is the other collider; otherwise it is the moving one.
  ICollider* other = moving && moving->Owner() == Owner() ? collideData.m_otherCollider.get() : moving;
  // The partner is called directly, so IsSendable is tested here, and it hears of the contact
  // before this component broadcasts it.
  if (PtdObject* otherOwner = other ? other->Owner() : nullptr; otherOwner && ev.IsSendable())
    otherOwner->OnReceiveEvent(ev, EventScope::Internal);
  BroadcastEvent(ev);
  return true;
}

std::optional<ParentAreaData> PtdCollider::ProvideData(const SaveObjectData& data) {
  PtdObject* owner = Owner();
  std::string parentId;
  std::string areaId;
  // Answers only for data whose saved parent id is this owner's.
  if (!owner || !data.TryGetString(SaveKeys::Parent, parentId) || !StringExt::IsEqual(parentId, owner->ObjectId()))
    return std::nullopt;
  if (!data.TryGetString(SaveKeys::ColliderArea, areaId)) return std::nullopt;
  for (const ColliderData& c : m_colliders)
    if (StringExt::IsEqual(c.m_id, areaId)) return ParentAreaData{c.m_area};
  return std::nullopt;
}

}  // namespace Orvane::Pretend
