// Game logic cost of one frame in each bundled supermarket scene (headless: no drawing), against the budget
// of far below 1 ms a frame; and the cost of loading each of them.
//
// Frame logic, as the browser page reports it: the whole Runtime::Frame of a window that redraws on change
// (draw order and redraw fingerprint included) with raster and present taken out, on the browser test's
// phone screen (915x412 at a pixel ratio of 2). BM_SceneFrameOnChange runs such frames back to back;
// BM_SceneFramePaced runs one every 1/60 s as a window or the page does, so that each frame starts with the
// caches and the core as an idle display frame leaves them, and it is the figure to hold the page's one
// against.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/game.h"
#include "platform/headless/backend.h"
#include "platform/renderer.h"
#include "platform/runtime.h"

#ifndef SMK_CONTENT_DIR
#define SMK_CONTENT_DIR "content"
#endif

namespace {

namespace fs = std::filesystem;

// Draws nothing but takes part in redraw on change, as a window's renderer does.
class NoRasterRenderer : public platform::IRenderer {
 public:
  void Draw(const std::vector<platform::Node*>&) override {}
  std::optional<platform::RgbImage> Capture() override { return std::nullopt; }
  bool CanDraw() const override { return true; }
};

std::unique_ptr<platform::Runtime> BootScene(const std::string& scene, bool onChange = false) {
  const fs::path data = fs::temp_directory_path() / "smk-bench" / ("scene-" + scene);
  fs::remove_all(data);
  platform::RuntimeOptions o;
  o.contentDir = SMK_CONTENT_DIR;
  o.seed = 7;
  o.screen = {1920, 1080};
  platform::Services services = platform::headless::MakeHeadlessServices(data.string());
  if (onChange) {
    // 915x412 css pixels at a pixel ratio of 2.
    o.screen = {1830, 824};
    services.renderer = std::make_unique<NoRasterRenderer>();
    services.redraw = platform::Redraw::OnChange;
  }
  auto rt = std::make_unique<platform::Runtime>(o, std::move(services));
  RegisterGameComponents(rt->Registry());
  if (!rt->Boot(scene)) return nullptr;
  return rt;
}

void RunFrames(benchmark::State& state, const std::string& scene, bool onChange) {
  auto rt = BootScene(scene, onChange);
  if (!rt) {
    state.SkipWithError(("cannot boot " + scene).c_str());
    return;
  }
  // Past the scene's opening animations.
  for (int i = 0; i < 120; ++i) rt->Frame(1.0f / 60.0f);
  for (auto _ : state) rt->Frame(1.0f / 60.0f);
}

void BM_SceneFrame(benchmark::State& state, const std::string& scene) { RunFrames(state, scene, false); }

void BM_SceneFrameOnChange(benchmark::State& state, const std::string& scene) { RunFrames(state, scene, true); }

void BM_SceneFramePaced(benchmark::State& state, const std::string& scene) {
  auto rt = BootScene(scene, true);
  if (!rt) {
    state.SkipWithError(("cannot boot " + scene).c_str());
    return;
  }
  for (int i = 0; i < 120; ++i) rt->Frame(1.0f / 60.0f);
  using Clock = std::chrono::steady_clock;
  auto next = Clock::now();
  for (auto _ : state) {
    next += std::chrono::microseconds(16667);
    std::this_thread::sleep_until(next);
    const auto start = Clock::now();
    rt->Frame(1.0f / 60.0f);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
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
BENCHMARK_CAPTURE(BM_SceneFrameOnChange, Menu, std::string("Menu"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneFrameOnChange, Lobby, std::string("Lobby"))->Unit(benchmark::kMicrosecond);
// Ten seconds each: 600 display frames.
BENCHMARK_CAPTURE(BM_SceneFramePaced, Menu, std::string("Menu"))
    ->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(600);
BENCHMARK_CAPTURE(BM_SceneFramePaced, Lobby, std::string("Lobby"))
    ->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(600);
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
