#include "platform/headless/backend.h"

#include "platform/headless/ad_network.h"
#include "platform/headless/audio_output.h"
#include "platform/posix/clock.h"
#include "platform/posix/content_folder.h"
#include "platform/posix/file_store.h"
#include "platform/headless/gallery.h"
#include "platform/headless/links.h"
#include "platform/headless/renderer.h"
#include "platform/headless/web.h"

namespace platform::headless {

platform::Services MakeHeadlessServices(const std::string& dataDir) {
  platform::Services s;
  s.openContent = [](const std::string& folder) { return std::make_unique<posix::FolderContent>(folder); };
  // Must exist before the gallery, which keeps a reference to it; returning the services moves the
  // pointer, not the store.
  s.files = std::make_unique<posix::DiskFileStore>(dataDir, posix::FolderLock::Take);
  s.clock = std::make_unique<posix::SystemClock>();
  s.audio = std::make_unique<HeadlessAudioOutput>();
  s.renderer = std::make_unique<NullRenderer>();
  s.web = std::make_unique<OfflineWeb>();
  s.links = std::make_unique<LoggingLinkOpener>();
  // The gallery writes through the file store, which the services own and outlive it with.
  s.gallery = std::make_unique<FolderGallery>(*s.files);
  // No fill is given, so these networks start with DemoUnits.
  for (const char* name : {"admob", "kidoz", "applovin", "vexa"})
    s.adNetworks.push_back(std::make_unique<SimulatedAdNetwork>(name));
  return s;
}

}  // namespace platform::headless
