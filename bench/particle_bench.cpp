// Game logic cost of particles: ten looping confetti controllers of fifty particles each, all playing,
// against the budget of 100 microseconds a frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/particle_scene.h"
#include "platform/headless/backend.h"

#ifndef SMK_CONTENT_DIR
#define SMK_CONTENT_DIR "content"
#endif

namespace {

void BM_ParticleLogic(benchmark::State& state) {
  const auto data = std::filesystem::temp_directory_path() / "smk-bench" / "particles";
  platform::RuntimeOptions o;
  o.contentDir = SMK_CONTENT_DIR;
  o.screen = {1280, 720};
  platform::Runtime rt(o, platform::headless::MakeHeadlessServices(data.string()));
  auto controllers = particle_bench::AddRunningParticles(rt);
  // Every particle past its show delay and moving.
  for (int i = 0; i < 60; ++i)
    for (auto* c : controllers) c->UpdateComponent(1.0f / 60.0f);
  for (auto _ : state)
    for (auto* c : controllers) c->UpdateComponent(1.0f / 60.0f);
  state.counters["particles"] = particle_bench::kControllers * particle_bench::kParticles;
}
BENCHMARK(BM_ParticleLogic)->Unit(benchmark::kMicrosecond);

}  // namespace
