// Per-scene drivers and the starter that drives them: a scene controller is initialised, started and
// updated by the scene's starter; the starter hands out the live engine and the scene's controllers.
#pragma once

#include <vector>

namespace Orvane::Core {

class OrvEngine;
class ISceneStarter;

class ISceneController {
 public:
  virtual ~ISceneController() = default;
  virtual void InitSceneController(ISceneStarter* sceneStarter) = 0;
  virtual void StartSceneController(ISceneStarter* sceneStarter) = 0;
  virtual void UpdateSceneController(float dt) = 0;
};

class ISceneStarter {
 public:
  virtual ~ISceneStarter() = default;
  // The live engine, taken when the starter starts; null before that or without an engine.
  virtual OrvEngine* Engine() const = 0;
  // The scene's controllers in the order they are driven.
  virtual std::vector<ISceneController*> Controllers() const = 0;

  // The first controller of kind T, or null.
  template <class T>
  T* GetController() const {
    for (ISceneController* c : Controllers())
      if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }
};

}  // namespace Orvane::Core
