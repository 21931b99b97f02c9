// Drawing cost of particles at 1280 x 720 with the software renderer: a frame with the ten running
// confetti controllers (moving and spinning from frame to frame), against the same canvas with every
// controller stopped (the difference is what the particles add, budget 3 ms), and with every particle
// upright and still (the same pictures without turning).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/particle_scene.h"
#include "platform/sdl/backend.h"

#ifndef SMK_CONTENT_DIR
#define SMK_CONTENT_DIR "content"
#endif

namespace {

void BM_ParticleDraw(benchmark::State& state) {
  const bool playing = state.range(0) != 0;
  const bool upright = state.range(0) == 2;
  platform::sdl::SdlBackendOptions options;
  options.headless = true;
  options.width = 1280;
  options.height = 720;
  options.dataDir = (std::filesystem::temp_directory_path() / "smk-bench" / "particles-draw").string();
  auto backend = std::make_unique<platform::sdl::SdlBackend>(options);
  platform::RuntimeOptions ro;
  ro.contentDir = SMK_CONTENT_DIR;
  ro.screen = backend->ScreenSize();
  auto rt = std::make_unique<platform::Runtime>(ro, platform::sdl::MakeSdlServices(options, *backend));
  auto controllers = particle_bench::AddRunningParticles(*rt);
  for (int i = 0; i < 60; ++i)
    for (auto* c : controllers) c->UpdateComponent(1.0f / 60.0f);
  if (!playing)
    for (auto* c : controllers) c->GetNode()->SetActive(false);
  if (upright)
    for (auto* c : controllers)
      for (auto* p : c->GetParticles()) p->GetNode()->SetLocalRotation(0.0f);
  rt->Frame(1.0f / 60.0f);  // places the canvas
  rt->DrawFrame();          // fills the texture cache
  auto& renderer = rt->Renderer();
  const std::vector<platform::Node*> roots = rt->DrawOrder();
  // Playing particles move and spin between frames, as they do on screen (their logic is about 30 us of it).
  for (auto _ : state) {
    if (playing && !upright)
      for (auto* c : controllers) c->UpdateComponent(1.0f / 60.0f);
    renderer.Draw(roots);
  }
  rt.reset();
  backend.reset();
}
BENCHMARK(BM_ParticleDraw)->Arg(0)->Arg(1)->Arg(2)->ArgNames({"playing"})->Unit(benchmark::kMicrosecond);

}  // namespace
