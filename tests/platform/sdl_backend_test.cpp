/*
 * Runs the SDL backend against a real runtime, mostly headless and otherwise on SDL's dummy video
 * driver. Tests push hand-made SDL events into SDL's queue, PumpEvents turns them into input,
 * screen or lifecycle changes, and the next Frame lets the scene react. The results are read from
 * the runtime's input state and from a journal that the probe component fills. The SDL queue and
 * the journal are shared by the whole process, so the fixture empties both before a test starts. A
 * runtime uses services made from its backend and is therefore destroyed first.
 */
#ifdef SMK_HAVE_SDL

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "fixture.h"
#include "platform/headless/audio_output.h"
#include "platform/headless/web.h"
#include "platform/runtime.h"
#include "platform/scene_file.h"
#include "platform/sdl/audio_output.h"
#include "platform/sdl/backend.h"
#include "platform/sdl/gallery.h"
#include "platform/sdl/links.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/web.h"
#include "test_components.h"

using platform::Vec2;
using testing_support::Journal;
namespace sdl = platform::sdl;

namespace {

// Holds a headless 480 x 360 backend and a runtime with a single pad that takes every pointer
// event type the scene lists. The canvas reference resolution equals the surface size, so canvas
// units and pixels coincide and expected positions can be worked out directly.
class SdlBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    options.headless = true;
    options.width = 480;
    options.height = 360;
    options.dataDir = testing_support::FreshDir("data");
    backend = std::make_unique<sdl::SdlBackend>(options);
    ASSERT_TRUE(backend->Ok()) << backend->Error();
    platform::RuntimeOptions ro;
    ro.contentDir = testing_support::FreshDir("content");
    // The runtime starts with the size the backend really has, so layout and pointer positions
    // agree from the first frame.
    ro.screen = backend->ScreenSize();
    rt = std::make_unique<platform::Runtime>(ro, sdl::MakeSdlServices(options, *backend));
    testing_support::RegisterTestComponents(rt->Registry());
    // The pad's anchors run from 0 to 1 with no extra size, so it fills the canvas and a press
    // anywhere on the surface lands on it.
    auto built = platform::SceneBuilder(*rt).BuildScene(nlohmann::json::parse(R"({"roots": [{"name": "Canvas",
      "components": [{"type": "ScreenScaler", "referenceResolution": [480, 360]}], "children": [
      {"name": "Pad", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0],
       "components": [{"type": "Image"}, {"type": "PointerProbe", "m_types": [0, 1, 2, 3, 4, 5]}]}]}]})"), "pad.json");
    ASSERT_TRUE(built.Ok());
    for (auto& r : built.roots) rt->AddSceneRoot(r);
    // Starting SDL can queue events of its own, and these would mix with the ones a test pushes.
    // Building the scene may likewise have left journal entries.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    Journal().clear();
  }
  void TearDown() override {
    // The runtime goes first because its services, the renderer among them, came from the backend.
    rt.reset();
    backend.reset();
  }
  // Pumps the queued SDL events and runs a frame; returns what PumpEvents said.
  bool Step() {
    // Pumping comes before the frame so that events pushed by the test reach the scene within this
    // same step.
    const bool open = backend->PumpEvents(*rt);
    rt->Frame(backend->FrameDelta());
    return open;
  }
  // SDL copies the event into its queue, so a local or reused event may be passed. SDL_PushEvent
  // returns 1 on success, 0 if the event was filtered and a negative value on error.
  static void Push(SDL_Event e) { ASSERT_EQ(1, SDL_PushEvent(&e)); }
  // Builds a left-button event in window pixels with y pointing down. Motion and button events
  // live in different members of the SDL_Event union, so the fields must be filled according to
  // the type. Passing SDL_TOUCH_MOUSEID as which marks a mouse event that SDL made from a touch.
  static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = x;
      e.motion.y = y;
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    return e;
  }
  // Finger positions are fractions of the surface with y pointing down, not pixels: x 0.25 on a
  // width of 480 is pixel 120.
  static SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  // The state field follows the type, since SDL keeps the two consistent in real key events.
  static SDL_Event Key(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
  }
  // Dereferences without a null check, so it relies on SetUp having built the Pad with its
  // PointerProbe.
  testing_support::PointerProbe& Probe() { return *rt->Find("Canvas/Pad")->GetComponent<testing_support::PointerProbe>(); }

  sdl::SdlBackendOptions options;
  // Declared before rt so that, even without TearDown, members are destroyed in the order the
  // runtime needs: rt first, backend after it.
  std::unique_ptr<sdl::SdlBackend> backend;
  std::unique_ptr<platform::Runtime> rt;
};

}  // namespace

