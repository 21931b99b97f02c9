// The game's own loop in a window (events, frame, present, pacing) on the renderer the game chooses there:
//  - CPU a second on a still screen, redrawing only on change, beside the same loop drawing every frame;
//  - peak memory over a run through every scene of the build list: headless without drawing (the reference),
//    headless drawing every frame, and in a window; and of each scene alone (120 frames), headless drawing
//    and in a window. Targets: under 60 MB headless drawing, under 100 MB in a window.
// The window cases need a display (run under xvfb-run); without one they are skipped. The process peak
// (processPeakMb) only grows, so run one memory case a process (--benchmark_filter) to read it; peakMb is
// the largest resident size seen between frames of the case itself, textureMb the largest texture pixels.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/game.h"
#include "platform/headless/backend.h"
#include "platform/runtime.h"
#include "platform/sdl/backend.h"
#include "platform/sdl/renderer.h"
#include "tests/support/build_list.h"

#ifndef SMK_CONTENT_DIR
#define SMK_CONTENT_DIR "content"
#endif

namespace {

namespace fs = std::filesystem;

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

// A data folder where the privacy policy is already accepted, so no panel covers the scene.
std::string DataDir(const std::string& name) {
  const fs::path data = fs::temp_directory_path() / "smk-bench" / ("loop-" + name);
  fs::remove_all(data);
  fs::create_directories(data);
  std::ofstream(data / "privacypolicy.txt") << "{\"m_firstStart\":false}";
  return data.string();
}

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double ResidentMb() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

enum class Mode { Headless, HeadlessDrawing, Window, WindowEveryFrame };

// A booted game on the chosen backend, driven the way the program drives it.
struct Game {
  Game(Mode mode, const std::string& scene) : mode(mode) {
    const bool window = mode == Mode::Window || mode == Mode::WindowEveryFrame;
    const std::string data = DataDir(scene + std::to_string(static_cast<int>(mode)));
    platform::RuntimeOptions ro;
    ro.contentDir = SMK_CONTENT_DIR;
    ro.seed = 7;
    ro.screen = {1280, 720};
    platform::Services services;
    if (mode == Mode::Headless) {
      services = platform::headless::MakeHeadlessServices(data);
    } else {
      platform::sdl::SdlBackendOptions o;
      o.headless = !window;
      // A window draws with the game's own choice of renderer (SDL_RENDER_DRIVER=opengl names another).
      o.audioDriver = "dummy";
      o.dataDir = data;
      backend = std::make_unique<platform::sdl::SdlBackend>(o);
      if (!backend->Ok()) return;
      ro.screen = backend->ScreenSize();
      services = platform::sdl::MakeSdlServices(o, *backend);
      if (mode == Mode::WindowEveryFrame) services.redraw = platform::Redraw::EveryFrame;
    }
    rt = std::make_unique<platform::Runtime>(ro, std::move(services));
    RegisterGameComponents(rt->Registry());
    if (!rt->Boot(scene)) rt.reset();
  }
  ~Game() {
    rt.reset();
    backend.reset();
  }
  bool Ok() const { return rt != nullptr; }
  void Step() {
    if (backend && !backend->Headless()) {
      backend->PumpEvents(*rt);
      rt->Frame(backend->FrameDelta());
      backend->Present();
      return;
    }
    rt->Frame(1.0f / 60.0f);
    if (mode == Mode::HeadlessDrawing) rt->DrawFrame();
  }

