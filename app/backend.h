// The backend of a run: the services it supplies and the host that paces its frames (a window's event
// pump and presentation, or nothing at all with a fixed frame of 1/60 s).
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/options.h"
#include "platform/runtime.h"

namespace app {

class FrameHost {
 public:
  virtual ~FrameHost() = default;
  // Before each frame: takes the window's events into the runtime; false once the window is closed.
  virtual bool BeginFrame(platform::Runtime& runtime) {
    (void)runtime;
    return true;
  }
  // The time step of the coming frame, in seconds.
  virtual float FrameDelta() = 0;
  // After each frame: shows it.
  virtual void EndFrame() {}
};

// Fixed 1/60 s frames, nothing shown.
class FixedFrameHost : public FrameHost {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;
  float FrameDelta() override { return kFrame; }
};

struct Backend {
  std::unique_ptr<FrameHost> host;  // declared before the runtime, so that it outlives it
  platform::Services services;
  platform::Screen screen;
  bool window = false;  // runs until the window is closed
};

// The window backend unless `--headless`, else the deterministic one, which draws off screen only for runs
// that take screenshots. Empty when a window was asked for and no display can show it (said in one line on
// `err`); a build without a window backend runs headless and says so.
std::optional<Backend> MakeBackend(const AppOptions& options, const std::string& dataDir, bool takesScreenshots,
                                   std::ostream& err);

// The simulated ad networks have no fill, unless `testAds`: then every unit fills and shows a labelled card.
void ConfigureAdNetworks(platform::Services& services, bool testAds);

}  // namespace app
