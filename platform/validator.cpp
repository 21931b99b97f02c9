/*
 * Builds each .json file of the content folder and gathers what is wrong into one report instead
 * of stopping at the first error. ValidateContent reads the build list first, then builds the
 * files one by one. A file that builds without errors goes on to the components' own Validate
 * calls, and a listed scene also gives up its exits. The graph check runs last because it needs
 * the exits of all the scenes together.
 */
#include "platform/validator.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>

#include "platform/runtime.h"
#include "platform/scene_exits.h"

namespace platform {

namespace {

// Asks each component in the built trees to validate itself. The local problems list starts empty
// for each component, so a message is filed under the node path and type that raised it.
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

struct SceneExit {
  std::string target;
  std::string node;
  std::string type;
};

// Appends one entry for each non-empty exit name of the components that implement ISceneExits. The
// names buffer is reused and must be cleared before each call, or one component's exits would be
// credited to the next.
void CollectExits(const std::vector<Node::Ptr>& roots, std::vector<SceneExit>& out) {
  std::vector<std::string> names;
  for (const auto& r : roots)
    r->Walk([&](const Node& n) {
      for (const auto& c : n.Components()) {
        const auto* exits = dynamic_cast<const ISceneExits*>(c.get());
        if (!exits) continue;
        names.clear();
        exits->SceneExits(names);
        for (const auto& name : names)
          if (!name.empty()) out.push_back({name, n.Path(), std::string(c->TypeName())});
      }
      return true;
    });
}

// The scenes of the build list form the game's graph: each is reached from the first scene, leads on to
// at least one other, and leads only to scenes of the list.
void CheckSceneGraph(const std::vector<std::string>& list, const std::map<std::string, std::vector<SceneExit>>& exits,
                     ValidationReport& report) {
  if (list.empty()) return;
  const std::set<std::string> listed(list.begin(), list.end());
  for (const auto& [scene, out] : exits) {
    const std::string file = "scenes/" + scene + ".json";
    // A game with a single listed scene has nowhere else to go, so it may have no exits.
    if (out.empty() && list.size() > 1) report.errors.push_back({file, "", "", "scene has no way out to another scene"});
    for (const auto& e : out)
      if (!listed.count(e.target))
        report.errors.push_back({file, e.node, e.type, "leads to scene \"" + e.target + "\", which is not in build.json"});
  }
  // Breadth-first walk from the first listed scene. The insert into reached also guards against
  // cycles: with a to b and b to a, each is queued once, and a listed scene c that neither leads
  // to is reported below.
  std::set<std::string> reached{list.front()};
  std::deque<std::string> open{list.front()};
  while (!open.empty()) {
    const auto it = exits.find(open.front());
    open.pop_front();
    if (it == exits.end()) continue;
    for (const auto& e : it->second)
      if (listed.count(e.target) && reached.insert(e.target).second) open.push_back(e.target);
  }
  // A listed scene without an entry in exits did not build, so it gets no second complaint about
  // being unreachable.
  for (const auto& scene : list)
    if (!reached.count(scene) && exits.count(scene))
      report.errors.push_back({"scenes/" + scene + ".json", "", "",
                               "scene cannot be reached from the first scene \"" + list.front() + "\""});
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
  // The build list counts as one checked file, even when it fails to load.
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

  std::map<std::string, std::vector<SceneExit>> exits;
  for (std::string rel : content.List("", true)) {
    // The length test skips a bare ".json" and keeps the offset in compare from wrapping below
    // zero.
    if (rel.size() <= 5 || rel.compare(rel.size() - 5, 5, ".json") != 0 || rel == "build.json") continue;
    rel = rel.substr(0, rel.size() - 5);
    const bool isScene = rel.rfind("scenes/", 0) == 0;
    SceneBuilder builder(runtime);
    BuildResult built = isScene ? builder.BuildSceneFile(rel) : builder.BuildTemplateFile(rel);
    ++report.filesChecked;
    report.errors.insert(report.errors.end(), built.errors.begin(), built.errors.end());
    report.errors.insert(report.errors.end(), built.problems.begin(), built.problems.end());
    if (built.Ok()) CheckComponents(built.roots, rel + ".json", report);
    // Dropping the seven characters of "scenes/" turns "scenes/menu" into "menu", the form the
    // build list uses. Indexing exits creates the entry even when no exit is found, and that empty
    // entry is what lets the graph check report a dead end.
    if (built.Ok() && isScene && list && listed.count(rel.substr(7))) CollectExits(built.roots, exits[rel.substr(7)]);
    if (isScene && list && !listed.count(rel.substr(7)))
      report.errors.push_back({rel + ".json", "", "", "scene is not in build.json"});
  }
  if (list) CheckSceneGraph(*list, exits, report);
  return report;
}

}  // namespace platform
