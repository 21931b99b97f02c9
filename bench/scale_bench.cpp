// Scene load and frame cost as the objects grow: the quick shop's aisle copied 1, 10 and 100 times into one
// scene (each copy under its own name, its paths pointing into itself). Linear growth shows as a steady
// cost per node across the three sizes; the 1x run is the reference for the others.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game.h"
#include "platform/headless/backend.h"
#include "platform/runtime.h"

#ifndef SMK_CONTENT_DIR
#define SMK_CONTENT_DIR "content"
#endif

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Every string that names a path under "Canvas/Main" is moved to "Canvas/<name>".
void Repath(json& j, const std::string& name) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if (s == "Canvas/Main") j = "Canvas/" + name;
    else if (s.rfind("Canvas/Main/", 0) == 0) j = "Canvas/" + name + s.substr(11);
    return;
  }
  if (j.is_array() || j.is_object())
    for (auto& e : j) Repath(e, name);
}

// A content folder with the game's content and scenes "Scaled1", "Scaled10" and "Scaled100".
const std::string& ScaledContent() {
  static const std::string folder = [] {
    const fs::path dir = fs::temp_directory_path() / "smk-bench" / "scaled-content";
    fs::remove_all(dir);
    fs::create_directories(dir.parent_path());
    fs::copy(SMK_CONTENT_DIR, dir, fs::copy_options::recursive);
    json shop = json::parse(std::ifstream(dir / "scenes" / "FreeShop.json"));
    json list = json::parse(std::ifstream(dir / "build.json"));
    for (int copies : {1, 10, 100}) {
      json scene = shop;
      for (auto& root : scene["roots"]) {
        if (root.value("name", "") != "Canvas") continue;
        json& children = root["children"];
        json main;
        for (const auto& c : children)
          if (c.value("name", "") == "Main") main = c;
        for (int k = 1; k < copies; ++k) {
          const std::string name = "Main_" + std::to_string(k);
          json copy = main;
          copy["name"] = name;
          Repath(copy, name);
          children.push_back(std::move(copy));
        }
      }
      const std::string name = "Scaled" + std::to_string(copies);
      std::ofstream(dir / "scenes" / (name + ".json")) << scene.dump();
      list["scenes"].push_back(name);
    }
    std::ofstream(dir / "build.json") << list.dump();
    return dir.string();
  }();
  return folder;
}

std::unique_ptr<platform::Runtime> Boot(const std::string& scene) {
  const fs::path data = fs::temp_directory_path() / "smk-bench" / ("scaled-data-" + scene);
  fs::remove_all(data);
  platform::RuntimeOptions o;
  o.contentDir = ScaledContent();
  o.seed = 7;
  o.screen = {1920, 1080};
  auto rt = std::make_unique<platform::Runtime>(o, platform::headless::MakeHeadlessServices(data.string()));
  RegisterGameComponents(rt->Registry());
  if (!rt->Boot(scene)) return nullptr;
  return rt;
}

size_t Nodes(const platform::Runtime& rt) {
  size_t n = 0;
  for (const auto* roots : {&rt.SceneRoots(), &rt.PersistentRoots()})
    for (const auto& r : *roots)
      r->Walk([&](const platform::Node&) {
        ++n;
        return true;
      });
  return n;
}

void BM_ScaledLoad(benchmark::State& state) {
  const std::string scene = "Scaled" + std::to_string(state.range(0));
  auto rt = Boot(scene);
  if (!rt) {
    state.SkipWithError(("cannot boot " + scene).c_str());
    return;
  }
  // A scene change as a child sees it: the file read, built and started, the old scene freed, and the frame
  // after it, which frees what the load let go (the new scene's second engine object).
  for (auto _ : state) {
    rt->Scenes().LoadScene(scene);
    rt->ProcessPendingLoad();
    rt->Frame(1.0f / 60.0f);
  }
  const double nodes = static_cast<double>(Nodes(*rt));
  state.counters["nodes"] = nodes;
  state.counters["perNode"] = benchmark::Counter(nodes, benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}
BENCHMARK(BM_ScaledLoad)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_ScaledFrame(benchmark::State& state) {
  const std::string scene = "Scaled" + std::to_string(state.range(0));
  auto rt = Boot(scene);
  if (!rt) {
    state.SkipWithError(("cannot boot " + scene).c_str());
    return;
  }
  // Past the opening animations.
  for (int i = 0; i < 120; ++i) rt->Frame(1.0f / 60.0f);
  for (auto _ : state) rt->Frame(1.0f / 60.0f);
  const double nodes = static_cast<double>(Nodes(*rt));
  state.counters["nodes"] = nodes;
  state.counters["perNode"] = benchmark::Counter(nodes, benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}
BENCHMARK(BM_ScaledFrame)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
