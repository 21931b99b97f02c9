/*
 * Decides how a run gets its services and how its frames are paced. MakeBackend chooses between a
 * plain headless set and one built on SDL, refuses a window nobody could see, and returns the
 * services together with the FrameHost to call around each frame. In the browser build the SDL
 * pieces are combined with storage, downloads and links that go through the page.
 * ConfigureAdNetworks then adjusts the simulated ad networks among those services, before the
 * runtime takes them over.
 */
#include "app/backend.h"

#include <cstdlib>
#include <ostream>

#include "platform/headless/ad_card.h"
#include "platform/headless/ad_network.h"
#include "platform/headless/backend.h"

#if defined(SMK_HAVE_SDL)
#include "platform/sdl/backend.h"
#endif
#if defined(__EMSCRIPTEN__)

#include "platform/sdl/audio_output.h"
#include "platform/sdl/renderer.h"
#include "platform/web/fetch.h"
#include "platform/web/gallery.h"
#include "platform/web/links.h"
#include "platform/web/page.h"
#include "platform/web/saving_store.h"
#endif

namespace app {

namespace {

// A variable that is set but empty counts as unset.
bool HasEnv(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

Backend HeadlessBackend(const AppOptions& options, const std::string& dataDir) {
  Backend b;
  b.host = std::make_unique<FixedFrameHost>();
  b.services = platform::headless::MakeHeadlessServices(dataDir);
  b.screen = {options.width, options.height};
  return b;
}

#if defined(__EMSCRIPTEN__)
// The page mounts the browser's persistent storage here before the program starts.
constexpr const char* kBrowserDataDir = "/data";

// The desktop drawing, sound and input on the page's canvas; the data folder lives in IndexedDB and is
// flushed after every change; downloads go through fetch; links open in a new tab; screenshots are
// offered as downloads.
platform::Services MakeBrowserServices(const platform::sdl::SdlBackendOptions& o, platform::sdl::SdlBackend& backend) {
  // Starts from the complete headless set; whatever is not replaced below keeps its headless form.
  platform::Services s = platform::headless::MakeHeadlessServices(o.dataDir.empty() ? kBrowserDataDir : o.dataDir);
  // The headless store is moved into the wrapper, not thrown away, so it has to exist by now.
  s.files = std::make_unique<platform::web::SavingFileStore>(std::move(s.files));
  // If SDL supplies no renderer, the headless one stays in place.
  if (auto renderer = backend.MakeRenderer()) s.renderer = std::make_unique<platform::web::TimedRenderer>(std::move(renderer));
  s.redraw = platform::Redraw::OnChange;
  s.audio = std::make_unique<platform::sdl::SdlAudioOutput>(o.audioDriver);
  s.web = std::make_unique<platform::web::BrowserWeb>(o.web);
  s.links = std::make_unique<platform::web::BrowserLinkOpener>();
  s.gallery = std::make_unique<platform::web::DownloadGallery>();
  return s;
}
#endif

#if defined(SMK_HAVE_SDL)
// Owns the SDL backend for the whole run and drives its pump, pacing and presentation.
class SdlFrameHost : public FrameHost {
 public:
  explicit SdlFrameHost(const platform::sdl::SdlBackendOptions& o) : m_backend(o) {}
  platform::sdl::SdlBackend& Get() { return m_backend; }
#if defined(__EMSCRIPTEN__)
  bool BeginFrame(platform::Runtime& runtime) override {
    const bool open = m_backend.PumpEvents(runtime);
    m_page.FrameStarted(runtime);
    return open;
  }
  void EndFrame() override {
    // The page is told before and after Present, so it can tell the frame's logic from its
    // presentation.
    m_page.LogicDone();
    m_backend.Present();
    m_page.Presented();
  }
#else
  bool BeginFrame(platform::Runtime& runtime) override { return m_backend.PumpEvents(runtime); }
  void EndFrame() override { m_backend.Present(); }
#endif
  float FrameDelta() override { return m_backend.FrameDelta(); }

 private:
  platform::sdl::SdlBackend m_backend;
#if defined(__EMSCRIPTEN__)
  platform::web::PageBridge m_page;
#endif
};

std::optional<Backend> SdlBackendFor(const AppOptions& options, const std::string& dataDir, bool headless,
                                     std::string& error) {
  platform::sdl::SdlBackendOptions o;
  o.headless = headless;
  o.width = options.width;
  o.height = options.height;
  o.dataDir = dataDir;
  // Kept on the heap because the services are made from the SdlBackend inside it, whose address
  // must not change when the Backend is moved to the caller.
  auto host = std::make_unique<SdlFrameHost>(o);
  if (!host->Get().Ok()) {
    error = host->Get().Error();
    return std::nullopt;
  }
  Backend b;
#if defined(__EMSCRIPTEN__)
  b.services = MakeBrowserServices(o, host->Get());
#else
  b.services = platform::sdl::MakeSdlServices(o, host->Get());
#endif
  b.screen = host->Get().ScreenSize();
  // A headless run on SDL draws off screen and has no window to close, so the default frame limit
  // applies to it.
  b.window = !headless;
  b.host = std::move(host);
  return b;
}
#endif

}  // namespace

std::optional<Backend> MakeBackend(const AppOptions& options, const std::string& dataDir, bool takesScreenshots,
                                   std::ostream& err) {
#if defined(SMK_HAVE_SDL)
  // Drawing nobody sees costs most of a headless frame, so only runs with screenshots draw off screen.
  if (options.headless && !takesScreenshots) return HeadlessBackend(options, dataDir);
  constexpr const char* kTryHeadless = "; run with --headless to play without a window";
  // A driver named by the user is accepted even if it is invisible: SDL_VIDEODRIVER=dummy passes
  // both display checks below.
  const bool driverChosen = HasEnv("SDL_VIDEODRIVER");
  // Without a display SDL would settle for its invisible off-screen driver and run for ever.
  constexpr bool kBrowser =
#if defined(__EMSCRIPTEN__)
      true;
#else
      false;
#endif
  if (!kBrowser && !options.headless && !driverChosen && !HasEnv("DISPLAY") && !HasEnv("WAYLAND_DISPLAY")) {
    err << "no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)" << kTryHeadless << "\n";
    return std::nullopt;
  }
  std::string error;
  if (auto b = SdlBackendFor(options, dataDir, options.headless, error)) {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    // SDL may end up on an invisible driver although a display variable is set, for instance when
    // that display cannot be reached. This counts as a failure only for a windowed run whose
    // driver nobody chose.
    if (options.headless || driverChosen || (name != "offscreen" && name != "dummy")) return std::move(*b);
    err << "no display could be opened (only the invisible \"" << name << "\" video driver started)" << kTryHeadless
        << "\n";
    return std::nullopt;
  }
  // A windowed run gives up here instead of silently turning headless. For a headless run drawing
  // is optional, so it goes on with the plain backend and its screenshots are skipped with a
  // warning.
  if (!options.headless) {
    err << "no window could be opened (" << error << ")" << kTryHeadless << "\n";
    return std::nullopt;
  }
  err << "off-screen drawing is unavailable (" << error << "); running headless without drawing\n";
#else
  (void)takesScreenshots;
  if (!options.headless) err << "this build has no window backend; running headless\n";
#endif
  return HeadlessBackend(options, dataDir);
}

void ConfigureAdNetworks(platform::Services& services, bool testAds) {
  using platform::headless::SimulatedAdNetwork;
  for (auto& network : services.adNetworks) {
    auto* simulated = dynamic_cast<SimulatedAdNetwork*>(network.get());
    // Networks of another type keep their own settings.
    if (!simulated) continue;
    // Set in both modes, so the result does not depend on the state a network starts in.
    simulated->SetFill(testAds ? SimulatedAdNetwork::Fill::All : SimulatedAdNetwork::Fill::None);
    if (testAds) platform::headless::AttachTestCard(*simulated);
  }
}

}  // namespace app
