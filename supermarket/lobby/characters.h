// Puts the selected aisle's customer and cashier into a checkout scene.
#pragma once

#include <vector>

#include "kernel/scene_controller.h"
#include "platform/assets.h"
#include "platform/component.h"
#include "platform/fields.h"
#include "platform/handle.h"

namespace Quillberry::Supermarket {

class QGRCharsSelector : public platform::Component, public Orvane::Core::ISceneController {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void InitSceneController(Orvane::Core::ISceneStarter* sceneStarter) override;
  void StartSceneController(Orvane::Core::ISceneStarter* sceneStarter) override { (void)sceneStarter; }
  void UpdateSceneController(float dt) override { (void)dt; }

  // A copy of the character under `place`, anchored to its bottom-right corner at (x, y); a scale of 0 or
  // less keeps the template's scale.
  platform::Node* AddChar(const platform::TemplateRef& character, platform::Node* place, float x, float y, float scale);

  std::vector<platform::TemplateRef> m_customers;  // by the aisle's customer index
  std::vector<platform::TemplateRef> m_cashiers;   // by the aisle's cashier index
  platform::NodeRef m_customerPlace;
  platform::NodeRef m_cashierPlace;
  float m_customerScale = 0.8f;
  float m_cashierScale = 0.8f;
  float m_customerX = -950.0f;  // canvas units from the place's bottom-right corner
  float m_customerY = -15.0f;
  float m_cashierX = -317.0f;
  float m_cashierY = 308.0f;
};

}  // namespace Quillberry::Supermarket
