// Scrollable picture strips: every picture of a folder shown on a copy of a reference item, the strip
// scrolled by swipes, and a tap that picks the item nearest the finger and sends an event named after
// its picture.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/assets.h"
#include "platform/components/image.h"
#include "platform/fields.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "pretend/behaviours/tap.h"
#include "pretend/runtime/component.h"
#include "pretend/runtime/component_base.h"
#include "ui/gesture_handler.h"
#include "ui/scrollable.h"

namespace Orvane::Pretend {

// What both strips share: the fields, the scrolling, the tap and the picture list.
class PtdSelectionStrip : public PtdComponentActive, public IUpdateableComponent {
 public:
  PtdSelectionStrip();
  ~PtdSelectionStrip() override;
  void VisitFields(platform::FieldVisitor& v) override;
  void Validate(std::vector<std::string>& problems) const override;
  void InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) override;
  void UpdateComponent(float dt) override;

  // Picks the item nearest to the screen point, within 200 units of the strip's local space.
  void OnTap(platform::Vec2 screenPos);
  void OnBeginScroll();
  void OnScroll(const UI::SwipeEventData& e);
  void OnEndScroll();

  UI::CScrollable* Scrollable() const { return m_scrollable.get(); }
  platform::Node* SelectionArea() const { return m_selectionArea.get(); }
  // Picture name and item node, in load order.
  const std::vector<std::pair<std::string, platform::Ref<platform::Node>>>& Items() const { return m_items; }
  platform::Node* Item(const std::string& name) const;

  static constexpr float kPickDistance = 200.0f;  // canvas units, strictly below

  UI::SwipeAxis m_axis = UI::SwipeAxis::Horizontal;
  platform::Vec2 m_limit;  // lowest (x) and highest (y) position on the axis
  std::string m_spriteFolder;
  float m_maxSize = 0.0f;  // > 0: each picture is limited to this larger side
  bool m_hasSelectedEv = false;
  std::string m_senderId;  // sender id of the selection event; the event id is the picture's name

 protected:
  // Puts the pictures on item nodes, item 0 being the reference, and records each under its name.
  virtual void MakeItems(const std::vector<platform::SpriteRef>& sprites) = 0;
  void AddItem(const std::string& name, platform::Node* node);
  static void ShowPicture(platform::Image& image, const platform::SpriteRef& sprite, float maxSize);

  platform::Ref<platform::Node> m_selectionArea;
  std::vector<std::pair<std::string, platform::Ref<platform::Node>>> m_items;

 private:
  std::unique_ptr<UI::CScrollable> m_scrollable;
  GestureSubscription m_subscription;
};

// Item 0 is the reference image, the others are copies of its node under the strip.
class PtdSelection : public PtdSelectionStrip {
 public:
  void VisitFields(platform::FieldVisitor& v) override;

  platform::Ref<platform::Image> m_reference;

 protected:
  void MakeItems(const std::vector<platform::SpriteRef>& sprites) override;
};

// Item 0 is the reference container, the others are copies of it; a container's first child shows the
// picture and the container takes the picture's name.
class PtdSelectionWithContainer : public PtdSelectionStrip {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void Validate(std::vector<std::string>& problems) const override;
  const std::vector<platform::Ref<platform::Node>>& Containers() const { return m_containers; }

  platform::NodeRef m_reference;

 protected:
  void MakeItems(const std::vector<platform::SpriteRef>& sprites) override;

 private:
  std::vector<platform::Ref<platform::Node>> m_containers;
};

}  // namespace Orvane::Pretend
