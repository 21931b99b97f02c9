// Base classes of pretend components: PtdComponentBase carries the id and owner with empty life-cycle
// steps; PtdComponentActive adds the active state, the activator events and event sending.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/handle.h"
#include "pretend/runtime/component.h"
#include "pretend/runtime/events.h"
#include "pretend/runtime/game_controller_interface.h"

namespace Orvane::Pretend {

class PtdComponentBase : public platform::Component, public virtual IComponent {
 public:
  const std::string& ComponentId() const override { return m_componentId; }
  void SetComponentId(std::string id) override { m_componentId = std::move(id); }
  PtdObject* Owner() const override;
  void SetOwner(PtdObject* owner) override;
  void InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) override {
    (void)sceneStarter;
    (void)gameController;
  }
  void OnAwakeGame() override {}
  void OnStartGame() override {}
  void Reinit() override {}
  void OnLoaded() override {}
  // Leaves the owner's component list, so the list never holds a destroyed component. Subclasses that
  // override this call it.
  void OnDestroy() override;

 private:
  std::string m_componentId;
  platform::Ref<PtdObject> m_owner;
};

class PtdComponentActive : public PtdComponentBase, public virtual IActiveComponent {
 public:
  void VisitFields(platform::FieldVisitor& v) override;

  // Subclasses call these first.
  void InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) override;
  void Reinit() override;
  void OnLoaded() override;
  // Runs the activators: the first matching one sets IsActive and records it in the owner's save record.
  bool OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) override;
  void BroadcastEvent(const BaseSenderEv& ev) override;

  bool IsActive() const override { return m_isActive; }
  void SetIsActive(bool active) override { m_isActive = active; }
  // The controller stored at init; empty before that or once the controller is gone.
  IGameController* GameController() const { return m_gameController.get(); }

  bool m_isInactive = false;  // the component starts inactive
  std::vector<ActivatorEv> m_activateEvs;

 protected:
  // Save key of this component: the key followed by the component id.
  std::string ComponentKey(const std::string& key) const { return key + ComponentId(); }

 private:
  platform::Ref<IGameController> m_gameController;
  bool m_isActive = true;
};

}  // namespace Orvane::Pretend
