// Cost of one drop tested against 200 collider areas: the broad phase at drop time, and the per-frame check
// of the pending task while every area overlaps the dropped one and no trigger matches (the worst frame).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game.h"
#include "platform/headless/backend.h"
#include "platform/runtime.h"
#include "pretend/runtime/collision_controller.h"
#include "pretend/runtime/game_controller.h"
#include "pretend/runtime/object.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;
using Orvane::Pretend::PtdCollisionController;
using Orvane::Pretend::PtdGameController;
using Orvane::Pretend::PtdObject;

constexpr int kAreas = 200;

void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

json Collider(const std::string& path, const std::string& id) {
  return {{"type", "PtdCollider"},
          {"m_colliders", json::array({{{"m_id", id}, {"m_area", path}}})},
          {"m_collisionTriggers", json::array({{{"m_colliderId", "never"}, {"m_otherColliderId", id},
                                                {"m_senderEv", {{"m_eventId", "ev_hit"}}}}})}};
}

// One wide dropped object and 200 collider objects spread under it, every area overlapping the dropped one.
std::string MakeContent() {
  const fs::path dir = fs::temp_directory_path() / "smk-bench" / "collision";
  fs::remove_all(dir);
  Write(dir / "build.json", R"({"scenes": ["Bench"]})");
  json children = json::array();
  children.push_back({{"name", "Drop"}, {"pos", {0, 0}}, {"size", {1800, 200}},
                      {"components", json::array({{{"type", "PtdObject"}}, Collider("Canvas/Main/Drop", "drop")})}});
  for (int i = 0; i < kAreas; ++i) {
    const std::string name = "Obj" + std::to_string(i);
    children.push_back({{"name", name}, {"pos", {-800 + i * 8, (i % 5) * 20 - 40}}, {"size", {60, 60}},
                        {"components", json::array({{{"type", "PtdObject"}}, Collider("Canvas/Main/" + name, "area")})}});
  }
  json scene = {{"roots", json::array({
      {{"name", "Canvas"}, {"components", json::array({{{"type", "ScreenScaler"}}})},
       {"children", json::array({{{"name", "Main"}, {"children", children}}})}},
      {{"name", "SceneStarter"}, {"components", json::array({{{"type", "SceneStarter"},
          {"m_sceneControllerObjs", json::array({"GameController"})}}})}},
      {{"name", "GameController"}, {"components", json::array({{{"type", "PtdGameController"}, {"m_screenId", "bench"},
          {"m_mainScreen", "Canvas/Main"}, {"m_objectRoot", "Canvas/Main"}, {"m_layerGroup", "Canvas/Main"}}})}}})}};
  Write(dir / "scenes/Bench.json", scene.dump());
  return dir.string();
}

struct Bench {
  std::unique_ptr<platform::Runtime> rt;
  PtdGameController* gc = nullptr;
  PtdCollisionController* collision = nullptr;
  PtdObject* drop = nullptr;

  explicit Bench(benchmark::State& state) {
    const std::string content = MakeContent();
    platform::RuntimeOptions o;
    o.contentDir = content;
    o.screen = {1920, 1080};
    rt = std::make_unique<platform::Runtime>(o, platform::headless::MakeHeadlessServices(content + "/data"));
    RegisterGameComponents(rt->Registry());
    if (!rt->Boot()) {
      state.SkipWithError("boot failed");
      return;
    }
    rt->Frame(1.0f / 60.0f);
    gc = rt->Find("GameController")->GetComponent<PtdGameController>();
    for (auto* c : gc->Controllers())
      if (auto* col = dynamic_cast<PtdCollisionController*>(c)) collision = col;
    drop = gc->GetObjectById("Drop");
    if (!collision || !drop || collision->Colliders().size() != kAreas + 1) state.SkipWithError("scene not built");
  }
};

// A drop: the broad phase over every retained collider (merging the task left by the previous drop) and the
// first check of the new task.
void BM_DropAgainst200Areas(benchmark::State& state) {
  Bench b(state);
  if (!b.collision) return;
  for (auto _ : state) {
    b.gc->ProcessComponentInteraction(b.drop);
    b.collision->UpdateController(1.0f / 60.0f);
  }
  if (b.collision->Tasks().size() != 1 || b.collision->Tasks()[0]->CheckedColliders().size() != kAreas)
    state.SkipWithError("expected one pending task with every collider as a candidate");
  state.SetItemsProcessed(state.iterations() * kAreas);
}
BENCHMARK(BM_DropAgainst200Areas)->Unit(benchmark::kMicrosecond);

// The per-frame check of a pending task over 200 overlapping areas, none of which fires.
void BM_PendingTaskCheck200Areas(benchmark::State& state) {
  Bench b(state);
  if (!b.collision) return;
  b.gc->ProcessComponentInteraction(b.drop);
  for (auto _ : state) b.collision->UpdateController(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * kAreas);
}
BENCHMARK(BM_PendingTaskCheck200Areas)->Unit(benchmark::kMicrosecond);

}  // namespace
