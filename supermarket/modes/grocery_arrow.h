// The arrow buttons that scroll the shelf wall while held, and the customer who walks on with her cart once
// the wall has reached its forward end.
#pragma once

#include <memory>

#include "platform/component.h"
#include "platform/components/image.h"
#include "platform/fields.h"
#include "platform/handle.h"
#include "ui/gesture_handler.h"

namespace platform {
class Node;
}

namespace Quillberry::Supermarket {

class QGRGroceryModeBase;

class QGRGroceryArrow : public platform::Component {
 public:
  void VisitFields(platform::FieldVisitor& v) override;

  void InitArrow(QGRGroceryModeBase* controller);
  void UpdateArrow(float dt);
  void OnPressing(float dt);
  void OnEndPress();

  bool m_isBackwards = false;  // the arrow that scrolls back

 private:
  platform::Ref<QGRGroceryModeBase> m_controller;
  std::unique_ptr<Orvane::UI::CGestureHandler> m_pressHandler;
  platform::Ref<platform::Image> m_parentImage;  // tinted while pressed
};

class QRGCustomerMover : public platform::Component {
 public:
  static constexpr float m_speed = 300.0f;        // canvas units per second
  static constexpr float kBorderMargin = 200.0f;  // canvas units kept free at the right edge

  void InitCustomerMover(platform::Node* parentArea);
  // A resized screen moves the right edge she walks up to; her start stays where it was.
  void ReLay(platform::Node* parentArea);
  void Move(float dt, bool isBackward);
  bool SetMoving(bool moving) { return m_isMoving = moving; }
  bool IsMoving() const { return m_isMoving; }
  float InitX() const { return m_initX; }
  float RightBorder() const { return rightBorder; }

 private:
  platform::NodeRef m_rect;
  float m_initX = 0.0f;
  float rightBorder = 0.0f;
  bool m_isMoving = false;
};

}  // namespace Quillberry::Supermarket
