// The shared per-scene processors of pretend components (collision, ground, destruction, layering, drawing),
// driven by the game controller in their creation order.
#pragma once

namespace Orvane::Pretend {

class PtdObject;
class IComponent;

class IComponentController {
 public:
  virtual ~IComponentController() = default;
  // The user has started handling the object.
  virtual void BeginInteraction(PtdObject* obj) = 0;
  // The user has finished handling the object (it was dropped).
  virtual void ProcessInteraction(PtdObject* obj) = 0;
  // A component has been initialised; the controller keeps the ones it manages.
  virtual void RetainComponent(IComponent* comp) = 0;
  // Another controller has finished processing the component.
  virtual void OnProcessedComponent(IComponent* comp) = 0;
  virtual void UpdateController(float dt) = 0;
  // Once, after every object has started.
  virtual void OnStartGame() = 0;
  // Once, before the scene is left.
  virtual void OnExitGame() = 0;
};

}  // namespace Orvane::Pretend