TEST_F(SdlBackendTest, HeadlessModeKeepsTheDeterministicServices) {
  EXPECT_EQ(480, rt->GetScreen().width);
  EXPECT_EQ(360, rt->GetScreen().height);
  EXPECT_TRUE(rt->Renderer().CanDraw());
  EXPECT_NE(nullptr, dynamic_cast<sdl::SdlRenderer*>(&rt->Renderer()));
  EXPECT_NE(nullptr, dynamic_cast<platform::headless::HeadlessAudioOutput*>(&rt->Audio()));
  EXPECT_NE(nullptr, dynamic_cast<platform::headless::OfflineWeb*>(&rt->Web()));
  EXPECT_EQ(options.dataDir, rt->Files().Root());
  EXPECT_EQ(4u, rt->AdNetworks().size());
  // Headless time does not follow the clock; a step is a fixed sixtieth of a second, which makes
  // runs repeatable.
  EXPECT_FLOAT_EQ(1.0f / 60.0f, backend->FrameDelta());
}

TEST_F(SdlBackendTest, MouseBecomesPointerZeroWithYUp) {
  Push(Mouse(SDL_MOUSEBUTTONDOWN, 100, 60));
  ASSERT_TRUE(Step());
  EXPECT_TRUE(rt->GetInput().IsPointerDown(0));
  // SDL counts y from the top and the game from the bottom, so 60 on a height of 360 becomes 360 -
  // 60 = 300.
  EXPECT_EQ((Vec2{100, 300}), Probe().last.position);
  Push(Mouse(SDL_MOUSEMOTION, 140, 60));
  Push(Mouse(SDL_MOUSEBUTTONUP, 140, 80));
  Step();
  EXPECT_FALSE(rt->GetInput().IsPointerDown(0));
  // A drag does not suppress the click here: press and release hit the same pad, and the click
  // arrives between up and end-drag.
  EXPECT_EQ((std::vector<std::string>{"Pad:down", "Pad:begin-drag", "Pad:drag", "Pad:drag", "Pad:up", "Pad:click",
                                      "Pad:end-drag"}),
            Journal());
  // The release was 20 pixels lower than the last motion, and its own position counts: 360 - 80 =
  // 280.
  EXPECT_EQ((Vec2{140, 280}), Probe().last.position);
}

TEST_F(SdlBackendTest, TouchFingersGetTheirOwnIdsAndNoMouseTwin) {
  Push(Finger(SDL_FINGERDOWN, 30, 0.25f, 0.5f));
  // The mouse twin SDL may make of a finger is ignored.
  Push(Mouse(SDL_MOUSEBUTTONDOWN, 120, 180, SDL_TOUCH_MOUSEID));
  Push(Finger(SDL_FINGERDOWN, 31, 0.75f, 0.25f));
  Step();
  // Pointer 0 belongs to the mouse, so it stays up if the touch-made mouse press was dropped.
  // Fingers are numbered from 1 in order of arrival, whatever their SDL finger id.
  EXPECT_FALSE(rt->GetInput().IsPointerDown(0));
  EXPECT_TRUE(rt->GetInput().IsPointerDown(1));
  EXPECT_TRUE(rt->GetInput().IsPointerDown(2));
  // The second finger was the last to report: x is 0.75 * 480 = 360, and y is (1 - 0.25) * 360 =
  // 270.
  EXPECT_EQ((Vec2{360, 270}), Probe().last.position);
  EXPECT_EQ(2, Probe().last.pointerId);
  Push(Finger(SDL_FINGERUP, 30, 0.25f, 0.5f));
  Step();
  EXPECT_FALSE(rt->GetInput().IsPointerDown(1));
  EXPECT_EQ((Vec2{120, 180}), Probe().last.position);
  // A new finger takes the freed id.
  Push(Finger(SDL_FINGERDOWN, 32, 0.5f, 0.5f));
  Step();
  EXPECT_TRUE(rt->GetInput().IsPointerDown(1));
  EXPECT_EQ(1, Probe().last.pointerId);
}

