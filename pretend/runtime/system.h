// The pretend-play system: game-wide build settings read by the supermarket system, ads and prompts.
#pragma once

#include <string>

#include "kernel/system.h"
#include "platform/component.h"

namespace Orvane::Pretend {

class PtdSystem : public platform::Component, public Core::ISystem {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void InitSystem() override {}
  void StartSystem(Core::OrvEngine* gameEngine) override { (void)gameEngine; }
  void UpdateSystem(float dt) override { (void)dt; }
  void OnChangeScene(int index) override { (void)index; }
  // The background clip of the store's ambience, which sound-effect stops leave playing; "" without one.
  virtual const std::string& GetCurrentBGM() const {
    static const std::string none;
    return none;
  }

  bool IsAmazon = false;        // the build targets the alternative app store
  bool m_PPTOSActive = false;   // the privacy-policy prompt is enabled
};

}  // namespace Orvane::Pretend
