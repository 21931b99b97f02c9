// The game controller as pretend components see it: the object root, component retention and interaction
// forwarding, event delivery, scene changes, object lookup and shared data providers.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pretend/runtime/data_provider.h"
#include "pretend/runtime/events.h"

namespace platform {
class Node;
}

namespace Orvane::Pretend {

class PtdObject;
class IComponent;
class IComponentController;
class PtdParticleController;

class IGameController {
 public:
  virtual ~IGameController() = default;
  // The node components move objects under, for instance while they are dragged.
  virtual platform::Node* MainRoot() const = 0;
  virtual void RetainComponent(IComponent* comp) = 0;
  virtual void OnComponentProcessed(IComponentController* processor, IComponent* comp) = 0;
  virtual void BeginComponentInteraction(PtdObject* obj) = 0;
  virtual void ProcessComponentInteraction(PtdObject* obj) = 0;
  virtual void BroadcastEvent(PtdObject* senderOwner, const BaseSenderEv& ev) = 0;
  virtual void ToScene(const std::string& sceneId) = 0;
  virtual PtdObject* GetObjectById(const std::string& id) const = 0;
  virtual std::vector<PtdParticleController*> GetGameParticles() const = 0;
  // Live retained data providers, in retention order.
  virtual std::vector<IDataProvider<>*> DataProviders() const = 0;

  // The first non-empty result of the providers of T, in retention order.
  template <class T>
  std::optional<T> GetProviderData(const SaveObjectData& componentData) const {
    for (IDataProvider<>* p : DataProviders())
      if (auto* typed = dynamic_cast<IDataProvider<T>*>(p))
        if (std::optional<T> r = typed->ProvideData(componentData)) return r;
    return std::nullopt;
  }
};

}  // namespace Orvane::Pretend
