// Painting by dragging: while an object with a drawer is handled, every drawing canvas its tip touches gets
// one mark a frame at the tip's world position.
#pragma once

#include <vector>

#include "platform/fields.h"
#include "platform/math.h"
#include "pretend/runtime/component_base.h"
#include "pretend/runtime/component_controller.h"
#include "platform/handle.h"

namespace Orvane::Pretend {

// A surface that takes marks (the drawing canvas component implements it).
class ICanvas : public virtual IComponent {
 public:
  // The rectangle that takes marks.
  virtual platform::Node* CanvasArea() const = 0;
  // Paints one mark centred on a world position (screen pixels).
  virtual void Draw(platform::Vec2 worldPos, platform::Color color) = 0;
};

class PtdDrawer : public PtdComponentBase {
 public:
  void VisitFields(platform::FieldVisitor& v) override;

  platform::NodeRef m_drawArea;  // the tip of the drawing object
  platform::Color m_color = platform::Color::White();
};

class PtdDrawingController : public IComponentController {
 public:
  // Takes the first drawer of the object being handled.
  void BeginInteraction(PtdObject* obj) override;
  // The drop ends painting at once.
  void ProcessInteraction(PtdObject* obj) override;
  // Keeps canvases.
  void RetainComponent(IComponent* comp) override;
  void OnProcessedComponent(IComponent* comp) override { (void)comp; }
  void UpdateController(float dt) override;
  void OnStartGame() override {}
  void OnExitGame() override {}

  std::vector<ICanvas*> Canvases() const;
  PtdDrawer* Drawer() const { return m_drawer.get(); }

 private:
  std::vector<platform::Ref<ICanvas>> m_canvases;
  platform::Ref<PtdDrawer> m_drawer;
};

}  // namespace Orvane::Pretend
