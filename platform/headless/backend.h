// The deterministic backend: real files under a data folder, game-time audio, no drawing, no network,
// logged links and simulated ad networks.
#pragma once

#include <string>

#include "platform/runtime.h"

namespace platform::headless {

// Services for a run without a window; `dataDir` is the persistent data folder.
platform::Services MakeHeadlessServices(const std::string& dataDir);

}  // namespace platform::headless
