// Components that load other scenes name them, so that the content validator can walk the game's scene
// graph: every scene reached from the first one, every exit a scene of the build list, no dead ends.
#pragma once

#include <string>
#include <vector>

namespace platform {

class ISceneExits {
 public:
  virtual ~ISceneExits() = default;
  // Appends the names of the scenes this component may load, as configured (empty names are skipped).
  virtual void SceneExits(std::vector<std::string>& out) const = 0;
};

}  // namespace platform
