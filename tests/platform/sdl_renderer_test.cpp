#ifdef SMK_HAVE_SDL

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "fixture.h"
#include "platform/codecs.h"
#include "platform/components/groups.h"
#include "platform/components/image.h"
#include "platform/runtime.h"
#include "platform/scene_file.h"
#include "platform/sdl/backend.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/screenshot.h"

using platform::Node;
using platform::RgbImage;
using platform::Vec2;
namespace sdl = platform::sdl;

namespace {

const std::string kFixtures = std::string(SMK_SOURCE_DIR) + "/tests/fixtures/render";

// The fixture content drawn headless by the SDL backend.
struct RenderRun {
  RenderRun(int width, int height, const std::string& scene) {
    options.headless = true;
    options.width = width;
    options.height = height;
    options.dataDir = testing_support::FreshDir("data");
    backend = std::make_unique<sdl::SdlBackend>(options);
    platform::RuntimeOptions ro;
    ro.contentDir = kFixtures;
    ro.screen = backend->ScreenSize();
    rt = std::make_unique<platform::Runtime>(ro, sdl::MakeSdlServices(options, *backend));
    auto built = platform::SceneBuilder(*rt).BuildSceneFile(scene);
    EXPECT_TRUE(built.Ok()) << (built.errors.empty() ? "" : built.errors.front().ToString());
    for (auto& r : built.roots) rt->AddSceneRoot(r);
  }
  ~RenderRun() {
    rt.reset();
    backend.reset();
  }
  sdl::SdlRenderer& Renderer() { return static_cast<sdl::SdlRenderer&>(rt->Renderer()); }
  RgbImage Frame() {
    rt->Frame(1.0f / 60.0f);
    auto image = rt->CaptureFrame();
    EXPECT_TRUE(image.has_value());
    return image.value_or(RgbImage{});
  }

  sdl::SdlBackendOptions options;
  std::unique_ptr<sdl::SdlBackend> backend;
  std::unique_ptr<platform::Runtime> rt;
};

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << "(" << c.r << "," << c.g << "," << c.b << ")"; }

// The pixel at screen coordinates with y up.
Rgb At(const RgbImage& img, float x, float y) {
  const int px = static_cast<int>(x);
  const int py = img.height - 1 - static_cast<int>(y);
  const size_t i = (static_cast<size_t>(py) * static_cast<size_t>(img.width) + static_cast<size_t>(px)) * 3;
  return {img.rgb[i], img.rgb[i + 1], img.rgb[i + 2]};
}

bool Near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::optional<RgbImage> LoadPng(const std::string& file) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) return std::nullopt;
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(loaded);
  if (!rgb) return std::nullopt;
  RgbImage out;
  out.width = rgb->w;
  out.height = rgb->h;
  out.rgb.resize(static_cast<size_t>(rgb->w) * static_cast<size_t>(rgb->h) * 3);
  for (int y = 0; y < rgb->h; ++y)
    std::memcpy(out.rgb.data() + static_cast<size_t>(y) * static_cast<size_t>(rgb->w) * 3,
                static_cast<const uint8_t*>(rgb->pixels) + static_cast<size_t>(y) * static_cast<size_t>(rgb->pitch),
                static_cast<size_t>(rgb->w) * 3);
  SDL_FreeSurface(rgb);
  return out;
}

void WriteFile(const std::string& file, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(std::filesystem::path(file).parent_path());
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Golden comparison: a pixel differs when some channel is off by more than `channelTolerance`; at most
// `maxDifferingFraction` of the pixels may differ (font rasterising may shift a few edge pixels).
void ExpectMatchesGolden(const RgbImage& actual, const std::string& name) {
  constexpr int kChannelTolerance = 6;
  constexpr double kMaxDifferingFraction = 0.002;
  const std::string golden = kFixtures + "/golden/" + name + ".png";
  const std::string written = std::string(SMK_BINARY_DIR) + "/render-actual/" + name + ".png";
  if (const char* update = std::getenv("SMK_UPDATE_GOLDEN"); update && std::string(update) == "1") {
    WriteFile(golden, platform::EncodePng(actual));
    GTEST_SKIP() << "golden written: " << golden;
  }
  const auto expected = LoadPng(golden);
  ASSERT_TRUE(expected.has_value()) << "no golden image " << golden << " (SMK_UPDATE_GOLDEN=1 writes it)";
  ASSERT_EQ(expected->width, actual.width);
  ASSERT_EQ(expected->height, actual.height);
  size_t differing = 0;
  int worst = 0;
  for (size_t i = 0; i < actual.rgb.size(); i += 3) {
    int d = 0;
    for (size_t c = 0; c < 3; ++c) d = std::max(d, std::abs(int(actual.rgb[i + c]) - int(expected->rgb[i + c])));
    worst = std::max(worst, d);
    if (d > kChannelTolerance) ++differing;
  }
  const double fraction = static_cast<double>(differing) / static_cast<double>(actual.rgb.size() / 3);
  if (fraction > kMaxDifferingFraction) WriteFile(written, platform::EncodePng(actual));
  EXPECT_LE(fraction, kMaxDifferingFraction) << differing << " pixels differ (worst channel difference " << worst
                                             << "); this run's frame: " << written;
}

platform::SpriteRef RuntimeSprite() {
  auto pixels = std::make_shared<platform::PixelImage>();
  pixels->width = 2;
  pixels->height = 2;
  pixels->rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  auto sprite = std::make_shared<platform::Sprite>();
  sprite->name = "made";
  sprite->size = {2, 2};
  sprite->pixels = pixels;
  return sprite;
}

// Screen point of a canvas point (canvas centre at the screen centre, factor 1.5 on 480x360).
Vec2 Screen(float cx, float cy) { return {240 + cx * 1.5f, 180 + cy * 1.5f}; }

}  // namespace

