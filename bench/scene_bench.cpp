// Game logic cost of one frame in each bundled supermarket scene (headless: no drawing), against the budget
// of far below 1 ms a frame; and the cost of loading each of them.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/game.h"
#include "platform/headless/backend.h"
#include "platform/runtime.h"

#ifndef SMK_CONTENT_DIR
#define SMK_CONTENT_DIR "content"
#endif

namespace {

namespace fs = std::filesystem;

std::unique_ptr<platform::Runtime> BootScene(const std::string& scene) {
  const fs::path data = fs::temp_directory_path() / "smk-bench" / ("scene-" + scene);
  fs::remove_all(data);
  platform::RuntimeOptions o;
  o.contentDir = SMK_CONTENT_DIR;
  o.seed = 7;
  o.screen = {1920, 1080};
  auto rt = std::make_unique<platform::Runtime>(o, platform::headless::MakeHeadlessServices(data.string()));
  RegisterGameComponents(rt->Registry());
  if (!rt->Boot(scene)) return nullptr;
  return rt;
}

void BM_SceneFrame(benchmark::State& state, const std::string& scene) {
  auto rt = BootScene(scene);
  if (!rt) {
    state.SkipWithError(("cannot boot " + scene).c_str());
    return;
  }
  // Past the scene's opening animations.
  for (int i = 0; i < 120; ++i) rt->Frame(1.0f / 60.0f);
  for (auto _ : state) rt->Frame(1.0f / 60.0f);
}

void BM_SceneLoad(benchmark::State& state, const std::string& scene) {
  auto rt = BootScene(scene);
  if (!rt) {
    state.SkipWithError(("cannot boot " + scene).c_str());
    return;
  }
  for (auto _ : state) {
    rt->Scenes().LoadScene(scene);
    rt->ProcessPendingLoad();
  }
}

}  // namespace

#define SMK_SCENE_BENCH(name)                                                              \
  BENCHMARK_CAPTURE(BM_SceneFrame, name, std::string(#name))->Unit(benchmark::kMicrosecond); \
  BENCHMARK_CAPTURE(BM_SceneLoad, name, std::string(#name))->Unit(benchmark::kMillisecond)

SMK_SCENE_BENCH(Menu);
SMK_SCENE_BENCH(Lobby);
SMK_SCENE_BENCH(FreeShop);
SMK_SCENE_BENCH(Scanner);
SMK_SCENE_BENCH(bag);
SMK_SCENE_BENCH(Cashier);
SMK_SCENE_BENCH(Restock);
SMK_SCENE_BENCH(Rotten);
SMK_SCENE_BENCH(Map);
SMK_SCENE_BENCH(ListShop);
SMK_SCENE_BENCH(Cash);
SMK_SCENE_BENCH(Kitchen);
SMK_SCENE_BENCH(BakeryCounter);
