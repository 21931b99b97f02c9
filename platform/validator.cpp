#include "platform/validator.h"

#include <algorithm>
#include <set>

#include "platform/runtime.h"

namespace platform {

namespace {

void CheckComponents(const std::vector<Node::Ptr>& roots, const std::string& file, ValidationReport& report) {
  for (const auto& r : roots)
    r->Walk([&](const Node& n) {
      for (const auto& c : n.Components()) {
        std::vector<std::string> problems;
        c->Validate(problems);
        for (auto& p : problems) report.errors.push_back({file, n.Path(), std::string(c->TypeName()), p});
      }
      return true;
    });
}

}  // namespace

ValidationReport ValidateContent(Runtime& runtime) {
  ValidationReport report;
  const IContentReader& content = runtime.GetResources().Content();
  if (!content.Available()) {
    report.errors.push_back({content.Origin(), "", "", "content folder not found"});
    return report;
  }
  std::vector<LoadError> listErrors;
  auto list = runtime.GetResources().LoadBuildList(&listErrors);
  report.errors.insert(report.errors.end(), listErrors.begin(), listErrors.end());
  ++report.filesChecked;
  std::set<std::string> listed;
  if (list) {
    for (const auto& name : *list) {
      if (!listed.insert(name).second)
        report.errors.push_back({"build.json", "", "scenes", "scene \"" + name + "\" is listed twice"});
      if (!runtime.GetResources().Exists(runtime.GetResources().ScenePath(name) + ".json"))
        report.errors.push_back({"build.json", "", "scenes", "scene \"" + name + "\" has no file scenes/" + name + ".json"});
    }
  }

  for (std::string rel : content.List("", true)) {
    if (rel.size() <= 5 || rel.compare(rel.size() - 5, 5, ".json") != 0 || rel == "build.json") continue;
    rel = rel.substr(0, rel.size() - 5);
    const bool isScene = rel.rfind("scenes/", 0) == 0;
    SceneBuilder builder(runtime);
    BuildResult built = isScene ? builder.BuildSceneFile(rel) : builder.BuildTemplateFile(rel);
    ++report.filesChecked;
    report.errors.insert(report.errors.end(), built.errors.begin(), built.errors.end());
    report.errors.insert(report.errors.end(), built.problems.begin(), built.problems.end());
    if (built.Ok()) CheckComponents(built.roots, rel + ".json", report);
    if (isScene && list && !listed.count(rel.substr(7)))
      report.errors.push_back({rel + ".json", "", "", "scene is not in build.json"});
  }
  return report;
}

}  // namespace platform