TEST(SdlRenderer, FixtureSceneMatchesGolden) {
  RenderRun run(480, 360, "scene");
  run.rt->Find("Canvas/Runtime")->GetComponent<platform::Image>()->SetSprite(RuntimeSprite());
  const RgbImage frame = run.Frame();
  ASSERT_EQ(480, frame.width);
  ASSERT_EQ(360, frame.height);
  ASSERT_EQ(size_t{480 * 360 * 3}, frame.rgb.size());
  for (const auto& line : run.rt->GetLog().Lines()) EXPECT_EQ(platform::LogLevel::Info, line.level) << line.text;

  const Rgb background{38, 38, 51};
  // Plain rectangle, picture texels (opaque orange cell at the picture's upper left, transparent quadrant at
  // its lower right shows the background).
  EXPECT_EQ(background, At(frame, 5, 5));
  EXPECT_EQ((Rgb{255, 140, 0}), At(frame, Screen(-120 - 28, 70 + 28).x, Screen(-120 - 28, 70 + 28).y));
  EXPECT_EQ(background, At(frame, Screen(-120 + 28, 70 - 28).x, Screen(-120 + 28, 70 - 28).y));
  // The inactive magenta cover is not drawn.
  for (size_t i = 0; i < frame.rgb.size(); i += 3)
    ASSERT_FALSE(frame.rgb[i] == 255 && frame.rgb[i + 1] == 0 && frame.rgb[i + 2] == 255) << "pixel " << i / 3;
  // Alpha groups multiply: white at 0.5 and at 0.25 over the background.
  EXPECT_TRUE(Near(At(frame, Screen(-100, -30).x, Screen(-100, -30).y), {146, 146, 153}, 2))
      << At(frame, Screen(-100, -30).x, Screen(-100, -30).y);
  EXPECT_TRUE(Near(At(frame, Screen(-100, -90).x, Screen(-100, -90).y), {92, 92, 102}, 2))
      << At(frame, Screen(-100, -90).x, Screen(-100, -90).y);
  // The green bar is clipped at the mask's right edge (canvas x 60). The red blob (canvas x -60..20,
  // y -20..10) shows only inside both masks: the nested one ends at x 10, the outer one at x -20 and y -10.
  EXPECT_EQ((Rgb{0, 255, 0}), At(frame, Screen(58, -40).x, Screen(58, -40).y));
  EXPECT_EQ(background, At(frame, Screen(62, -40).x, Screen(62, -40).y));
  const Rgb red{255, 0, 0};
  EXPECT_EQ(red, At(frame, Screen(-18, -15).x, Screen(-18, -15).y));
  EXPECT_EQ(red, At(frame, Screen(8, -15).x, Screen(8, -15).y));
  EXPECT_NE(red, At(frame, Screen(12, -15).x, Screen(12, -15).y));
  EXPECT_NE(red, At(frame, Screen(-22, -15).x, Screen(-22, -15).y));
  EXPECT_NE(red, At(frame, Screen(-18, -8).x, Screen(-18, -8).y));
  // Rotated, scaled child: a point along its rotated x axis is covered, the unrotated corner is not.
  const Node* spinner = run.rt->Find("Canvas/Spinner");
  const Vec2 inside = spinner->WorldTransform().Apply({-26, 12});
  EXPECT_EQ((Rgb{255, 140, 0}), At(frame, inside.x, inside.y));
  EXPECT_EQ(background, At(frame, Screen(115 + 44, -50 - 10).x, Screen(115 + 44, -50 - 10).y));
  // The run-time sprite: red texel at its upper left.
  EXPECT_EQ((Rgb{255, 0, 0}), At(frame, Screen(-130 - 12, -100 + 12).x, Screen(-130 - 12, -100 + 12).y));

  ExpectMatchesGolden(frame, "scene");
}

