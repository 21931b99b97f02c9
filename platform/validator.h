// The content validator: builds every scene and template file of a content folder and reports every unknown
// type or field, value of the wrong kind, dangling reference and unbound operation, with file, node path
// and field; and walks the scenes of the build list as a graph (reached from the first scene, no dead ends,
// exits only to listed scenes).
#pragma once

#include <string>
#include <vector>

#include "platform/scene_file.h"

namespace platform {

class Runtime;

struct ValidationReport {
  std::vector<LoadError> errors;
  int filesChecked = 0;
  bool Ok() const { return errors.empty(); }
};

// Checks the runtime's content folder. Templates are every .json file outside scenes/ apart from build.json.
ValidationReport ValidateContent(Runtime& runtime);

}  // namespace platform
