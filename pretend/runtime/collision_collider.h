// The collider component: the rectangular collider areas of a pretend object and its triggers, which send
// collision events when a dropped object's area touches one of them.
#pragma once

#include <optional>
#include <vector>

#include "platform/node.h"
#include "pretend/runtime/collision.h"
#include "pretend/runtime/component_base.h"
#include "pretend/runtime/component_kinds.h"
#include "pretend/runtime/data_provider.h"

namespace Orvane::Pretend {

class PtdCollider : public PtdComponentActive, public ICollider, public IDataProvider<ParentAreaData> {
 public:
  void VisitFields(platform::FieldVisitor& v) override;

  // Adds the generated areas after the authored ones.
  void InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) override;

  const std::vector<ColliderData>& Colliders() const override { return m_colliders; }
  // Sends the first matching trigger's event: straight to the other side's object, then to everybody.
  bool ShouldCollide(const OnCollideData& collideData) override;
  // Where a saved child stuck into one of this collider's areas is restored.
  std::optional<ParentAreaData> ProvideData(const SaveObjectData& data) override;
  platform::Node* RootRectNode() const { return m_rootRectNode.get(); }

  std::vector<ColliderData> m_colliders;  // in order; extended at init
  bool m_hasRuntimeCollider = false;
  std::vector<RuntimeColliderData> m_runtimeColliders;
  std::vector<CollisionData> m_collisionTriggers;  // in priority order

 private:
  platform::NodeRef m_rootRectNode;
};

}  // namespace Orvane::Pretend
