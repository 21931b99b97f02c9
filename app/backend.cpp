#include "app/backend.h"

#include <ostream>

#include "platform/headless/backend.h"

#if defined(SMK_HAVE_SDL)
#include "platform/sdl/backend.h"
#endif

namespace app {

namespace {

Backend HeadlessBackend(const AppOptions& options, const std::string& dataDir) {
  Backend b;
  b.host = std::make_unique<FixedFrameHost>();
  b.services = platform::headless::MakeHeadlessServices(dataDir);
  b.screen = {options.width, options.height};
  return b;
}

#if defined(SMK_HAVE_SDL)
// Owns the SDL backend for the whole run and drives its pump, pacing and presentation.
class SdlFrameHost : public FrameHost {
 public:
  explicit SdlFrameHost(const platform::sdl::SdlBackendOptions& o) : m_backend(o) {}
  platform::sdl::SdlBackend& Get() { return m_backend; }
  bool BeginFrame(platform::Runtime& runtime) override { return m_backend.PumpEvents(runtime); }
  float FrameDelta() override { return m_backend.FrameDelta(); }
  void EndFrame() override { m_backend.Present(); }

 private:
  platform::sdl::SdlBackend m_backend;
};

std::optional<Backend> SdlBackendFor(const AppOptions& options, const std::string& dataDir, bool headless,
                                     std::string& error) {
  platform::sdl::SdlBackendOptions o;
  o.headless = headless;
  o.width = options.width;
  o.height = options.height;
  o.dataDir = dataDir;
  auto host = std::make_unique<SdlFrameHost>(o);
  if (!host->Get().Ok()) {
    error = host->Get().Error();
    return std::nullopt;
  }
  Backend b;
  b.services = platform::sdl::MakeSdlServices(o, host->Get());
  b.screen = host->Get().ScreenSize();
  b.window = !headless;
  b.host = std::move(host);
  return b;
}
#endif

}  // namespace

Backend MakeBackend(const AppOptions& options, const std::string& dataDir, bool takesScreenshots, std::ostream& err) {
#if defined(SMK_HAVE_SDL)
  // Drawing nobody sees costs most of a headless frame, so only runs with screenshots draw off screen.
  if (options.headless && !takesScreenshots) return HeadlessBackend(options, dataDir);
  std::string error;
  if (auto b = SdlBackendFor(options, dataDir, options.headless, error)) return std::move(*b);
  if (options.headless)
    err << "off-screen drawing is unavailable (" << error << "); running headless without drawing\n";
  else
    err << "no window could be opened (" << error << "); running headless\n";
#else
  (void)takesScreenshots;
  if (!options.headless) err << "this build has no window backend; running headless\n";
#endif
  return HeadlessBackend(options, dataDir);
}

}  // namespace app
