// Clips of a packaged folder, keyed by clip name (the file name without extension).
#pragma once

#include <map>
#include <string>

#include "platform/assets.h"

namespace Orvane::Audio {

using ClipMap = std::map<std::string, platform::ClipRef, std::less<>>;

// Adds every clip of the folder to `clips`; a name already present keeps its first clip, with a warning.
void LoadClipFolder(const std::string& folder, ClipMap& clips);

}  // namespace Orvane::Audio
