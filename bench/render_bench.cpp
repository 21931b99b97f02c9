// Frame cost of drawing the busiest render fixture with the software renderer, beside raw SDL drawing
// the same pictures and texts in a tight loop (the floor the tree walk and caches add to).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/components/image.h"
#include "platform/runtime.h"
#include "platform/scene_file.h"
#include "platform/sdl/backend.h"
#include "platform/sdl/renderer.h"

namespace {

// Sets up one scene on an off-screen SDL backend and times two ways of drawing it. BusyScene
// builds the backend and the runtime, and runs one frame so that both cases start from a placed
// canvas. The first case redraws the runtime's node tree; the second takes only the SDL renderer
// from that set-up and issues its own calls, with positions worked out by hand from the reference
// layout.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

#ifndef SMK_CONTENT_DIR
#define SMK_CONTENT_DIR "content"
#endif
// Beside the bundled content (an absolute path in the build), wherever the benchmark runs from.
const std::string kFixtures = std::filesystem::path(SMK_CONTENT_DIR).parent_path().string() + "/tests/fixtures/render";

struct BusyScene {
  BusyScene() {
    options.headless = true;
    options.width = kWidth;
    options.height = kHeight;
    options.dataDir = (std::filesystem::temp_directory_path() / "smk-render-bench").string();
    backend = std::make_unique<platform::sdl::SdlBackend>(options);
    platform::RuntimeOptions ro;
    ro.contentDir = kFixtures;
    // The runtime takes its screen size from the backend, so layout and render target agree.
    ro.screen = backend->ScreenSize();
    rt = std::make_unique<platform::Runtime>(ro, platform::sdl::MakeSdlServices(options, *backend));
    auto built = platform::SceneBuilder(*rt).BuildSceneFile("busy");
    if (!built.Ok()) std::fprintf(stderr, "cannot build the busy fixture in %s\n", kFixtures.c_str());
    for (auto& r : built.roots) rt->AddSceneRoot(r);
    // One frame places the canvas for the screen and fills the caches.
    rt->Frame(1.0f / 60.0f);
    rt->DrawFrame();
  }
  // The runtime's services were made from *backend, so the runtime must go first.
  ~BusyScene() {
    rt.reset();
    backend.reset();
  }
  platform::sdl::SdlBackendOptions options;
  std::unique_ptr<platform::sdl::SdlBackend> backend;
  std::unique_ptr<platform::Runtime> rt;
};

void BM_TreeRenderer(benchmark::State& state) {
  BusyScene scene;
  auto& renderer = scene.rt->Renderer();
  // The draw order is fetched once and no Frame runs in the loop, so the timing covers Draw alone.
  const std::vector<platform::Node*> roots = scene.rt->DrawOrder();
  for (auto _ : state) renderer.Draw(roots);
  state.counters["textures"] = static_cast<double>(static_cast<platform::sdl::SdlRenderer&>(renderer).PictureTextureCount());
}
BENCHMARK(BM_TreeRenderer)->Unit(benchmark::kMicrosecond);

// The same quads and texts as the busy fixture, straight to SDL with ready textures.
void BM_RawSdl(benchmark::State& state) {
  BusyScene scene;  // the same SDL set-up and target
  SDL_Renderer* r = scene.backend->Renderer();
  // SDL_ttf counts its initialisations, so this one is paired with the TTF_Quit at the end.
  TTF_Init();
  SDL_Texture* pictures[3] = {IMG_LoadTexture(r, (kFixtures + "/pictures/checker.png").c_str()),
                              IMG_LoadTexture(r, (kFixtures + "/pictures/photo.jpg").c_str()),
                              IMG_LoadTexture(r, (kFixtures + "/pictures/star.svg").c_str())};
  for (SDL_Texture* t : pictures) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  }
  TTF_Font* small = TTF_OpenFont(platform::sdl::kDefaultFont, 24);
  TTF_Font* bold = TTF_OpenFont(platform::sdl::kDefaultBoldFont, 48);
  std::vector<SDL_Texture*> prices;
  for (int i = 0; i < 60; ++i) {
    // The labels wrap at 97: i = 19 gives "95c", i = 20 gives 100 % 97, so "3c".
    SDL_Surface* s = TTF_RenderUTF8_Blended(small, (std::to_string(i * 5 % 97) + "c").c_str(), SDL_Color{0, 0, 0, 255});
    prices.push_back(SDL_CreateTextureFromSurface(r, s));
    SDL_SetTextureScaleMode(prices.back(), SDL_ScaleModeLinear);
    // The texture holds its own copy of the pixels, so the surface can go at once.
    SDL_FreeSurface(s);
  }
  SDL_Surface* bs = TTF_RenderUTF8_Blended(bold, "Fresh fruit and vegetables", SDL_Color{255, 255, 255, 255});
  SDL_Texture* banner = SDL_CreateTextureFromSurface(r, bs);
  SDL_FreeSurface(bs);
  // The smaller of 1280/320 = 4 and 720/240 = 3, so the whole reference height fits.
  const float f = 3.0f;  // 1280x720 over the 320x240 reference
  for (auto _ : state) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_SetRenderDrawColor(r, 230, 242, 255, 255);
    SDL_RenderFillRect(r, nullptr);
    const SDL_Rect shelf{kWidth / 2 - static_cast<int>(160 * f), kHeight / 2 - static_cast<int>(100 * f), static_cast<int>(320 * f),
                         static_cast<int>(200 * f)};
    // The shelf covers x 160 to 1120 and y 60 to 660. Cell 0, turned by 20 degrees, reaches x of
    // about 154, so its corner is cut here.
    SDL_RenderSetClipRect(r, &shelf);
    for (int i = 0; i < 60; ++i) {
      const int row = i / 10, col = i % 10;
      // Layout offsets count upwards from the screen centre while SDL's y grows downwards, hence
      // the subtraction; the 14 moves from a cell's centre to its top left corner. Cell 0 lands at
      // (166, 558) and cell 59 at (1030, 78), each 84 pixels wide, so row 0 is the lowest.
      const SDL_FRect cell{kWidth / 2.0f + (-144 + col * 32 - 14) * f, kHeight / 2.0f - (-80 + row * 32 + 14) * f, 28 * f, 28 * f};
      SDL_SetTextureAlphaMod(pictures[i % 3], 230);
      // Angles run from -19 to 20 degrees: i = 0 gives 20, i = 5 gives -15. The null centre turns
      // the picture about its own middle.
      SDL_RenderCopyExF(r, pictures[i % 3], nullptr, &cell, -((i * 7) % 40 - 20), nullptr, SDL_FLIP_NONE);
      int tw = 0, th = 0;
      SDL_QueryTexture(prices[static_cast<size_t>(i)], nullptr, nullptr, &tw, &th);
      // The price keeps its rendered size and is centred 30 pixels below the cell's middle.
      const SDL_FRect price{cell.x + cell.w / 2 - tw / 2.0f, cell.y + cell.h / 2 + 10 * f - th / 2.0f, static_cast<float>(tw),
                            static_cast<float>(th)};
      SDL_RenderCopyExF(r, prices[static_cast<size_t>(i)], nullptr, &price, -((i * 7) % 40 - 20), nullptr, SDL_FLIP_NONE);
    }
    // The strip spans y 0 to 90, above the shelf's top at 60, so the clip has to be lifted first.
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawColor(r, 51, 128, 77, 255);
    const SDL_FRect strip{0, kHeight / 2.0f - (105 + 15) * f, 320 * f, 30 * f};
    SDL_RenderFillRectF(r, &strip);
    int bw = 0, bh = 0;
    SDL_QueryTexture(banner, nullptr, nullptr, &bw, &bh);
    const SDL_FRect text{kWidth / 2.0f - bw / 2.0f, strip.y + strip.h / 2 - bh / 2.0f, static_cast<float>(bw), static_cast<float>(bh)};
    SDL_RenderCopyF(r, banner, nullptr, &text);
  }
  // These textures belong to the backend's renderer, so they are released before scene is
  // destroyed on return.
  for (SDL_Texture* t : prices) SDL_DestroyTexture(t);
  SDL_DestroyTexture(banner);
  for (SDL_Texture* t : pictures) SDL_DestroyTexture(t);
  TTF_CloseFont(small);
  TTF_CloseFont(bold);
  TTF_Quit();
}
BENCHMARK(BM_RawSdl)->Unit(benchmark::kMicrosecond);

}  // namespace