TEST(SdlRenderer, FramesAreByteStableAndTexturesSurviveReset) {
  RenderRun run(480, 360, "scene");
  run.rt->Find("Canvas/Runtime")->GetComponent<platform::Image>()->SetSprite(RuntimeSprite());
  const RgbImage first = run.Frame();
  const size_t pictures = run.Renderer().PictureTextureCount();
  // The checker is drawn at two sizes, so it is prepared twice; the run-time sprite once.
  EXPECT_EQ(5u, pictures);
  EXPECT_EQ(3u, run.Renderer().TextTextureCount());
  EXPECT_EQ(first.rgb, run.Frame().rgb);
  run.Renderer().DropTextures();
  EXPECT_EQ(0u, run.Renderer().PictureTextureCount());
  EXPECT_EQ(first.rgb, run.Frame().rgb);
  EXPECT_EQ(pictures, run.Renderer().PictureTextureCount());
}

TEST(SdlRenderer, TextTexturesAreReusedAndIdleOnesDropped) {
  RenderRun run(480, 360, "scene");
  auto* title = run.rt->Find("Canvas/Title")->GetComponent<platform::TextLabel>();
  run.Frame();
  const size_t base = run.Renderer().TextTextureCount();
  // A colour change reuses the white glyph texture; a new text makes one more.
  title->SetColor({1, 0, 0, 1});
  run.Frame();
  EXPECT_EQ(base, run.Renderer().TextTextureCount());
  for (int i = 0; i < 5; ++i) {
    title->SetText("Total " + std::to_string(i));
    run.Frame();
  }
  EXPECT_EQ(base + 5, run.Renderer().TextTextureCount());
  for (uint64_t i = 0; i < sdl::SdlRenderer::kTextIdleFrames + 40; ++i) {
    run.rt->Frame(1.0f / 60.0f);
    run.rt->DrawFrame();
  }
  EXPECT_EQ(base, run.Renderer().TextTextureCount());
}

TEST(SdlRenderer, MissingPictureIsLoggedOnceAndLeftOut) {
  RenderRun run(480, 360, "scene");
  auto broken = std::make_shared<platform::Sprite>();
  broken->name = "gone";
  broken->file = kFixtures + "/pictures/does-not-exist.png";
  broken->size = {8, 8};
  run.rt->Find("Canvas/Checker")->GetComponent<platform::Image>()->SetSprite(broken);
  const RgbImage a = run.Frame();
  run.Frame();
  EXPECT_EQ(1u, run.rt->GetLog().Count("cannot load picture")) << run.rt->GetLog().Lines().size();
  EXPECT_EQ((Rgb{38, 38, 51}), At(a, Screen(-120 - 28, 70 + 28).x, Screen(-120 - 28, 70 + 28).y));
}

TEST(SdlRenderer, FullyMaskedAndTransparentSubtreesDrawNothing) {
  RenderRun run(480, 360, "scene");
  // A mask of zero width must clip everything below it (SDL would read an empty clip as no clip).
  run.rt->Find("Canvas/Mask")->SetSizeDelta({0, 60});
  run.rt->Find("Canvas/Group")->GetComponent<platform::AlphaGroup>()->SetAlpha(0.0f);
  const RgbImage frame = run.Frame();
  EXPECT_EQ((Rgb{38, 38, 51}), At(frame, Screen(30, -40).x, Screen(30, -40).y));
  EXPECT_EQ((Rgb{38, 38, 51}), At(frame, Screen(-100, -30).x, Screen(-100, -30).y));
}

TEST(SdlRenderer, ScreenshotIsWrittenAsPng) {
  RenderRun run(480, 360, "scene");
  const std::string file = testing_support::FreshDir("shots") + "/frame.png";
  sdl::SdlRenderer detached(nullptr, false);
  EXPECT_FALSE(sdl::SaveScreenshot(detached, file));
  EXPECT_FALSE(std::filesystem::exists(file));
  const RgbImage frame = run.Frame();
  ASSERT_TRUE(sdl::SaveScreenshot(run.rt->Renderer(), file));
  const auto back = LoadPng(file);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(frame.rgb, back->rgb);
  EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
}

TEST(SdlRenderer, CaptureBeforePresentOnly) {
  // A window-style target loses its pixels on present; the off-screen surface keeps them.
  RenderRun run(64, 48, "scene");
  run.Frame();
  run.backend->Present();
  EXPECT_TRUE(run.rt->Renderer().Capture().has_value());
  sdl::SdlRenderer windowLike(run.backend->Renderer(), false);
  windowLike.Draw({});
  EXPECT_TRUE(windowLike.Capture().has_value());
  windowLike.OnPresent();
  EXPECT_FALSE(windowLike.Capture().has_value());
  windowLike.Detach();
}

#endif  // SMK_HAVE_SDL
