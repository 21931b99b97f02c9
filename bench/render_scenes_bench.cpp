// Drawing the bundled scenes at 1280 x 720.
//
// BM_FirstFrame: time from boot to the end of the first drawn frame, for a run that does not draw (the
// reference), drawing headless with an empty and with a filled picture cache, and the same in a window
// (needs a display, e.g. xvfb-run). Targets: 100 ms with a filled cache, 200 ms with an empty one.
//
// BM_SceneDraw: one frame of a settled scene on the software renderer; its counter x_floor is the time
// against raw SDL replaying the very calls of that frame (the same visible pictures, prepared at their
// size, opaque where opaque, clipped) with no tree walk, timed in alternation. Target: x_floor <= 1.5.
// Scenes are those of the content's build list.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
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
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

enum Mode { kNoDrawing = 0, kEmptyCache = 1, kFilledCache = 2, kWindowEmpty = 3, kWindowFilled = 4 };

std::string FreshData(const std::string& name) {
  const fs::path data = fs::temp_directory_path() / "smk-bench" / ("draw-" + name);
  fs::remove_all(data);
  fs::create_directories(data);
  // Past the first-start privacy panel, as a returning player.
  std::ofstream(data / "privacypolicy.txt") << "{\"m_firstStart\":false}";
  return data.string();
}

struct Start {
  std::unique_ptr<platform::sdl::SdlBackend> backend;
  std::unique_ptr<platform::Runtime> rt;
  ~Start() {
    rt.reset();
    backend.reset();
  }
};

// Builds the services of a run; the clock starts at Boot.
std::unique_ptr<Start> MakeStart(Mode mode, const std::string& scene, const std::string& cacheDir) {
  auto s = std::make_unique<Start>();
  platform::RuntimeOptions ro;
  ro.contentDir = SMK_CONTENT_DIR;
  ro.seed = 7;
  ro.screen = {kWidth, kHeight};
  const std::string data = FreshData(scene);
  if (mode == kNoDrawing) {
    s->rt = std::make_unique<platform::Runtime>(ro, platform::headless::MakeHeadlessServices(data));
  } else {
    platform::sdl::SdlBackendOptions o;
    o.headless = mode == kEmptyCache || mode == kFilledCache;
    o.width = kWidth;
    o.height = kHeight;
    o.dataDir = data;
    o.pictureCacheDir = cacheDir;
    o.vsync = false;
    s->backend = std::make_unique<platform::sdl::SdlBackend>(o);
    if (!s->backend->Ok()) return nullptr;
    ro.screen = s->backend->ScreenSize();
    s->rt = std::make_unique<platform::Runtime>(ro, platform::sdl::MakeSdlServices(o, *s->backend));
  }
  RegisterGameComponents(s->rt->Registry());
  return s;
}

