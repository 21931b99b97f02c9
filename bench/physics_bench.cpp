// Falling, layered and moving objects: one frame of the shared controllers (ground, collision, layering and
// the rest) while N objects fall side by side, the re-sort after a landing, and a path walk of 1,000 units.
// The objects keep a fixed spacing, so the figures for 50, 200 and 800 show the cost per object.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game.h"
#include "platform/headless/backend.h"
#include "platform/node.h"
#include "platform/runtime.h"
#include "pretend/runtime/collision_controller.h"
#include "pretend/runtime/game_controller.h"
#include "pretend/runtime/ground.h"
#include "pretend/runtime/layer.h"
#include "pretend/runtime/mover.h"
#include "pretend/runtime/object.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;
using namespace Orvane::Pretend;

constexpr float kDt = 1.0f / 60.0f;
constexpr float kSpacing = 30.0f;  // canvas units between neighbouring objects

void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

json SceneWith(const json& children) {
  return {{"roots", json::array({
      {{"name", "Canvas"}, {"components", json::array({{{"type", "ScreenScaler"}}})},
       {"children", json::array({{{"name", "Main"}, {"children", children}}})}},
      {{"name", "SceneStarter"}, {"components", json::array({{{"type", "SceneStarter"},
          {"m_sceneControllerObjs", json::array({"GameController"})}}})}},
      {{"name", "GameController"}, {"components", json::array({{{"type", "PtdGameController"}, {"m_screenId", "bench"},
          {"m_mainScreen", "Canvas/Main"}, {"m_objectRoot", "Canvas/Main"}, {"m_layerGroup", "Canvas/Main"}}})}}})}};
}

// N falling foods (gravity, layering, a collider with a trigger that never matches), a counter under the
// first half and a floor under everything.
std::string FallingContent(int n) {
  const fs::path dir = fs::temp_directory_path() / "smk-bench" / ("physics-" + std::to_string(n));
  fs::remove_all(dir);
  Write(dir / "build.json", R"({"scenes": ["Bench"]})");
  const float width = n * kSpacing + 400.0f;
  json children = json::array();
  children.push_back({{"name", "Floor"}, {"pos", {width / 2 - 1000, -500}}, {"size", {width, 60}},
                      {"components", json::array({{{"type", "PtdObject"}},
                                                  {{"type", "PtdGroundable"}, {"m_groundArea", "Canvas/Main/Floor"}}})}});
  children.push_back({{"name", "Counter"}, {"pos", {width / 4 - 1000, -150}}, {"size", {width / 2, 30}},
                      {"components", json::array({{{"type", "PtdObject"}},
                                                  {{"type", "PtdGroundable"}, {"m_groundArea", "Canvas/Main/Counter"}}})}});
  for (int i = 0; i < n; ++i) {
    const std::string name = "Food" + std::to_string(i);
    const std::string path = "Canvas/Main/" + name;
    children.push_back(
        {{"name", name}, {"pos", {-900 + i * kSpacing, 300 + (i % 7) * 20}}, {"size", {60, 60}},
         {"components", json::array({{{"type", "PtdObject"}},
                                     {{"type", "PtdGravityable"}},
                                     {{"type", "PtdLayerable"}, {"m_layerableArea", path}},
                                     {{"type", "PtdCollider"},
                                      {"m_colliders", json::array({{{"m_id", "food"}, {"m_area", path}}})},
                                      {"m_collisionTriggers", json::array({{{"m_colliderId", "never"},
                                                                            {"m_otherColliderId", "food"},
                                                                            {"m_senderEv", {{"m_eventId", "ev"}}}}})}}})}});
  }
  Write(dir / "scenes/Bench.json", SceneWith(children).dump());
  return dir.string();
}

