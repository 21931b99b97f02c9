/*
 * Fills a name-keyed map from a folder's clips, skipping empty references and doing nothing
 * without a current runtime.
 */
#include "audio/clips.h"

#include <utility>
#include <vector>

#include "platform/runtime.h"

namespace Orvane::Audio {

void LoadClipFolder(const std::string& folder, ClipMap& clips) {
  platform::Runtime* rt = platform::Runtime::Current();
  if (!rt) return;
  for (platform::ClipRef& clip : rt->GetResources().LoadClips(folder)) {
    if (!clip) continue;
    // Copied first, because emplace may consume the clip even when it rejects a duplicate.
    const std::string name = clip->name;
    if (!clips.emplace(name, std::move(clip)).second)
      rt->GetLog().Warning("duplicate audio clip name \"" + name + "\" in \"" + folder + "\"; the first one is kept");
  }
}

}  // namespace Orvane::Audio
