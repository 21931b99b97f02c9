// Photographing the screen: a camera captures the finished frame at the end of a frame; the gallery camera
// hands it as a Base64 PNG with a unique name to the platform's gallery (the phone's gallery plugin, or a
// pictures folder on the desktop), the discard-only camera keeps nothing. PtdScreenCapture runs one on events.
#pragma once

#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/renderer.h"
#include "platform/routine.h"
#include "pretend/runtime/component_base.h"
#include "pretend/runtime/events.h"

namespace Orvane::Native {

class ICamera {
 public:
  virtual ~ICamera() = default;
  virtual platform::Routine CaptureScreen() = 0;
};

// The picture of the screen after everything has been drawn: the last frame of a drawing backend, or a
// blank frame of the screen's size where nothing is drawn.
platform::RgbImage ReadScreen();

class CAndroidCamera : public ICamera {
 public:
  explicit CAndroidCamera(std::string fileName) : m_fileName(std::move(fileName)) {}
  // Waits for the end of the frame, encodes the screen and saves it as prefix + unique id + ".png".
  platform::Routine CaptureScreen() override;

 private:
  std::string m_fileName;  // file-name prefix
};

class CIosCamera : public ICamera {
 public:
  platform::Routine CaptureScreen() override;
};

}  // namespace Orvane::Native

namespace Orvane::Pretend {

class PtdScreenCapture : public PtdComponentActive {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  bool OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) override;
  // Runs a capture on this component: through the platform gallery everywhere but on iOS, where the
  // picture is taken and discarded.
  void Capture();

  std::vector<ScreenCaptureEv> m_captureEvs;
  std::string m_fileName;
};

}  // namespace Orvane::Pretend
