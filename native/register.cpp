/*
 * Adds the screen capture component to the registry, with Capture as a named method.
 */
#include "native/register.h"

#include "native/screen_capture.h"

void RegisterNativeComponents(platform::ComponentRegistry& registry) {
  registry.Add<Orvane::Pretend::PtdScreenCapture>("PtdScreenCapture").Method("Capture", &Orvane::Pretend::PtdScreenCapture::Capture);
}