// Seconds from boot to the end of the first drawn (or, without drawing, the first) frame.
double TimeToFirstFrame(Start& s, const std::string& scene) {
  const auto t0 = std::chrono::steady_clock::now();
  if (!s.rt->Boot(scene)) return -1.0;
  s.rt->Frame(1.0f / 60.0f);
  // Off-screen runs draw on request only; this is the frame a screenshot would take.
  if (s.backend) {
    if (s.backend->Headless()) s.rt->DrawFrame();
    s.backend->Present();
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_FirstFrame(benchmark::State& state, const std::string& scene) {
  const Mode mode = static_cast<Mode>(state.range(0));
  const bool window = mode == kWindowEmpty || mode == kWindowFilled;
  if (window && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  const std::string cache = (fs::temp_directory_path() / "smk-bench" / ("pictures-" + scene)).string();
  fs::remove_all(cache);
  const bool filled = mode == kFilledCache || mode == kWindowFilled;
  if (filled) {
    auto warm = MakeStart(mode, scene, cache);
    if (!warm || TimeToFirstFrame(*warm, scene) < 0) {
      state.SkipWithError(("cannot start " + scene).c_str());
      return;
    }
  }
  for (auto _ : state) {
    if (!filled) fs::remove_all(cache);
    auto s = MakeStart(mode, scene, cache);
    if (!s) {
      state.SkipWithError("cannot make the backend");
      return;
    }
    if (s->backend) {
      SDL_RendererInfo info{};
      if (SDL_GetRendererInfo(s->backend->Renderer(), &info) == 0 && info.name) state.SetLabel(info.name);
    }
    const double seconds = TimeToFirstFrame(*s, scene);
    if (seconds < 0) {
      state.SkipWithError(("cannot boot " + scene).c_str());
      return;
    }
    state.SetIterationTime(seconds);
  }
}

// A settled scene drawn off screen.
std::unique_ptr<Start> SettledScene(const std::string& scene) {
  const std::string cache = (fs::temp_directory_path() / "smk-bench" / ("pictures-" + scene)).string();
  auto s = MakeStart(kEmptyCache, scene, cache);
  if (!s || !s->rt->Boot(scene)) return nullptr;
  // Past the opening fades and slides; a second of frames also settles every picture's size.
  for (int i = 0; i < 180; ++i) {
    s->rt->Frame(1.0f / 60.0f);
    s->rt->DrawFrame();
  }
  return s;
}

// Recorded SDL calls of one frame, issued straight to SDL.
void Replay(SDL_Renderer* r, const std::vector<platform::sdl::SdlRenderer::Op>& ops) {
  SDL_RenderSetClipRect(r, nullptr);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  for (const auto& op : ops) {
    if (op.geometry) continue;
    SDL_RenderSetClipRect(r, op.clip.w > 0 ? &op.clip : nullptr);
    if (!op.texture) {
      SDL_SetRenderDrawBlendMode(r, op.blend);
      SDL_SetRenderDrawColor(r, op.color.r, op.color.g, op.color.b, op.color.a);
      SDL_RenderFillRectF(r, &op.dst);
      continue;
    }
    SDL_SetTextureBlendMode(op.texture, op.blend);
    SDL_SetTextureColorMod(op.texture, op.color.r, op.color.g, op.color.b);
    SDL_SetTextureAlphaMod(op.texture, op.color.a);
    const SDL_Rect* src = op.src.w > 0 ? &op.src : nullptr;
    if (op.angle != 0.0 || op.flip != SDL_FLIP_NONE) {
      SDL_RenderCopyExF(r, op.texture, src, &op.dst, op.angle, nullptr, op.flip);
    } else {
      SDL_RenderCopyF(r, op.texture, src, &op.dst);
    }
  }
  // The software renderer draws queued calls when asked to; the frame is only done then.
  SDL_RenderFlush(r);
}

// The renderer's frame (manual time) with the floor timed in alternation, so both see the same load.
void BM_SceneDraw(benchmark::State& state, const std::string& scene) {
  auto s = SettledScene(scene);
  if (!s) {
    state.SkipWithError(("cannot boot " + scene).c_str());
    return;
  }
  auto& renderer = static_cast<platform::sdl::SdlRenderer&>(s->rt->Renderer());
  SDL_Renderer* r = s->backend->Renderer();
  const std::vector<platform::Node*> roots = s->rt->DrawOrder();
  renderer.RecordOps(true);
  renderer.Draw(roots);
  renderer.RecordOps(false);
  const std::vector<platform::sdl::SdlRenderer::Op> ops = renderer.RecordedOps();
  int sheared = 0, turned = 0, stretched = 0;
  for (const auto& op : ops) {
    int w = 0, h = 0;
    if (op.texture) SDL_QueryTexture(op.texture, nullptr, nullptr, &w, &h);
    sheared += op.geometry;
    turned += op.angle != 0.0 || op.flip != SDL_FLIP_NONE;
    stretched += op.texture && !op.geometry && op.src.w == 0 && (static_cast<int>(op.dst.w) != w || static_cast<int>(op.dst.h) != h);
  }
  double drawn = 0.0, floor = 0.0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    renderer.Draw(roots);
    SDL_RenderFlush(r);
    const auto t1 = std::chrono::steady_clock::now();
    Replay(r, ops);
    const auto t2 = std::chrono::steady_clock::now();
    const double d = std::chrono::duration<double>(t1 - t0).count();
    drawn += d;
    floor += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(d);
  }
  state.counters["calls"] = static_cast<double>(ops.size());
  state.counters["sheared"] = sheared;
  state.counters["turned"] = turned;
  state.counters["stretched"] = stretched;
  state.counters["floor_us"] = benchmark::Counter(floor * 1e6, benchmark::Counter::kAvgIterations);
  state.counters["x_floor"] = floor > 0.0 ? drawn / floor : 0.0;
}

const bool kRegistered = [] {
  for (const std::string& scene : game_test::BuildList(SMK_CONTENT_DIR)) {
    benchmark::RegisterBenchmark(("BM_FirstFrame/" + scene).c_str(), BM_FirstFrame, scene)
        ->ArgNames({"mode"})->DenseRange(0, 4)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_SceneDraw/" + scene).c_str(), BM_SceneDraw, scene)
        ->UseManualTime()->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace

