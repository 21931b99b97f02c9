/*
 * Turns a held arrow into movement, frame by frame. UpdateArrow steps the press handler, whose
 * callbacks pass the frame time and direction to the controller's Move and report the release
 * through EndMove. The customer mover walks its node towards a right border taken from the area's
 * width, and back to its starting x.
 */
#include "supermarket/modes/grocery_arrow.h"

#include <algorithm>

#include "platform/node.h"
#include "supermarket/modes/grocery_mode.h"
#include "util/rect_ext.h"

namespace Quillberry::Supermarket {

using Orvane::RectNodeExtensions;

void QGRGroceryArrow::VisitFields(platform::FieldVisitor& v) {
  Component::VisitFields(v);
  platform::Visit(v, "m_isBackwards", m_isBackwards);
}

void QGRGroceryArrow::InitArrow(QGRGroceryModeBase* controller) {
  m_controller = controller;
  platform::Node* node = GetNode();
  if (!node) return;
  m_pressHandler = std::make_unique<Orvane::UI::CGestureHandler>(node);
  m_pressHandler->SetPressable();
  m_pressHandler->OnPressingListeners.Add([this](float dt) { OnPressing(dt); });
  m_pressHandler->OnEndPressListeners.Add([this](float held) {
    (void)held;
    OnEndPress();
  });
  // The tint goes on the parent's image; without one the arrow still scrolls, just untinted.
  m_parentImage = node->Parent() ? node->Parent()->GetComponent<platform::Image>() : nullptr;
}

void QGRGroceryArrow::UpdateArrow(float dt) {
  if (m_pressHandler) m_pressHandler->UpdateHandler(dt);
}

void QGRGroceryArrow::OnPressing(float dt) {
  if (QGRGroceryModeBase* controller = m_controller.get()) controller->Move(dt, m_isBackwards);
  if (platform::Image* image = m_parentImage.get()) image->SetColor({1.0f, 1.0f, 0.5f, image->Alpha()});
}

void QGRGroceryArrow::OnEndPress() {
  if (QGRGroceryModeBase* controller = m_controller.get()) controller->EndMove();
  if (platform::Image* image = m_parentImage.get()) image->SetColor({1.0f, 1.0f, 1.0f, image->Alpha()});
}

void QRGCustomerMover::InitCustomerMover(platform::Node* parentArea) {
  platform::Node* node = GetNode();
  m_rect = node ? node->Handle() : platform::NodeRef();
  m_initX = node ? RectNodeExtensions::X(*node) : 0.0f;
  ReLay(parentArea);
}

void QRGCustomerMover::ReLay(platform::Node* parentArea) {
  // An area 1280 wide gives a border of 1080. With no area the border is her start, so she cannot
  // walk forward.
  rightBorder = parentArea ? RectNodeExtensions::Width(*parentArea) - kBorderMargin : m_initX;
  platform::Node* node = m_rect.get();
  // Pulls her back when the border has moved in past her, but not beyond her start.
  if (node && RectNodeExtensions::X(*node) > rightBorder)
    RectNodeExtensions::SetX(*node, std::max(m_initX, rightBorder));
}

void QRGCustomerMover::Move(float dt, bool isBackward) {
  platform::Node* node = m_rect.get();
  if (!node) return;
  const float x = RectNodeExtensions::X(*node);
  if (isBackward) {
    const float next = x - m_speed * dt;
    if (next <= m_initX) {
      RectNodeExtensions::SetX(*node, m_initX);
      // Back at her start she gives up the movement, and the next backward step scrolls the wall
      // again.
      m_isMoving = false;
    } else {
      RectNodeExtensions::SetX(*node, next);
    }
  } else {
    RectNodeExtensions::SetX(*node, std::min(x + m_speed * dt, rightBorder));
  }
}

}  // namespace Quillberry::Supermarket
