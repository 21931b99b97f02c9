// Interface of every game-wide system created by the engine.
#pragma once

namespace Orvane::Core {

class OrvEngine;

class ISystem {
 public:
  virtual ~ISystem() = default;
  // Once, right after the system's node has been created.
  virtual void InitSystem() = 0;
  // Once, after every system has been initialised.
  virtual void StartSystem(OrvEngine* gameEngine) = 0;
  // Every frame, with the frame's duration in seconds.
  virtual void UpdateSystem(float dt) = 0;
  // After each scene load, with the loaded scene's build index.
  virtual void OnChangeScene(int index) = 0;
};

}  // namespace Orvane::Core
