// Swallowing and coming back: a destroyer pulls the dropped object of a collision into itself and shrinks it
// away; a respawnable object is then reset by the destruction controller, put back where it started and
// popped into view again after a pause.
#pragma once

#include <memory>
#include <vector>

#include "platform/fields.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "pretend/runtime/component_base.h"
#include "pretend/runtime/component_controller.h"
#include "pretend/runtime/component_kinds.h"
#include "pretend/runtime/events.h"
#include "platform/handle.h"
#include "tween/chainer.h"
#include "tween/easing.h"

namespace Orvane::Tween {
class CTweenScale;
}

namespace Orvane::Pretend {

// A collision event that makes the destroyer swallow the moving object.
struct DestroyerEv : BaseReceiverEv {
  platform::Vec2 m_anchorFromCenter;  // where the object is pulled, as a fraction of the destroyer's size per axis
  std::string m_destroyTweenId;       // tweens of the swallowed object to play instead of the standard pull-in
  BaseSenderEv m_onDestroyedEv;       // sent when the swallowing has finished
  void VisitFields(platform::FieldVisitor& v);
};

class PtdDestroyer : public PtdComponentActive, public IUpdateableComponent {
 public:
  static constexpr float m_destroyTime = 0.3f;  // seconds of the standard pull-in
  static constexpr Tween::Easing m_destroyEase = Tween::Easing::InOutQuad;

  PtdDestroyer();
  ~PtdDestroyer() override;

  void VisitFields(platform::FieldVisitor& v) override;
  void InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) override;
  // Swallows the moving side of the first matching collision event.
  bool OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) override;
  void UpdateComponent(float dt) override;

  void Destruct(PtdObject* target, const DestroyerEv& destroyerEv);
  void OnTargetDestroyed(PtdObject* target, const DestroyerEv& destroyerEv);

  // Swallowings still running.
  size_t PendingCount() const { return m_pending.size(); }

  std::vector<DestroyerEv> m_destroyEvs;  // in priority order

 private:
  struct Pending {
    std::vector<std::shared_ptr<Tween::ITween>> tweens;  // the standard pull-in, kept alive while it plays
    bool done = false;
  };
  std::unique_ptr<Tween::CTweenChainer> m_tweener;
  std::vector<std::shared_ptr<Pending>> m_pending;
};

class PtdRespawnable : public PtdComponentBase, public IRespawnable {
 public:
  PtdRespawnable();
  ~PtdRespawnable() override;

  void VisitFields(platform::FieldVisitor& v) override;
  void InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) override;
  // Puts the object back at its start (or the respawn position), invisible, and starts the pop-in.
  void Reinit() override;
  // True while the pop-in runs.
  bool Respawn(float dt) override;
  // Remembers the authored place, rotation and parents.
  void CacheInitialState();
  bool HasRespawned() const override { return m_hasRespawned; }
  void SetHasRespawned(bool respawned) override { m_hasRespawned = respawned; }

  platform::Vec2 OriginPos() const { return m_originPos; }
  platform::Vec2 ComebackPosition() const override { return m_hasRespawnPos ? m_respawnPos : m_originPos; }
  PtdObject* ComebackParent() const override { return m_originParent.get(); }

  float m_respawnTime = 0.0f;  // seconds before the object pops back; the pop lasts a third of it
  bool m_hasRespawnPos = false;
  platform::Vec2 m_respawnPos;  // anchored position to come back at
  bool m_hasRespawnTween = false;
  std::string m_respawnTweenId;

 private:
  float RespawnTime() const;

  std::shared_ptr<Tween::CTweenScale> m_tween;
  platform::Vec2 m_originPos;
  float m_originRotation = 0.0f;
  platform::Ref<PtdObject> m_originParent;
  platform::NodeRef m_originNodeParent;
  bool m_hasRespawned = false;
};

class PtdDestructionController : public IComponentController {
 public:
  explicit PtdDestructionController(IGameController* gameController) : m_gameController(gameController) {}

  void BeginInteraction(PtdObject* obj) override { (void)obj; }
  void ProcessInteraction(PtdObject* obj) override { (void)obj; }
  // Keeps respawnables.
  void RetainComponent(IComponent* comp) override;
  void OnProcessedComponent(IComponent* comp) override { (void)comp; }
  // Resets swallowed respawnable objects, waits for their pop-in and reports them back.
  void UpdateController(float dt) override;
  void OnStartGame() override {}
  void OnExitGame() override {}

  std::vector<IRespawnable*> Respawnables() const;

 private:
  std::vector<platform::Ref<IRespawnable>> m_destroyables;
  IGameController* m_gameController = nullptr;
};

}  // namespace Orvane::Pretend
