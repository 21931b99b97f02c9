// The desktop backend: SDL set-up, the window (or an off-screen surface without a display), the event
// pump that feeds mouse, touch and keys into the runtime's input, frame pacing, and the services.
//
// How the program drives it (the backend must outlive the runtime, so declare it first):
//
//   platform::sdl::SdlBackendOptions bo;          // bo.headless, bo.width/height, bo.dataDir, ...
//   platform::sdl::SdlBackend backend(bo);
//   if (!backend.Ok()) { /* print backend.Error(), exit 1 */ }
//   platform::RuntimeOptions ro;                  // ro.contentDir, ro.seed
//   ro.screen = backend.ScreenSize();             // drawable pixels, not window points
//   platform::Runtime runtime(ro, platform::sdl::MakeSdlServices(bo, backend));
//   if (!runtime.Boot(startScene)) { /* exit 1 */ }
//   while (backend.PumpEvents(runtime)) {         // false once the window is closed
//     runtime.Frame(backend.FrameDelta());        // real frame time clamped to 0.1 s; 1/60 s headless
//     backend.Present();                          // shows the frame and holds 60 frames a second
//   }
//
// Screenshots read the frame drawn by runtime.Frame(): take them in an end-of-frame hook or between
// Frame() and Present() (platform::sdl::SaveScreenshot). Headless, frames are drawn only when read
// (runtime.CaptureFrame(), runtime.DrawFrame()) and the surface keeps its pixels, so a screenshot after
// the loop works too.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/runtime.h"
#include "platform/web.h"

namespace platform::sdl {

class SdlRenderer;

struct SdlBackendOptions {
  // No display: the dummy video driver and a software renderer on an off-screen surface, byte-stable
  // across runs. Audio, web, links and gallery then stay those of the headless backend.
  bool headless = false;
  int width = 1280;
  int height = 720;
  std::string title = "Quillberry Supermarket";
  bool vsync = true;
  // Window mode: draw with the software renderer even when a GPU renderer is available. Unset, the GPU
  // renderer is used unless the machine has no GPU device or its GL rasterises on the CPU; a renderer
  // named in SDL_RENDER_DRIVER is used as it stands.
  bool softwareRenderer = false;
  // The persistent data folder; empty: platform::posix::DefaultDataDir(appId).
  std::string dataDir;
  std::string appId = "quillberry-supermarket";
  // Where pictures prepared at their drawn size are kept between runs; unset: the platform's cache folder
  // for the game (DefaultPictureCacheDir), empty: nowhere.
  std::optional<std::string> pictureCacheDir;
  // Window mode: the SDL audio driver ("" lets SDL choose).
  std::string audioDriver;
  WebLimits web;
};

class SdlBackend {
 public:
  static constexpr float kMaxFrameDelta = 0.1f;
  static constexpr float kFrameTime = 1.0f / 60.0f;

  explicit SdlBackend(const SdlBackendOptions& options);
  ~SdlBackend();
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  bool Ok() const { return m_renderer != nullptr; }
  const std::string& Error() const { return m_error; }
  bool Headless() const { return m_options.headless; }
  const SdlBackendOptions& Options() const { return m_options; }
  // The drawing area in pixels (the drawable size of a high-density window).
  Screen ScreenSize() const;

  // The renderer of the services; the backend tells it about device resets and presents. Null when the
  // backend failed to start.
  std::unique_ptr<SdlRenderer> MakeRenderer();
  SdlRenderer* Drawing() const { return m_drawing; }

  // Feeds the pending window events into the runtime: pointers (mouse id 0, each touch finger its own id
  // from 1), keys by SDL key name, screen size changes. False once the window is closed.
  bool PumpEvents(Runtime& runtime);
  // Real time since the previous call, clamped to kMaxFrameDelta (kFrameTime headless and on the first call).
  float FrameDelta();
  // Shows a newly drawn frame; without vsync the rest of the 1/60 s frame is waited out (on a still screen,
  // until the next input at most).
  void Present();
  void ToggleFullscreen();
  bool IsFullscreen() const;

  SDL_Window* Window() const { return m_window; }
  // Drawing goes through SDL's software renderer (always off screen; in a window when chosen or when
  // there is no GPU to draw with).
  bool SoftwareDrawing() const;
  SDL_Renderer* Renderer() const { return m_renderer; }

 private:
  Vec2 MouseToScreen(int x, int y) const;
  Vec2 FingerToScreen(float x, float y) const;
  int FingerId(SDL_TouchID touch, SDL_FingerID finger, bool create);
  void CancelPointers(Input& input);
  bool Start();
  bool Fail(const std::string& what);

  SdlBackendOptions m_options;
  std::string m_error;
  bool m_videoInit = false;
  SDL_Window* m_window = nullptr;
  SDL_Surface* m_surface = nullptr;
  SDL_Renderer* m_renderer = nullptr;
  SdlRenderer* m_drawing = nullptr;
  bool m_mouseDown = false;
  bool m_screenSaverAllowed = false;
  std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> m_fingers;
  uint64_t m_lastDelta = 0;
  uint64_t m_lastPresent = 0;
};

// Whether an OpenGL renderer string names a rasteriser that runs on the CPU.
bool IsSoftwareGl(std::string_view glRenderer);
// Whether `devDir` has a node of a GPU that renders (on Linux; elsewhere a GPU is assumed and its GL asked).
bool HasGpuDevice(const std::string& devDir);
// GL_RENDERER of an SDL renderer drawing with OpenGL, with its context current; empty for other renderers.
std::string GlRendererName(SDL_Renderer* renderer);

// The services of a desktop run. Window mode: SDL drawing and sound, curl downloads, the desktop link
// opener and pictures folder; files, clock and ad networks as headless. Headless mode: the headless
// services with SDL drawing, so that runs with screenshots stay deterministic.
platform::Services MakeSdlServices(const SdlBackendOptions& options, SdlBackend& backend);

}  // namespace platform::sdl
