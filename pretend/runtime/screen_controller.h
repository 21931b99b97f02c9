// Screen-ratio scene controller: switches the clipping mask on and, on very wide screens, the scaler's
// match mode.
#pragma once

#include "kernel/scene_controller.h"
#include "platform/component.h"
#include "platform/components/groups.h"
#include "platform/fields.h"

namespace Orvane::Pretend {

class PtdScreenController : public platform::Component, public Core::ISceneController {
 public:
  // Width over height above which the wide-screen mode applies.
  static constexpr float kWideScreenRatio = 2.0f;

  void VisitFields(platform::FieldVisitor& v) override;
  void InitSceneController(Core::ISceneStarter* sceneStarter) override;
  void StartSceneController(Core::ISceneStarter* sceneStarter) override { (void)sceneStarter; }
  void UpdateSceneController(float dt) override { (void)dt; }

  platform::Ref<platform::ScreenScaler> m_mainScreenScaler;
  platform::ScreenMatchMode m_screenModeIphoneX = platform::ScreenMatchMode::Expand;
  platform::Ref<platform::RectMask> m_mainMask;
};

}  // namespace Orvane::Pretend
