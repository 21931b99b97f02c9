// Extension point for authoring tools that build scenes from builder ids; nothing at run time uses it.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"

namespace platform {
class Node;
}

namespace Orvane {

class ISceneBuilder : public platform::Component {
 public:
  virtual std::vector<std::string> BuilderIds() = 0;
  virtual void BuildScene(const std::string& builderId) = 0;
  static void ApplyTemplate(platform::Node* node) { (void)node; }
};

}  // namespace Orvane
