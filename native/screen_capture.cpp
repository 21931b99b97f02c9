/*
 * A matching event or a direct call to Capture starts a routine on the component, which waits for
 * the end of the frame before reading the screen. On the gallery path the picture becomes PNG,
 * then Base64, and is handed over under a fresh name. ReadScreen supplies the pixels and needs a
 * current runtime.
 */
#include "native/screen_capture.h"

#include <memory>

#include "platform/codecs.h"
#include "platform/runtime.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace Orvane::Native {

platform::RgbImage ReadScreen() {
  platform::Runtime* rt = platform::Runtime::Current();
  if (!rt) return {};
  // Without a captured frame the result is zero-filled at three bytes a pixel, so 4x2 gives 24
  // bytes.
  if (std::optional<platform::RgbImage> drawn = rt->CaptureFrame()) return std::move(*drawn);
  platform::RgbImage blank;
  blank.width = rt->GetScreen().width;
  blank.height = rt->GetScreen().height;
  blank.rgb.assign(static_cast<size_t>(blank.width) * static_cast<size_t>(blank.height) * 3, 0);
  return blank;
}

namespace {

// A free routine with its own copy of the name: it outlives the camera that starts it.
platform::Routine CaptureToGallery(std::string prefix) {
  co_await platform::EndOfFrame();
  platform::Runtime* rt = platform::Runtime::Current();
  if (!rt) co_return;
  const platform::RgbImage screen = ReadScreen();
  // An empty picture, as from a zero-sized screen, ends the routine with nothing saved.
  if (screen.width <= 0 || screen.height <= 0) co_return;
  const std::string base64 = platform::Base64Encode(platform::EncodePng(screen));
  const std::string name = prefix + rt->Random().NewUuidString() + ".png";
  rt->Gallery().SaveScreenshot(base64, name);
}

}  // namespace

platform::Routine CAndroidCamera::CaptureScreen() { return CaptureToGallery(m_fileName); }

platform::Routine CIosCamera::CaptureScreen() {
  co_await platform::EndOfFrame();
  platform::RgbImage screen = ReadScreen();
  (void)screen;
}

}  // namespace Orvane::Native

namespace Orvane::Pretend {

void PtdScreenCapture::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_captureEvs", m_captureEvs);
  platform::Visit(v, "m_fileName", m_fileName);
}

bool PtdScreenCapture::OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) {
  const bool activated = PtdComponentActive::OnReceiveEvent(ev, scope);
  if (!IsActive()) return activated;
  // The first match returns, so one event starts at most one capture here.
  for (const ScreenCaptureEv& e : m_captureEvs)
    if (e.Matches(ev, scope, false)) {
      Capture();
      return true;
    }
  return activated;
}

void PtdScreenCapture::Capture() {
#if defined(__APPLE__) && TARGET_OS_IPHONE
  std::unique_ptr<Native::ICamera> camera = std::make_unique<Native::CIosCamera>();
#else
  std::unique_ptr<Native::ICamera> camera = std::make_unique<Native::CAndroidCamera>(m_fileName);
#endif
  // The camera is destroyed when this function returns, possibly while the routine still waits, so
  // a routine must not touch its camera's members after suspending.
  StartRoutine(camera->CaptureScreen());
}

}  // namespace Orvane::Pretend
