/*
 * Runs the cycle in which an object is swallowed and brought back. PtdDestroyer answers a
 * collision event by pulling the moving object into its own node, and marks it destroyed when the
 * tweens end. PtdDestructionController polls the retained respawnables for an owner that is
 * destroyed and no longer in action, resets that owner's components once, then advances the pop-in
 * each frame until it ends. Destroyer and controller meet only in the owner's flags, while
 * HasRespawned separates the reset frame from the pop-in frames.
 */
#include "pretend/runtime/destruction.h"

#include <cmath>

#include "platform/node.h"
#include "platform/runtime.h"
#include "pretend/runtime/collision.h"
#include "pretend/runtime/game_controller_interface.h"
#include "pretend/runtime/object.h"
#include "tween/tweens.h"

namespace Orvane::Pretend {

void DestroyerEv::VisitFields(platform::FieldVisitor& v) {
  BaseReceiverEv::VisitFields(v);
  platform::Visit(v, "m_anchorFromCenter", m_anchorFromCenter);
  platform::Visit(v, "m_destroyTweenId", m_destroyTweenId);
  platform::Visit(v, "m_onDestroyedEv", m_onDestroyedEv);
}

// --- destroyer ---------------------------------------------------------------------------------------------

PtdDestroyer::PtdDestroyer() = default;
PtdDestroyer::~PtdDestroyer() = default;

void PtdDestroyer::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_destroyEvs", m_destroyEvs);
}

void PtdDestroyer::InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_tweener = std::make_unique<Tween::CTweenChainer>(Tween::TweenerType::Simultaneous);
}

bool PtdDestroyer::OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) {
  // The activators run first, so an event that switches this destroyer on can also be the one that
  // starts a swallowing. Their result is not passed on.
  PtdComponentActive::OnReceiveEvent(ev, scope);
  if (!IsActive()) return false;
  const auto* collision = dynamic_cast<const CollisionSenderEv*>(&ev);
  if (!collision) return false;
  for (const DestroyerEv& d : m_destroyEvs) {
    if (!d.Matches(ev, scope, false)) continue;
    ICollider* moving = collision->m_data.m_collider.get();
    PtdObject* target = moving ? moving->Owner() : nullptr;
    // Swallowing itself would pull its own node into itself.
    if (!target || target == Owner()) return false;
    Destruct(target, d);
    return true;
  }
  return false;
}

void PtdDestroyer::Destruct(PtdObject* target, const DestroyerEv& d) {
  platform::Node* node = target ? target->RootNode() : nullptr;
  platform::Node* self = GetNode();
  if (!node || !self || !m_tweener) return;
  // While in action, the object's own collision targets are passed over and the destruction
  // controller leaves it alone.
  target->SetIsInAction(true);
  target->SetIsBeingSwallowed(true);
  node->SetParent(self, true);

  auto pending = std::make_shared<Pending>();
  std::vector<Tween::ITween*> tweens;
  if (d.m_destroyTweenId.empty()) {
    // For a destroyer of 200 by 100 and an anchor of (0.25, -0.5) the goal is (50, -50), under the
    // destroyer as the node's new parent.
    const platform::Vec2 size = self->Size();
    const platform::Vec2 to{size.x * d.m_anchorFromCenter.x, size.y * d.m_anchorFromCenter.y};
    pending->tweens.push_back(
        std::make_shared<Tween::CTweenMove>(node, to, m_destroyTime, m_destroyEase, Tween::TargetType::Node));
    pending->tweens.push_back(std::make_shared<Tween::CTweenScale>(node, platform::Vec2{0.0f, 0.0f}, m_destroyTime,
                                                                   0.0f, m_destroyEase, Tween::TargetType::Node));
    // The chain gets raw pointers, so the record in m_pending has to own these tweens until they
    // are done.
    for (const auto& t : pending->tweens) tweens.push_back(t.get());
  } else if (Tween::CTweenChainer* own = target->Tweener()) {
    tweens = own->GetExistingTweens(d.m_destroyTweenId);
  }
  platform::Ref<PtdObject> targetRef = platform::Ref<PtdObject>::FromRaw(target);
  std::weak_ptr<Pending> weakPending = pending;
  m_pending.push_back(pending);
  // If the target is gone by the end, the record is still marked done and can be released, but no
  // event is sent.
  m_tweener->PlayOnly(tweens, [this, targetRef, d, weakPending] {
    if (auto p = weakPending.lock()) p->done = true;
    if (PtdObject* t = targetRef.get()) OnTargetDestroyed(t, d);
  });
}

void PtdDestroyer::UpdateComponent(float dt) {
  if (!m_tweener) return;
  m_tweener->Update(dt);
  // Finished pull-ins are let go only here, outside the chain's own loop.
  std::erase_if(m_pending, [](const std::shared_ptr<Pending>& p) { return p->done; });
}

// The flags change before the event goes out, so receivers find the object already destroyed and
// out of action, which is also what the controller waits for.
void PtdDestroyer::OnTargetDestroyed(PtdObject* target, const DestroyerEv& d) {
  if (!target) return;
  target->SetIsInAction(false);
  target->SetIsBeingSwallowed(false);
  target->SetIsDestroyed(true);
  if (d.m_onDestroyedEv.IsSendable()) BroadcastEvent(d.m_onDestroyedEv);
}

