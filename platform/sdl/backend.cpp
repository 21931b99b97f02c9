#include "platform/sdl/backend.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "platform/headless/backend.h"
#include "platform/posix/data_dir.h"
#include "platform/posix/file_store.h"
#include "platform/sdl/audio_output.h"
#include "platform/sdl/gallery.h"
#include "platform/sdl/links.h"
#include "platform/sdl/log.h"
#include "platform/sdl/renderer.h"
#if !defined(__EMSCRIPTEN__)
#include "platform/sdl/web.h"
#endif

namespace platform::sdl {

SdlBackend::SdlBackend(const SdlBackendOptions& options) : m_options(options) {
  m_options.width = std::clamp(m_options.width, 1, 16384);
  m_options.height = std::clamp(m_options.height, 1, 16384);
  Start();
}

bool SdlBackend::Start() {
  // Touch is handled as touch: no synthetic mouse events for fingers, no touch events for the mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (m_options.headless) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
  m_videoInit = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (m_options.headless) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (!m_videoInit) return Fail("cannot start SDL video");

  if (m_options.headless) {
    m_surface = SDL_CreateRGBSurfaceWithFormat(0, m_options.width, m_options.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!m_surface) return Fail("cannot create the drawing surface");
    m_renderer = SDL_CreateSoftwareRenderer(m_surface);
    return m_renderer ? true : Fail("cannot create the software renderer");
  }

  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  m_window = SDL_CreateWindow(m_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              m_options.width, m_options.height, flags);
  if (!m_window) return Fail("cannot create the window");
  // A renderer named in SDL_RENDER_DRIVER is the user's choice; otherwise a GL that rasterises on the CPU
  // is slower and far heavier than drawing into the window's own pixels.
  const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const bool softwareNamed = named && SDL_strcasecmp(named, "software") == 0;
  const bool chosen = named && *named && !softwareNamed;
  const bool accelerated = !m_options.softwareRenderer && !softwareNamed && (chosen || HasGpuDevice("/dev"));
  if (accelerated) {
    Uint32 rflags = SDL_RENDERER_ACCELERATED;
    if (m_options.vsync) rflags |= SDL_RENDERER_PRESENTVSYNC;
    m_renderer = SDL_CreateRenderer(m_window, -1, rflags);
    if (m_renderer && !chosen && IsSoftwareGl(GlRendererName(m_renderer))) {
      SDL_DestroyRenderer(m_renderer);
      m_renderer = nullptr;
    }
  }
  if (!m_renderer) {
    // Software drawing goes straight to the window: by default SDL opens a GL context to see whether to
    // upload each frame to it as a texture, which on a software GL costs most of a core and its memory.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
  }
  return m_renderer ? true : Fail("cannot create a renderer");
}

bool SdlBackend::SoftwareDrawing() const {
  SDL_RendererInfo info{};
  return m_renderer && SDL_GetRendererInfo(m_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

bool IsSoftwareGl(std::string_view renderer) {
  for (std::string_view cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR "})
    if (renderer.find(cpu) != std::string_view::npos) return true;
  return false;
}

bool HasGpuDevice(const std::string& devDir) {
#if defined(__linux__) && !defined(__ANDROID__)
  namespace fs = std::filesystem;
  std::error_code ec;
  // Only drivers that can render make a render node; a display-only one (a firmware frame buffer) makes
  // just a card node, and its GL then draws on the CPU.
  for (const auto& entry : fs::directory_iterator(fs::path(devDir) / "dri", ec))
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
  return fs::exists(fs::path(devDir) / "nvidia0", ec);
#else
  // Elsewhere the accelerated renderer is tried and its GL asked.
  (void)devDir;
  return true;
#endif
}

std::string GlRendererName(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return {};
  if (std::string_view(info.name).rfind("opengl", 0) != 0) return {};
  constexpr unsigned kGlRenderer = 0x1F01;
  using GetString = const unsigned char* (*)(unsigned);
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = get ? get(kGlRenderer) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

SdlBackend::~SdlBackend() {
  if (m_drawing) {
    m_drawing->Detach();
    m_drawing->SetOnDestroy({});
    m_drawing = nullptr;
  }
  if (m_renderer) SDL_DestroyRenderer(m_renderer);
  if (m_surface) SDL_FreeSurface(m_surface);
  if (m_window) SDL_DestroyWindow(m_window);
  if (m_videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlBackend::Fail(const std::string& what) {
  m_error = what + ": " + SDL_GetError();
  return false;
}

Screen SdlBackend::ScreenSize() const {
  Screen s{m_options.width, m_options.height};
  int w = 0, h = 0;
  if (m_renderer && SDL_GetRendererOutputSize(m_renderer, &w, &h) == 0 && w > 0 && h > 0) s = {w, h};
  return s;
}

std::unique_ptr<SdlRenderer> SdlBackend::MakeRenderer() {
  if (!m_renderer || m_drawing) return nullptr;
  SdlRenderer::Options ro;
  ro.cacheDir = m_options.pictureCacheDir ? *m_options.pictureCacheDir : DefaultPictureCacheDir(m_options.appId);
  // A window has idle time to prepare what a scene shows later; headless runs make only what they draw.
  ro.prepareAhead = !m_options.headless;
  auto r = std::make_unique<SdlRenderer>(m_renderer, m_surface != nullptr, ro);
  m_drawing = r.get();
  r->SetOnDestroy([this] { m_drawing = nullptr; });
  return r;
}

Vec2 SdlBackend::MouseToScreen(int x, int y) const {
  const Screen s = ScreenSize();
  float sx = 1.0f, sy = 1.0f;
  int ww = 0, wh = 0;
  if (m_window) SDL_GetWindowSize(m_window, &ww, &wh);
  if (ww > 0 && wh > 0) {
    sx = static_cast<float>(s.width) / static_cast<float>(ww);
    sy = static_cast<float>(s.height) / static_cast<float>(wh);
  }
  return {static_cast<float>(x) * sx, static_cast<float>(s.height) - static_cast<float>(y) * sy};
}

Vec2 SdlBackend::FingerToScreen(float x, float y) const {
  const Screen s = ScreenSize();
  return {x * static_cast<float>(s.width), (1.0f - y) * static_cast<float>(s.height)};
}

int SdlBackend::FingerId(SDL_TouchID touch, SDL_FingerID finger, bool create) {
  const auto key = std::make_pair(touch, finger);
  auto it = m_fingers.find(key);
  if (it != m_fingers.end()) return it->second;
  if (!create) return -1;
  // The smallest id not held by another finger; the mouse keeps 0.
  int id = 1;
  while (std::any_of(m_fingers.begin(), m_fingers.end(), [id](const auto& kv) { return kv.second == id; })) ++id;
  m_fingers[key] = id;
  return id;
}

void SdlBackend::CancelPointers(Input& input) {
  if (m_mouseDown) input.PointerCancel(0);
  m_mouseDown = false;
  for (const auto& [key, id] : m_fingers) input.PointerCancel(id);
  m_fingers.clear();
}

bool SdlBackend::PumpEvents(Runtime& runtime) {
  Input& input = runtime.GetInput();
  bool open = true;
  // Play keeps the screen on; a game left resting lets the device dim and sleep as it would anyway.
  if (m_window && runtime.AmbientResting() != m_screenSaverAllowed) {
    m_screenSaverAllowed = !m_screenSaverAllowed;
    m_screenSaverAllowed ? SDL_EnableScreenSaver() : SDL_DisableScreenSaver();
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        open = false;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        // Fingers on the screen are lost with the focus; the game itself keeps running as it is.
        CancelPointers(input);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) CancelPointers(input);
        // The window may have lost what was shown in it.
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
            e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          runtime.InvalidateFrame();
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        if (m_drawing) m_drawing->DropTextures();
        runtime.InvalidateFrame();
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || m_mouseDown) break;
        m_mouseDown = true;
        input.PointerDown(0, MouseToScreen(e.button.x, e.button.y));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !m_mouseDown) break;
        input.PointerMove(0, MouseToScreen(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !m_mouseDown) break;
        m_mouseDown = false;
        input.PointerUp(0, MouseToScreen(e.button.x, e.button.y));
        break;
      case SDL_FINGERDOWN: {
        if (FingerId(e.tfinger.touchId, e.tfinger.fingerId, false) >= 0) break;
        const int id = FingerId(e.tfinger.touchId, e.tfinger.fingerId, true);
        input.PointerDown(id, FingerToScreen(e.tfinger.x, e.tfinger.y));
        break;
      }
      case SDL_FINGERMOTION: {
        const int id = FingerId(e.tfinger.touchId, e.tfinger.fingerId, false);
        if (id >= 0) input.PointerMove(id, FingerToScreen(e.tfinger.x, e.tfinger.y));
        break;
      }
      case SDL_FINGERUP: {
        const int id = FingerId(e.tfinger.touchId, e.tfinger.fingerId, false);
        if (id < 0) break;
        input.PointerUp(id, FingerToScreen(e.tfinger.x, e.tfinger.y));
        m_fingers.erase({e.tfinger.touchId, e.tfinger.fingerId});
        break;
      }
      case SDL_KEYDOWN: {
        if (e.key.repeat) break;
        const SDL_Keycode key = e.key.keysym.sym;
        const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
        if (key == SDLK_F11 || (enter && (e.key.keysym.mod & KMOD_ALT))) ToggleFullscreen();
        const std::string name = SDL_GetKeyName(key);
        if (!name.empty()) input.KeyDown(name);
        break;
      }
      case SDL_KEYUP: {
        const std::string name = SDL_GetKeyName(e.key.keysym.sym);
        if (!name.empty()) input.KeyUp(name);
        break;
      }
      default:
        break;
    }
  }
  // Resizes, fullscreen and moves between screens of other densities all show up here.
  const Screen s = ScreenSize();
  Screen& screen = runtime.GetScreen();
  if (screen.width != s.width || screen.height != s.height) screen = s;
  return open;
}

float SdlBackend::FrameDelta() {
  if (m_options.headless) return kFrameTime;
  const uint64_t now = SDL_GetPerformanceCounter();
  const uint64_t last = std::exchange(m_lastDelta, now);
  if (last == 0) return kFrameTime;
  const double seconds = static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
  return static_cast<float>(std::clamp(seconds, 0.0, static_cast<double>(kMaxFrameDelta)));
}

void SdlBackend::Present() {
  if (!m_renderer) return;
  // A frame that was not drawn again leaves the last one on screen.
  const bool fresh = !m_drawing || m_drawing->Unpresented();
  if (fresh) {
    if (m_drawing) m_drawing->OnPresent();
    SDL_RenderPresent(m_renderer);
  }
#if defined(__EMSCRIPTEN__)
  // The browser paces frames with its animation frames.
  return;
#endif
  if (m_options.headless) return;
  // Vsync may be off, refused or faster than 60 Hz, a hidden window does not wait at all, and an unchanged
  // frame presents nothing that could wait.
  const uint64_t freq = SDL_GetPerformanceFrequency();
  const uint64_t frame = static_cast<uint64_t>(static_cast<double>(freq) * kFrameTime);
  const uint64_t now = SDL_GetPerformanceCounter();
  if (m_lastPresent != 0 && now - m_lastPresent < frame) {
    const Uint32 waitMs = static_cast<Uint32>((frame - (now - m_lastPresent)) * 1000 / freq);
    // On a still screen the first input after the pause is taken at once.
    if (waitMs > 0 && !fresh)
      SDL_WaitEventTimeout(nullptr, static_cast<int>(waitMs));
    else if (waitMs > 0)
      SDL_Delay(waitMs);
  }
  m_lastPresent = SDL_GetPerformanceCounter();
}

void SdlBackend::ToggleFullscreen() {
  if (!m_window) return;
  SDL_SetWindowFullscreen(m_window, IsFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool SdlBackend::IsFullscreen() const {
  return m_window && (SDL_GetWindowFlags(m_window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

platform::Services MakeSdlServices(const SdlBackendOptions& options, SdlBackend& backend) {
  const std::string dataDir = options.dataDir.empty() ? posix::DefaultDataDir(options.appId) : options.dataDir;
  platform::Services s = headless::MakeHeadlessServices(dataDir);
  if (auto renderer = backend.MakeRenderer()) s.renderer = std::move(renderer);
  // Nobody sees an off-screen frame unless it is read.
  if (options.headless) {
    s.redraw = Redraw::OnRequest;
    return s;
  }
  s.redraw = Redraw::OnChange;
  s.audio = std::make_unique<SdlAudioOutput>(options.audioDriver);
#if !defined(__EMSCRIPTEN__)
  s.web = std::make_unique<SdlWeb>(options.web);
#endif
  s.links = std::make_unique<DesktopLinkOpener>();
  s.gallery = std::make_unique<DesktopGallery>();
  return s;
}

}  // namespace platform::sdl