TEST_F(SdlBackendTest, KeysGoInByName) {
  Push(Key(SDL_KEYDOWN, SDLK_s));
  Push(Key(SDL_KEYDOWN, SDLK_ESCAPE));
  Step();
  // The names match SDL's own key names, so the letter is upper case although the key code is
  // SDLK_s.
  EXPECT_TRUE(rt->GetInput().GetKey("S"));
  EXPECT_TRUE(rt->GetInput().GetKey("Escape"));
  Push(Key(SDL_KEYUP, SDLK_s));
  // Fullscreen keys have no window to act on headless, and still reach the game as keys.
  Push(Key(SDL_KEYDOWN, SDLK_F11));
  // Alt with Return is the second fullscreen shortcut, next to F11.
  Push(Key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT));
  Step();
  EXPECT_FALSE(rt->GetInput().GetKey("S"));
  EXPECT_TRUE(rt->GetInput().GetKey("F11"));
  EXPECT_TRUE(rt->GetInput().GetKey("Return"));
  EXPECT_FALSE(backend->IsFullscreen());
}

TEST_F(SdlBackendTest, BackgroundCancelsPressesAndKeepsRunning) {
  Push(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
  Push(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
  // The presses need a frame of their own before the app goes to the background, or there would be
  // nothing on the pad to cancel.
  Step();
  SDL_Event bg{};
  bg.type = SDL_APP_WILLENTERBACKGROUND;
  Push(bg);
  bg.type = SDL_APP_DIDENTERBACKGROUND;
  Push(bg);
  // Both background events arrive in one pump, yet each press is released once, and going to the
  // background does not end the loop.
  EXPECT_TRUE(Step());
  EXPECT_FALSE(rt->GetInput().IsPointerDown(0));
  EXPECT_FALSE(rt->GetInput().IsPointerDown(1));
  // Up without a click: the presses were cancelled.
  EXPECT_EQ((std::vector<std::string>{"Pad:down", "Pad:down", "Pad:up", "Pad:up"}), Journal());
  bg.type = SDL_APP_DIDENTERFOREGROUND;
  Push(bg);
  EXPECT_TRUE(Step());
  // Returning to the foreground replays nothing: the journal still holds the four earlier entries.
  EXPECT_EQ(4u, Journal().size());
}

TEST_F(SdlBackendTest, QuitEndsTheLoopAndScreenFollowsTheSurface) {
  // Puts a wrong size in place so that the next pump has to restore it from the surface.
  rt->GetScreen() = {10, 10};
  EXPECT_TRUE(Step());
  EXPECT_EQ(480, rt->GetScreen().width);
  EXPECT_EQ(360, rt->GetScreen().height);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_FALSE(Step());
}

TEST_F(SdlBackendTest, OffScreenFramesAreDrawnOnlyWhenRead) {
  auto& drawing = static_cast<sdl::SdlRenderer&>(rt->Renderer());
  // Ten frames run without a read, so the counter shows that running a frame does not by itself
  // draw one.
  for (int i = 0; i < 10; ++i) Step();
  EXPECT_EQ(0u, drawing.FramesDrawn());
  const auto first = rt->CaptureFrame();
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(480, first->width);
  // A second read of the same frame reuses its picture; the next frame is drawn again when read.
  ASSERT_TRUE(rt->CaptureFrame().has_value());
  EXPECT_EQ(1u, drawing.FramesDrawn());
  Step();
  const auto second = rt->CaptureFrame();
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(2u, drawing.FramesDrawn());
  // Nothing in the scene changed, so the picture drawn afresh must match the first byte for byte.
  EXPECT_EQ(first->rgb, second->rgb);
}

// Window options on the dummy video driver, which stands in for a display while this lives.
struct DummyDisplay {
  DummyDisplay() {
    // Override priority wins over an SDL_VIDEODRIVER environment variable. The hint must be set
    // before a backend starts SDL's video, since the driver is chosen at that moment.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    options.width = 320;
    options.height = 200;
    options.softwareRenderer = true;
    options.audioDriver = "dummy";
    options.dataDir = testing_support::FreshDir("data");
  }
  // Without the reset, later tests in the same process would inherit the dummy driver.
  ~DummyDisplay() { SDL_ResetHint(SDL_HINT_VIDEODRIVER); }
  sdl::SdlBackendOptions options;
};

TEST(SdlBackend, WindowModeUsesTheDesktopServices) {
  DummyDisplay display;
  const sdl::SdlBackendOptions& options = display.options;
  {
    sdl::SdlBackend backend(options);
    ASSERT_TRUE(backend.Ok()) << backend.Error();
    ASSERT_NE(nullptr, backend.Window());
    platform::RuntimeOptions ro;
    ro.contentDir = testing_support::FreshDir("content");
    ro.screen = backend.ScreenSize();
    // Declared after the backend, so it is destroyed before it.
    platform::Runtime rt(ro, sdl::MakeSdlServices(options, backend));
    EXPECT_NE(nullptr, dynamic_cast<sdl::SdlAudioOutput*>(&rt.Audio()));
    EXPECT_NE(nullptr, dynamic_cast<sdl::SdlWeb*>(&rt.Web()));
    EXPECT_NE(nullptr, dynamic_cast<sdl::DesktopLinkOpener*>(&rt.Gate().Backend()));
    EXPECT_NE(nullptr, dynamic_cast<sdl::DesktopGallery*>(&rt.Gallery()));
    EXPECT_EQ(320, rt.GetScreen().width);
    ASSERT_TRUE(backend.PumpEvents(rt));
    rt.Frame(backend.FrameDelta());
    // In window mode the frame can be read between Frame and Present. After Present the picture
    // has been handed over and a capture returns nothing.
    const auto frame = rt.Renderer().Capture();
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(320, frame->width);
    EXPECT_EQ(200, frame->height);
    backend.Present();
    EXPECT_FALSE(rt.Renderer().Capture().has_value());
    // Window mode measures real time, so the exact value is unknown here, but a slow machine must
    // not yield a step beyond the cap.
    EXPECT_LE(backend.FrameDelta(), sdl::SdlBackend::kMaxFrameDelta);
    // A resized window changes the screen the game sees at the next pump.
    SDL_SetWindowSize(backend.Window(), 400, 300);
    ASSERT_TRUE(backend.PumpEvents(rt));
    rt.Frame(backend.FrameDelta());
    EXPECT_EQ(400, rt.GetScreen().width);
    EXPECT_EQ(300, rt.GetScreen().height);
    const auto resized = rt.Renderer().Capture();
    ASSERT_TRUE(resized.has_value());
    EXPECT_EQ(400, resized->width);
    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&f11);
    ASSERT_TRUE(backend.PumpEvents(rt));
    EXPECT_TRUE(backend.IsFullscreen());
    // The F11 press switched fullscreen on, so this toggle switches it off again.
    backend.ToggleFullscreen();
    EXPECT_FALSE(backend.IsFullscreen());
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    // A close request names its window, so the event carries the id of the backend's own one.
    close.window.windowID = SDL_GetWindowID(backend.Window());
    SDL_PushEvent(&close);
    EXPECT_FALSE(backend.PumpEvents(rt));
  }
}

TEST(SdlBackend, TellsAGlThatRasterisesOnTheCpuFromAGpu) {
  for (const char* cpu : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Mesa X11 Software Rasterizer", "SWR (LLVM 11.0.1, 256 bits)"})
    EXPECT_TRUE(sdl::IsSoftwareGl(cpu)) << cpu;
  // The word LLVM alone cannot decide: a hardware driver name may mention it too, as the radeonsi
  // entry does.
  for (const char* gpu : {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "NVIDIA GeForce GTX 1060/PCIe/SSE2",
                          "AMD Radeon RX 580 Series (radeonsi, polaris10, LLVM 15.0.6, DRM 3.49)", "Mali-G52", ""})
    EXPECT_FALSE(sdl::IsSoftwareGl(gpu)) << gpu;
#if defined(__linux__)
  namespace fs = std::filesystem;
  const fs::path dev = testing_support::FreshDir("dev");
  EXPECT_FALSE(sdl::HasGpuDevice(dev.string()));
  fs::create_directories(dev / "dri" / "by-path");
  // The temporary stream creates an empty file and closes it at once. Ordinary files are enough
  // because detection goes by names under the given folder.
  std::ofstream(dev / "dri" / "card0");
  EXPECT_FALSE(sdl::HasGpuDevice(dev.string())) << "a display without rendering, as a firmware frame buffer";
  // A render node is what counts, not the card entry or the by-path folder beside it.
  std::ofstream(dev / "dri" / "renderD128");
  EXPECT_TRUE(sdl::HasGpuDevice(dev.string()));
  const fs::path nvidia = testing_support::FreshDir("dev-nvidia");
  std::ofstream(nvidia / "nvidia0");
  EXPECT_TRUE(sdl::HasGpuDevice(nvidia.string()));
#endif
}

TEST(SdlBackend, ARestingGameLetsTheScreenSleepAndATouchKeepsItOn) {
  DummyDisplay display;
  const sdl::SdlBackendOptions& options = display.options;
  {
    sdl::SdlBackend backend(options);
    ASSERT_TRUE(backend.Ok()) << backend.Error();
    platform::RuntimeOptions ro;
    ro.contentDir = testing_support::FreshDir("content");
    ro.screen = backend.ScreenSize();
    platform::Runtime rt(ro, sdl::MakeSdlServices(options, backend));
    ASSERT_TRUE(backend.PumpEvents(rt));
    EXPECT_FALSE(SDL_IsScreenSaverEnabled()) << "kept on while playing";
    // Runs one frame more than the rest time holds at 60 per second, so small rounding errors in
    // the summed time cannot leave it just short.
    for (int i = 0; i <= static_cast<int>(platform::Runtime::kAmbientRestSeconds * 60.0); ++i) rt.Frame(1.0f / 60.0f);
    // The screen saver setting changes during a pump, not during a frame, so the check needs this
    // call first.
    ASSERT_TRUE(backend.PumpEvents(rt));
    EXPECT_TRUE(SDL_IsScreenSaverEnabled()) << "resting";
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 10;
    down.button.y = 10;
    SDL_PushEvent(&down);
    ASSERT_TRUE(backend.PumpEvents(rt));
    rt.Frame(1.0f / 60.0f);
    // Waking takes two pumps: the first delivers the press, the frame lets the runtime notice it,
    // and the second passes the new state on to SDL.
    ASSERT_TRUE(backend.PumpEvents(rt));
    EXPECT_FALSE(SDL_IsScreenSaverEnabled()) << "a touch wakes the game";
  }
}

TEST(SdlBackend, RendererMayOutliveTheBackend) {
  sdl::SdlBackendOptions options;
  options.headless = true;
  auto backend = std::make_unique<sdl::SdlBackend>(options);
  auto renderer = backend->MakeRenderer();
  ASSERT_NE(nullptr, renderer);
  // The backend gives out its renderer once; a second request yields null.
  EXPECT_EQ(nullptr, backend->MakeRenderer());
  backend.reset();
  EXPECT_FALSE(renderer->CanDraw());
  // Drawing on a renderer whose backend is gone must do nothing rather than touch freed SDL
  // objects.
  renderer->Draw({});
  EXPECT_FALSE(renderer->Capture().has_value());
}

#endif  // SMK_HAVE_SDL