// --- respawnable -------------------------------------------------------------------------------------------

PtdRespawnable::PtdRespawnable() = default;
PtdRespawnable::~PtdRespawnable() = default;

void PtdRespawnable::VisitFields(platform::FieldVisitor& v) {
  PtdComponentBase::VisitFields(v);
  platform::Visit(v, "m_respawnTime", m_respawnTime, platform::AtLeast(0));
  platform::Visit(v, "m_hasRespawnPos", m_hasRespawnPos);
  platform::Visit(v, "m_respawnPos", m_respawnPos);
  platform::Visit(v, "m_hasRespawnTween", m_hasRespawnTween);
  platform::Visit(v, "m_respawnTweenId", m_respawnTweenId);
}

float PtdRespawnable::RespawnTime() const {
  // A NaN, infinite or negative time becomes 0, which gives the pop-in no delay and no length.
  return std::isfinite(m_respawnTime) && m_respawnTime > 0.0f ? m_respawnTime : 0.0f;
}

void PtdRespawnable::InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) {
  PtdComponentBase::InitComponent(sceneStarter, gameController);
  if (!std::isfinite(m_respawnTime) || m_respawnTime < 0.0f)
    if (platform::Runtime* rt = platform::Runtime::Current())
      rt->GetLog().Warning("respawnable " + PrintableName() + " has m_respawnTime " + std::to_string(m_respawnTime) +
                           "; it comes back at once");
  // Has to run before the object is moved, as Reinit goes back to what is stored here.
  CacheInitialState();
}

void PtdRespawnable::CacheInitialState() {
  PtdObject* owner = Owner();
  platform::Node* node = owner ? owner->RootNode() : nullptr;
  if (!node) return;
  m_originPos = node->AnchoredPosition();
  m_originRotation = static_cast<float>(node->WorldRotation());
  m_originNodeParent = node->Parent() ? node->Parent()->Handle() : platform::NodeRef();
  m_originParent = platform::Ref<PtdObject>::FromRaw(owner->Parent());
}

void PtdRespawnable::Reinit() {
  PtdObject* owner = Owner();
  platform::Node* node = owner ? owner->RootNode() : nullptr;
  if (!node) return;
  // The parent comes first because the anchored position is relative to it; after a swallowing the
  // node still hangs under the destroyer.
  if (platform::Node* parent = m_originNodeParent.get()) node->SetParent(parent, true);
  node->SetAnchoredPosition(ComebackPosition());
  node->SetWorldRotation(m_originRotation);
  node->SetLocalScale({0.0f, 0.0f});
  node->SetAsFirstSibling();
  owner->SetParent(ComebackParent());
  if (m_hasRespawnTween)
    if (Tween::CTweenChainer* chain = owner->Tweener()) chain->PlayExistingTween({m_respawnTweenId}, nullptr);
  const float time = RespawnTime();
  // With a respawn time of 1.5 this tween waits 1.5 seconds, then grows the node from 0 to 1 over
  // 0.5 seconds.
  m_tween = std::make_shared<Tween::CTweenScale>(node, platform::Vec2{1.0f, 1.0f}, time / 3.0f, time,
                                                 Tween::Easing::OutBounce, Tween::TargetType::Node);
  m_tween->Start();
}

// Without a tween, as when Reinit found no node, this returns false at once and the controller
// ends the comeback.
bool PtdRespawnable::Respawn(float dt) {
  if (m_tween) {
    if (m_tween->UpdateTween(dt)) return true;
    m_tween.reset();
  }
  return false;
}

// --- controller --------------------------------------------------------------------------------------------

void PtdDestructionController::RetainComponent(IComponent* comp) {
  auto* r = dynamic_cast<IRespawnable*>(comp);
  if (!r) return;
  for (const platform::Ref<IRespawnable>& h : m_destroyables)
    if (h.get() == r) return;
  m_destroyables.emplace_back(r);
}

void PtdDestructionController::UpdateController(float dt) {
  for (size_t i = 0; i < m_destroyables.size(); ++i) {
    IRespawnable* r = m_destroyables[i].get();
    PtdObject* o = r ? r->Owner() : nullptr;
    if (!o || o->IsInAction() || !o->IsDestroyed()) continue;
    // The Reinit loop includes the respawnable itself, which builds the tween that Respawn
    // advances from the next update on. The owner stays marked destroyed until the pop-in is over.
    if (!r->HasRespawned()) {
      r->SetHasRespawned(true);
      for (IComponent* c : o->ComponentSystem().GetComponents<IComponent>()) c->Reinit();
      continue;
    }
    if (r->Respawn(dt)) continue;
    // Both flags are cleared before the report, so the object already counts as back when others
    // hear of it, and the next swallowing starts with a fresh reset.
    r->SetHasRespawned(false);
    o->SetIsDestroyed(false);
    if (m_gameController) m_gameController->OnComponentProcessed(this, r);
  }
}

std::vector<IRespawnable*> PtdDestructionController::Respawnables() const {
  std::vector<IRespawnable*> out;
  // Handles whose component is gone stay in the list and are left out here.
  for (const platform::Ref<IRespawnable>& h : m_destroyables)
    if (IRespawnable* r = h.get()) out.push_back(r);
  return out;
}

}  // namespace Orvane::Pretend