  Mode mode;
  std::unique_ptr<platform::sdl::SdlBackend> backend;
  std::unique_ptr<platform::Runtime> rt;
};

void BM_StillScreenCpu(benchmark::State& state, const std::string& scene, Mode mode, bool untouched = false) {
  if (!HasDisplay()) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  Game game(mode, scene);
  if (!game.Ok()) {
    state.SkipWithError(("cannot start " + scene + " in a window").c_str());
    return;
  }
  // Past the opening animations; left untouched, also past the time after which decorative loops rest.
  if (untouched)
    for (int i = 0; i < static_cast<int>(platform::Runtime::kAmbientRestSeconds * 60.0); ++i) game.rt->Frame(1.0f / 60.0f);
  for (int i = 0; i < 240; ++i) game.Step();
  double cpu = 0, wall = 0;
  uint64_t frames = 0;
  for (auto _ : state) {
    const double c0 = CpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    const uint64_t f0 = game.rt->FrameCount();
    while (std::chrono::steady_clock::now() - t0 < std::chrono::seconds(1)) game.Step();
    cpu += CpuSeconds() - c0;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    frames += game.rt->FrameCount() - f0;
  }
  state.counters["cpuPercent"] = 100.0 * cpu / wall;
  state.counters["framesPerSecond"] = static_cast<double>(frames) / wall;
}

double TextureMb(const Game& game) {
  const platform::sdl::SdlRenderer* r = game.backend ? game.backend->Drawing() : nullptr;
  return r ? static_cast<double>(r->TextureBytes()) / (1024.0 * 1024.0) : 0.0;
}

void ReportMemory(benchmark::State& state, double peak, double textures) {
  state.counters["peakMb"] = peak;
  state.counters["textureMb"] = textures;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["processPeakMb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Peak memory while a game started on `scene` ("" for the first one) plays 120 frames of it, and with
// `everyScene` 120 frames of each scene of the build list in turn.
void MeasurePeakMemory(benchmark::State& state, const std::string& scene, Mode mode, bool everyScene) {
  if ((mode == Mode::Window) && !HasDisplay()) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  double peak = 0, textures = 0;
  for (auto _ : state) {
    malloc_trim(0);
    Game game(mode, scene);
    if (!game.Ok()) {
      state.SkipWithError(scene.empty() ? "cannot start the game" : ("cannot start " + scene).c_str());
      return;
    }
    const std::vector<std::string> visits = everyScene ? game.rt->Scenes().BuildList() : std::vector<std::string>{""};
    for (const std::string& next : visits) {
      if (!next.empty()) game.rt->Scenes().LoadScene(next);
      for (int i = 0; i < 120; ++i) {
        game.Step();
        peak = std::max(peak, ResidentMb());
        textures = std::max(textures, TextureMb(game));
      }
    }
  }
  ReportMemory(state, peak, textures);
}

void BM_PeakMemoryEveryScene(benchmark::State& state, Mode mode) { MeasurePeakMemory(state, "", mode, true); }

void BM_PeakMemoryScene(benchmark::State& state, const std::string& scene, Mode mode) {
  MeasurePeakMemory(state, scene, mode, false);
}

const bool kRegistered = [] {
  for (const std::string& scene : game_test::BuildList(SMK_CONTENT_DIR)) {
    benchmark::RegisterBenchmark(("BM_PeakMemoryScene/" + scene + "/headlessDrawing").c_str(), BM_PeakMemoryScene, scene,
                                 Mode::HeadlessDrawing)
        ->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_PeakMemoryScene/" + scene + "/window").c_str(), BM_PeakMemoryScene, scene, Mode::Window)
        ->Iterations(1)->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace

BENCHMARK_CAPTURE(BM_StillScreenCpu, Lobby_onChange, std::string("Lobby"), Mode::Window)
    ->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StillScreenCpu, Lobby_everyFrame, std::string("Lobby"), Mode::WindowEveryFrame)
    ->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StillScreenCpu, Menu_onChange, std::string("Menu"), Mode::Window)
    ->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StillScreenCpu, Menu_everyFrame, std::string("Menu"), Mode::WindowEveryFrame)
    ->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
// The menu's twinkles and pulses never stop while a child plays; left untouched, they come to rest.
BENCHMARK_CAPTURE(BM_StillScreenCpu, Menu_untouched_onChange, std::string("Menu"), Mode::Window, true)
    ->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StillScreenCpu, Menu_untouched_everyFrame, std::string("Menu"), Mode::WindowEveryFrame, true)
    ->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
// In growing order, as the process peak only grows.
BENCHMARK_CAPTURE(BM_PeakMemoryEveryScene, headless, Mode::Headless)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PeakMemoryEveryScene, headlessDrawing, Mode::HeadlessDrawing)
    ->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PeakMemoryEveryScene, window, Mode::Window)->Iterations(1)->Unit(benchmark::kMillisecond);
