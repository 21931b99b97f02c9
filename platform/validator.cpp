#include "platform/validator.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "platform/runtime.h"

namespace platform {

namespace fs = std::filesystem;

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
  const fs::path root = runtime.GetResources().ContentDir();
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    report.errors.push_back({root.string(), "", "", "content folder not found"});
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
      if (runtime.GetResources().FileOf(runtime.GetResources().ScenePath(name) + ".json").empty())
        report.errors.push_back({"build.json", "", "scenes", "scene \"" + name + "\" has no file scenes/" + name + ".json"});
    }
  }

  std::vector<fs::path> files;
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) break;
    // Symlinked files count by their own name in the folder, not the name of the file they point to.
    if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    std::string rel = f.lexically_relative(root).generic_string();
    if (rel == "build.json") continue;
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
