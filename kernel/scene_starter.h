// The scene starter: one per scene; collects the controllers on the listed nodes, initialises all of them,
// then starts all of them, then updates them every frame in listed order.
#pragma once

#include <vector>

#include "kernel/scene_controller.h"
#include "platform/component.h"
#include "platform/handle.h"

namespace Orvane::Core {

class SceneStarter : public platform::Component, public ISceneStarter {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void Start() override;
  void Update(float dt) override;

  OrvEngine* Engine() const override { return m_engine.get(); }
  std::vector<ISceneController*> Controllers() const override;

  std::vector<platform::NodeRef> m_sceneControllerObjs;

 private:
  struct Entry {
    platform::Ref<platform::Component> component;  // turns empty if the controller's node goes away
    ISceneController* controller = nullptr;
  };
  bool Contains(const ISceneController* c) const;

  std::vector<Entry> m_controllers;
  platform::Ref<OrvEngine> m_engine;
};

}  // namespace Orvane::Core
