/*
 * Turns a drop into a pending task and tests that task every frame until two areas touch and a
 * trigger fires. ProcessInteraction takes the dropped object's active colliders as targets and the
 * retained colliders that overlap it horizontally as candidates, so a collider must have gone
 * through RetainComponent to become one. UpdateController runs the exact area test through
 * CheckCollision and reports a hit to the game controller. Tasks end by setting m_finished, and
 * m_updating puts off their removal while the list is walked.
 */
#include "pretend/runtime/collision_controller.h"

#include <deque>
#include <unordered_set>

#include "platform/node.h"
#include "pretend/runtime/game_controller_interface.h"
#include "pretend/runtime/object.h"
#include "util/rect_ext.h"
#include "util/string_ext.h"

namespace Orvane::Pretend {

namespace {

platform::Node* OwnerNode(const ICollider* c) {
  PtdObject* owner = c ? c->Owner() : nullptr;
  return owner ? owner->RootNode() : nullptr;
}

}  // namespace

// --- task --------------------------------------------------------------------------------------------------

CollisionTask::CollisionTask(PtdObject* owner, const std::vector<platform::Ref<ICollider>>& targets,
                             std::vector<platform::Ref<ICollider>> checkedColliders)
    : m_owner(platform::Ref<PtdObject>::FromRaw(owner)), m_checkedColliders(std::move(checkedColliders)) {
  for (const platform::Ref<ICollider>& t : targets)
    if (t.get() && t.get()->IsActive()) m_targets.push_back(t);
}

// For each target the candidates are tried in list order, and the first area pair whose trigger
// fires ends the search, so that order decides which of several touching colliders wins. Null
// leaves the task pending.
ICollider* CollisionTask::CheckCollision() {
  for (const platform::Ref<ICollider>& heldTarget : m_targets) {
    ICollider* target = heldTarget.get();
    PtdObject* targetOwner = target ? target->Owner() : nullptr;
    // The task stays pending, so checks of this target resume once the action has ended.
    if (!targetOwner || targetOwner->IsInAction()) continue;
    const std::vector<ColliderData>& areas = target->Colliders();
    for (const platform::Ref<ICollider>& heldCandidate : m_checkedColliders) {
      ICollider* candidate = heldCandidate.get();
      // Nothing below sends events unless a trigger fires, so the active state cannot change in between.
      if (!candidate || !candidate->IsActive()) continue;
      const std::vector<ColliderData>& otherAreas = candidate->Colliders();
      for (const ColliderData& area : areas) {
        const platform::Node* a = area.m_area.get();
        if (!a) continue;
        // Rectangles are read anew on each call, so an object dropped above a collider can still
        // hit it after falling.
        const platform::Rect ra = RectNodeExtensions::RectAgainstRoot(*a);
        for (const ColliderData& otherArea : otherAreas) {
          const platform::Node* b = otherArea.m_area.get();
          if (!b || !RectExt::Intersects(ra, RectNodeExtensions::RectAgainstRoot(*b))) continue;
          const OnCollideData data(heldTarget, area, heldCandidate, otherArea);
          if (data.IsSticking()) continue;
          // The candidate is asked only if the target did not fire. Leaving at once matters
          // because the event just sent may have changed the state these loops read.
          if (target->ShouldCollide(data) || candidate->ShouldCollide(data)) return target;
        }
      }
    }
  }
  return nullptr;
}

// --- controller --------------------------------------------------------------------------------------------

void PtdCollisionController::ProcessInteraction(PtdObject* obj) {
  if (!obj || !obj->RootNode()) return;
  std::vector<platform::Ref<ICollider>> targets;
  for (ICollider* c : obj->ComponentSystem().GetComponents<ICollider>())
    if (c->IsActive()) targets.emplace_back(c);
  if (targets.empty()) return;  // such a task could never fire

  // Handles are copied rather than made anew: a fresh one costs a cast per collider.
  const platform::Rect rT = RectNodeExtensions::RectAgainstRoot(*obj->RootNode());
  // Near colliders go to the front, the others to the back. With one target, colliders retained as
  // A, B, C at distances 40, 150 and 90 end up as C, A, B; a distance of exactly 100 is not near.
  std::deque<platform::Ref<ICollider>> found;
  for (const platform::Ref<ICollider>& held : m_colliders) {
    ICollider* c = held.get();
    platform::Node* cNode = OwnerNode(c);
    if (!cNode) continue;
    for (const platform::Ref<ICollider>& t : targets) {
      if (StringExt::IsEqual(c->Owner()->ObjectId(), t.get()->Owner()->ObjectId())) break;
      platform::Rect rC = RectNodeExtensions::RectAgainstRoot(*cNode);
      // Taken before y is overwritten, so the distance still counts the real height difference.
      const platform::Vec2 pC = rC.Position();
      rC.y = rT.y;  // the broad phase compares horizontal extents only
      if (!RectExt::Intersects(rC, rT)) continue;
      if (platform::Vec2::Distance(rT.Position(), pC) < kNearDistance)
        found.push_front(held);
      else
        found.push_back(held);
    }
  }
  std::vector<platform::Ref<ICollider>> candidates(found.begin(), found.end());

  // Merge what the object's older tasks still wait for: the possible hits stay the same.
  std::unordered_set<const ICollider*> present;
  // Older candidates go behind the new ones unless already listed: new C, A and old A, D give C,
  // A, D.
  for (const auto& task : m_collisionTasks) {
    if (task->m_finished || task->Owner() != obj) continue;
    if (present.empty())
      for (const platform::Ref<ICollider>& c : candidates) present.insert(c.get());
    for (const platform::Ref<ICollider>& old : task->m_checkedColliders)
      if (old.get() && present.insert(old.get()).second) candidates.push_back(old);
    task->m_finished = true;
  }
  m_collisionTasks.push_back(std::make_unique<CollisionTask>(obj, targets, std::move(candidates)));
  if (!m_updating) RemoveFinished();
}

void PtdCollisionController::RetainComponent(IComponent* comp) {
  auto* collider = dynamic_cast<ICollider*>(comp);
  if (!collider) return;
  for (const platform::Ref<ICollider>& h : m_colliders)
    if (h.get() == collider) return;
  m_colliders.emplace_back(collider);
}

void PtdCollisionController::OnProcessedComponent(IComponent* comp) {
  PtdObject* owner = comp ? comp->Owner() : nullptr;
  if (!owner) return;
  const std::string& id = owner->ObjectId();
  for (const auto& task : m_collisionTasks)
    if (PtdObject* taskOwner = task->Owner(); taskOwner && taskOwner->ObjectId() == id) task->m_finished = true;
  if (!m_updating) RemoveFinished();
}

void PtdCollisionController::UpdateController(float dt) {
  (void)dt;
  if (m_collisionTasks.empty()) return;
  // While this is set, calls made by events only mark or append tasks. Erasing one would shift the
  // indexes and could free the task whose CheckCollision is still running.
  m_updating = true;
  // Tasks made by events sent during this loop wait for the next frame.
  const size_t count = m_collisionTasks.size();
  for (size_t i = 0; i < count; ++i) {
    // An append may move the vector's storage, but this pointer stays valid because the task
    // itself is on the heap.
    CollisionTask* task = m_collisionTasks[i].get();
    if (task->m_finished) continue;
    if (!task->Owner()) {
      task->m_finished = true;
      continue;
    }
    if (ICollider* collider = task->CheckCollision()) {
      task->m_finished = true;
      if (m_gameController) m_gameController->OnComponentProcessed(this, collider);
    }
  }
  m_updating = false;
  RemoveFinished();
}

void PtdCollisionController::RemoveFinished() {
  std::erase_if(m_collisionTasks, [](const std::unique_ptr<CollisionTask>& t) { return t->m_finished; });
}

std::vector<ICollider*> PtdCollisionController::Colliders() const {
  std::vector<ICollider*> out;
  // Handles of destroyed colliders stay in m_colliders and are skipped here.
  for (const platform::Ref<ICollider>& h : m_colliders)
    if (ICollider* c = h.get()) out.push_back(c);
  return out;
}

std::vector<const CollisionTask*> PtdCollisionController::Tasks() const {
  std::vector<const CollisionTask*> out;
  for (const auto& t : m_collisionTasks)
    if (!t->m_finished) out.push_back(t.get());
  return out;
}

}  // namespace Orvane::Pretend
