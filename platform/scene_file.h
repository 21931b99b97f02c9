// Scene and template files: JSON node trees whose components are read and written through their field
// tables. References to nodes and components are written as paths and resolved once the whole file is
// built; copies remap the references that point inside the copied subtree.
//
// A node:  {"name": "Cart", "active": true, "anchorMin": [x, y], "anchorMax": [x, y], "pos": [x, y],
//           "size": [w, h], "pivot": [x, y], "scale": [x, y], "rotation": deg,
//           "components": [{"type": "Image", "enabled": true, <fields>}], "children": [<nodes>]}
//    or a template instance: {"template": "templates/engine/Engine", <optional name, active and rect keys>}.
// A scene file: {"roots": [<nodes>]}; a template file: {"root": <node>}.
// Field values: numbers, booleans, strings; vectors [x, y]; colours [r, g, b, a]; enums as names or integers;
// lists as arrays; nested records as objects; node and component references as paths from a root of the
// same file ("Canvas/Main/Cart", the root's own name first; "" for none; a component reference takes the
// first component of the field's kind on that node); sprites and templates as resource paths.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/json_tree.h"
#include "platform/node.h"

namespace platform {

class Runtime;

struct LoadError {
  std::string file;
  std::string nodePath;
  std::string field;
  std::string message;
  std::string ToString() const;
};

// Node trees deeper than this are refused.
inline constexpr int kMaxNodeDepth = 64;

struct BuildResult {
  std::vector<Node::Ptr> roots;
  // Faults that make the file unusable.
  std::vector<LoadError> errors;
  // Values that a field's entry refuses (out of range, unknown enumeration value, unset required
  // reference): such a field keeps its default and the file still loads. Callers log them.
  std::vector<LoadError> problems;
  bool Ok() const { return errors.empty(); }
};

class SceneBuilder {
 public:
  explicit SceneBuilder(Runtime& runtime) : m_runtime(runtime) {}

  // Builds the roots of a scene file. Nothing is live yet. On any error the result carries every error found
  // and should be discarded.
  BuildResult BuildScene(const JsonValue& doc, const std::string& file);
  BuildResult BuildTemplate(const JsonValue& doc, const std::string& file);
  BuildResult BuildScene(const nlohmann::json& doc, const std::string& file);
  BuildResult BuildTemplate(const nlohmann::json& doc, const std::string& file);
  BuildResult BuildSceneFile(const std::string& relativePath);
  BuildResult BuildTemplateFile(const std::string& relativePath);

  // Deep copy of a subtree with references inside it remapped; components start fresh apart from their
  // editor fields (and run-time added components are copied too). The copy is not live.
  Node::Ptr Copy(const Node& source);

  // Editor fields of one component as JSON (references as paths relative to `root`, or as "" outside it).
  static nlohmann::json FieldsToJson(Component& c, const Node* root);

 private:
  Runtime& m_runtime;
};

}  // namespace platform