std::string MoverContent(int units) {
  const fs::path dir = fs::temp_directory_path() / "smk-bench" / "movers";
  fs::remove_all(dir);
  Write(dir / "build.json", R"({"scenes": ["Bench"]})");
  json points = json::array();
  json refs = json::array();
  for (int i = 0; i < 5; ++i) {
    points.push_back({{"name", "P" + std::to_string(i)}, {"pos", {-800 + i * 400, (i % 2) * 200}}});
    refs.push_back("Canvas/Main/Path/P" + std::to_string(i));
  }
  json cars = json::array();
  for (int i = 0; i < units; ++i)
    cars.push_back({{"name", "Car" + std::to_string(i)}, {"pos", {-800 + (i % 1600), 0}}, {"size", {20, 10}}});
  json children = json::array();
  children.push_back({{"name", "Path"}, {"children", points}});
  children.push_back({{"name", "Road"},
                      {"components", json::array({{{"type", "PtdObject"}},
                                                  {{"type", "PtdMovable"}, {"m_pointReferences", refs},
                                                   {"m_speed", 0.5}, {"m_shouldLoop", true}}})},
                      {"children", cars}});
  Write(dir / "scenes/Bench.json", SceneWith(children).dump());
  return dir.string();
}

struct Scene {
  std::unique_ptr<platform::Runtime> rt;
  PtdGameController* gc = nullptr;

  Scene(benchmark::State& state, const std::string& content) {
    platform::RuntimeOptions o;
    o.contentDir = content;
    o.screen = {1920, 1080};
    rt = std::make_unique<platform::Runtime>(o, platform::headless::MakeHeadlessServices(content + "/data"));
    RegisterGameComponents(rt->Registry());
    if (!rt->Boot()) {
      state.SkipWithError("boot failed");
      return;
    }
    rt->Frame(kDt);
    gc = rt->Find("GameController")->GetComponent<PtdGameController>();
  }
  template <class T>
  T* Ctl() const {
    for (IComponentController* c : gc->Controllers())
      if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }
};

struct Falling {
  Scene scene;
  std::vector<PtdObject*> foods;
  std::vector<platform::Vec2> starts;

  Falling(benchmark::State& state, int n) : scene(state, FallingContent(n)) {
    if (!scene.gc) return;
    for (int i = 0; i < n; ++i)
      if (PtdObject* o = scene.gc->GetObjectById("Food" + std::to_string(i))) {
        foods.push_back(o);
        starts.push_back(o->RootNode()->AnchoredPosition());
      }
    if (static_cast<int>(foods.size()) != n) state.SkipWithError("scene not built");
  }
  // Every food back in the air and let go: each falls, with its collision check pending.
  void DropAll() {
    for (size_t i = 0; i < foods.size(); ++i) {
      foods[i]->RootNode()->SetAnchoredPosition(starts[i]);
      scene.gc->ProcessComponentInteraction(foods[i]);
    }
  }
  void ControllersFrame() {
    for (IComponentController* c : scene.gc->Controllers()) c->UpdateController(kDt);
  }
};

// One frame of every component controller while N foods fall, each with a pending collision check. The
// foods are put back in the air (outside the timing) every 20 frames, before any lands.
void BM_FallingFrame(benchmark::State& state) {
  Falling f(state, static_cast<int>(state.range(0)));
  if (f.foods.empty()) return;
  int frame = 0;
  for (auto _ : state) {
    if (frame++ % 20 == 0) {
      state.PauseTiming();
      f.DropAll();
      state.ResumeTiming();
    }
    f.ControllersFrame();
  }
  auto* ground = f.scene.Ctl<PtdGroundController>();
  if (!ground || ground->Gravityables().size() != f.foods.size()) state.SkipWithError("foods are not falling");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FallingFrame)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond);

// The frame in which one food comes to rest: the layer controller re-sorts all N by their feet.
void BM_LandingResort(benchmark::State& state) {
  Falling f(state, static_cast<int>(state.range(0)));
  if (f.foods.empty()) return;
  auto* layers = f.scene.Ctl<PtdLayerController>();
  ILayerable* one = f.foods.front()->ComponentSystem().GetComponent<ILayerable>();
  for (auto _ : state) {
    layers->OnProcessedComponent(one);
    layers->UpdateController(kDt);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LandingResort)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond);

// One update of a movable walking 1,000 child units along a looping five-point path.
void BM_PathWalk1000(benchmark::State& state) {
  Scene scene(state, MoverContent(1000));
  if (!scene.gc) return;
  PtdObject* road = scene.gc->GetObjectById("Road");
  auto* movable = road ? road->ComponentSystem().GetComponent<PtdMovable>() : nullptr;
  if (!movable || movable->Units().size() != 1000) {
    state.SkipWithError("movable not built");
    return;
  }
  for (auto _ : state) movable->UpdateComponent(kDt);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_PathWalk1000)->Unit(benchmark::kMicrosecond);

}  // namespace
