// The component interfaces of pretend objects: every pretend component, those that take events, and those
// updated every frame by their object.
#pragma once

#include <string>

#include "pretend/runtime/events.h"

namespace Orvane::Core {
class ISceneStarter;
}

namespace Orvane::Pretend {

class PtdObject;
class IGameController;

class IComponent {
 public:
  virtual ~IComponent() = default;
  // Position in the owner's component list, in decimal; makes the component's save keys unique.
  virtual const std::string& ComponentId() const = 0;
  virtual void SetComponentId(std::string id) = 0;
  virtual PtdObject* Owner() const = 0;
  virtual void SetOwner(PtdObject* owner) = 0;
  virtual void InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) = 0;
  virtual void OnAwakeGame() = 0;
  virtual void OnStartGame() = 0;
  // Back to the authored state, when an object is recycled.
  virtual void Reinit() = 0;
  // After the owner's saved record has been loaded.
  virtual void OnLoaded() = 0;
};

class IActiveComponent : public virtual IComponent {
 public:
  virtual bool IsActive() const = 0;
  virtual void SetIsActive(bool active) = 0;
  // True when this component acted on the event.
  virtual bool OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) = 0;
  virtual void BroadcastEvent(const BaseSenderEv& ev) = 0;
};

class IUpdateableComponent : public virtual IComponent {
 public:
  virtual void UpdateComponent(float dt) = 0;
};

}  // namespace Orvane::Pretend
