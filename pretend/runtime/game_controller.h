// The game controller: the scene controller that builds every pretend object under the main screen,
// runs their components and the shared component controllers, delivers events, loads and saves the scene
// state and leaves the scene.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "kernel/scene_controller.h"
#include "platform/component.h"
#include "platform/fields.h"
#include "pretend/runtime/component_controller.h"
#include "pretend/runtime/game_controller_interface.h"
#include "platform/handle.h"

namespace Orvane::Serialization {
class GamePersisters;
}

namespace Orvane::Pretend {

class PtdSystem;
class PtdPersister;
class PtdParticleController;

class PtdGameController : public platform::Component, public Core::ISceneController, public IGameController {
 public:
  // Deeper nested deliveries are dropped: content whose events answer each other would never end.
  static constexpr int kMaxEventDepth = 32;

  PtdGameController();
  ~PtdGameController() override;

  void VisitFields(platform::FieldVisitor& v) override;

  // --- scene controller ----------------------------------------------------------------------------------
  void InitSceneController(Core::ISceneStarter* sceneStarter) override;
  void StartSceneController(Core::ISceneStarter* sceneStarter) override;
  void UpdateSceneController(float dt) override;

  // --- game controller -----------------------------------------------------------------------------------
  platform::Node* MainRoot() const override { return m_objectRoot.get(); }
  void RetainComponent(IComponent* comp) override;
  void OnComponentProcessed(IComponentController* processor, IComponent* comp) override;
  void BeginComponentInteraction(PtdObject* obj) override;
  void ProcessComponentInteraction(PtdObject* obj) override;
  void BroadcastEvent(PtdObject* senderOwner, const BaseSenderEv& ev) override;
  void ToScene(const std::string& sceneId) override;
  PtdObject* GetObjectById(const std::string& id) const override;
  std::vector<PtdParticleController*> GetGameParticles() const override;
  std::vector<IDataProvider<>*> DataProviders() const override;

  // --- steps of the scene start --------------------------------------------------------------------------
  // Creates the component controllers, in their fixed order.
  void InitObjectControllers();
  void InitObjects(Core::ISceneStarter* sceneStarter);
  void StartGame();
  void Load();
  void Save();

  // Appends a component controller; every loop over the controllers follows the order of appending.
  void AddController(std::unique_ptr<IComponentController> controller);
  std::vector<IComponentController*> Controllers() const;
  // Live registered objects, in registration order.
  std::vector<PtdObject*> Objects() const;
  std::vector<PtdObject*> SaveableObjects() const;
  PtdSystem* GetPtdSystem() const { return m_ptdSystem; }
  PtdPersister* Persister() const { return m_persister; }

  std::string m_screenId;  // id of this scene's saved state
  platform::NodeRef m_mainScreen;
  platform::NodeRef m_objectRoot;
  platform::NodeRef m_layerGroup;
  std::vector<platform::Ref<PtdParticleController>> m_gameParticles;

 private:
  std::vector<platform::Ref<PtdObject>> m_objectList;
  std::unordered_map<std::string, platform::Ref<PtdObject>> m_objects;
  std::vector<platform::Ref<PtdObject>> m_saveableObjects;
  std::vector<std::unique_ptr<IComponentController>> m_controllers;
  std::vector<platform::Ref<IDataProvider<>>> m_dataProviders;
  PtdSystem* m_ptdSystem = nullptr;
  Serialization::GamePersisters* m_persisters = nullptr;
  PtdPersister* m_persister = nullptr;
  int m_eventDepth = 0;
};

}  // namespace Orvane::Pretend
