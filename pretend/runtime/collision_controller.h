// The collision controller: hears of every drop, builds a task with the candidate colliders that overlapped
// the dropped object horizontally at that moment (nearest first), and checks the pending tasks every frame
// until a trigger fires or another controller has dealt with the object.
#pragma once

#include <memory>
#include <vector>

#include "platform/handle.h"
#include "pretend/runtime/collision.h"
#include "pretend/runtime/component_controller.h"
#include "platform/handle.h"

namespace Orvane::Pretend {

class IGameController;
class PtdObject;

// The pending collision check of one dropped object.
class CollisionTask {
 public:
  // Keeps the active targets only and copies the candidates.
  CollisionTask(PtdObject* owner, const std::vector<platform::Ref<ICollider>>& targets,
                std::vector<platform::Ref<ICollider>> checkedColliders);

  PtdObject* Owner() const { return m_owner.get(); }
  // The target whose area set off a trigger, or null. Targets whose owner is in action are skipped.
  ICollider* CheckCollision();
  const std::vector<platform::Ref<ICollider>>& Targets() const { return m_targets; }
  const std::vector<platform::Ref<ICollider>>& CheckedColliders() const { return m_checkedColliders; }

 private:
  friend class PtdCollisionController;
  platform::Ref<PtdObject> m_owner;
  std::vector<platform::Ref<ICollider>> m_targets;
  std::vector<platform::Ref<ICollider>> m_checkedColliders;
  bool m_finished = false;  // fired, or dropped while the tasks were being checked
};

class PtdCollisionController : public IComponentController {
 public:
  // Candidates nearer than this (centre to centre, canvas units) are checked before the others.
  static constexpr float kNearDistance = 100.0f;

  explicit PtdCollisionController(IGameController* gameController) : m_gameController(gameController) {}

  void BeginInteraction(PtdObject* obj) override { (void)obj; }
  // A drop: builds the object's task. An object without an active collider gets none, and a task still
  // pending for the same object is merged into the new one, so an object never has more than one.
  void ProcessInteraction(PtdObject* obj) override;
  void RetainComponent(IComponent* comp) override;
  // Drops the tasks of the component's owner (by object id).
  void OnProcessedComponent(IComponent* comp) override;
  void UpdateController(float dt) override;
  void OnStartGame() override {}
  void OnExitGame() override {}

  // Live retained colliders, in retention order.
  std::vector<ICollider*> Colliders() const;
  // Pending tasks, in creation order.
  std::vector<const CollisionTask*> Tasks() const;

 private:
  void RemoveFinished();

  std::vector<platform::Ref<ICollider>> m_colliders;
  std::vector<std::unique_ptr<CollisionTask>> m_collisionTasks;
  IGameController* m_gameController = nullptr;
  bool m_updating = false;
};

}  // namespace Orvane::Pretend
