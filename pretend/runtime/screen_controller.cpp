/*
 * Enables the clipping mask at scene start, then compares the screen's proportions with a limit to
 * decide whether the scaler changes its match mode.
 */
#include "pretend/runtime/screen_controller.h"

#include "platform/runtime.h"

namespace Orvane::Pretend {

void PtdScreenController::VisitFields(platform::FieldVisitor& v) {
  platform::Component::VisitFields(v);
  platform::Visit(v, "m_mainScreenScaler", m_mainScreenScaler);
  platform::Visit(v, "m_screenModeIphoneX", m_screenModeIphoneX);
  platform::Visit(v, "m_mainMask", m_mainMask);
}

void PtdScreenController::InitSceneController(Core::ISceneStarter* sceneStarter) {
  (void)sceneStarter;
  if (platform::RectMask* mask = m_mainMask.get()) mask->SetEnabled(true);
  platform::ScreenScaler* scaler = m_mainScreenScaler.get();
  platform::Runtime* rt = platform::Runtime::Current();
  if (!scaler || !rt) return;
  const platform::Screen& screen = rt->GetScreen();
  // Guards the division below.
  if (screen.height <= 0) return;
  const float ratio = static_cast<float>(screen.width) / static_cast<float>(screen.height);
  // 2436 by 1125 gives about 2.17 and switches; exactly 2.0 leaves the scaler's mode alone.
  if (ratio > kWideScreenRatio) scaler->SetMatchMode(m_screenModeIphoneX);
}

}  // namespace Orvane::Pretend
