/*
 * Lets a grocery be dragged off its rack and settles where it ends up. InitItem stores the handles
 * and the rack position and wires the drags; the three swipe handlers then move the node to the
 * mode's drag layer, follow the finger and ask the mode for a verdict on release. An accepted
 * grocery is shrunk, put under the cart and locked, while a refused one glides home, which needs
 * UpdateItem to be called with each frame's time.
 */
#include "supermarket/data/grocery_item.h"

#include "platform/node.h"
#include "util/image_ext.h"
#include "util/rect_ext.h"

namespace Quillberry::Supermarket {

using Orvane::RectNodeExtensions;

platform::Rect QGRGroceryItemBase::Rect() const {
  // A node that is gone gives an empty rect. A node of 50 by 40 gives a rect of 400 by 320.
  const platform::Node* node = m_node.get();
  if (!node) return {};
  const platform::Vec2 pos = node->WorldPosition();
  const platform::Vec2 size = node->Size() * 8.0f;
  return {pos.x, pos.y, size.x, size.y};
}

platform::SpriteRef QGRGroceryItemBase::Sprite() const {
  const platform::Image* image = m_image.get();
  return image ? image->GetSprite() : nullptr;
}

void QGRGroceryItemBase::InitItem(IGroceryMode* controller, platform::Node* parent, platform::Node* cart,
                                  std::string id) {
  m_controller = controller;
  m_parent = parent ? parent->Handle() : platform::NodeRef();
  m_cart = cart ? cart->Handle() : platform::NodeRef();
  m_id = std::move(id);
  platform::Node* node = GetNode();
  if (!node) return;
  m_image = node->GetComponent<platform::Image>();
  m_node = node->Handle();
  // Read in the coordinates of the node's current parent, so the item should already stand on its
  // rack here; OnEndSwipe puts it back under the rack before gliding to this spot.
  m_posInit = node->AnchoredPosition();
  m_drag.Listen(
      *this, *node, [this](const Orvane::UI::SwipeEventData& e) { OnStartSwipe(e); },
      [this](const Orvane::UI::SwipeEventData& e) { OnSwiping(e); },
      [this](const Orvane::UI::SwipeEventData& e) { OnEndSwipe(e); });
  m_drag.ListenTap(*this, [this] {
    if (IGroceryMode* mode = m_controller.get(); mode && m_isDraggable) mode->OnGroceryTapped(*this);
  });
  // Emptied first so that a second InitItem does not list the images twice.
  m_childrenImages.clear();
  for (platform::Image* image : node->GetComponentsInChildren<platform::Image>(true)) m_childrenImages.emplace_back(image);
  m_isDraggable = true;
}

void QGRGroceryItemBase::UpdateItem(float dt) {
  m_drag.Step(dt);
}

void QGRGroceryItemBase::OnStartSwipe(const Orvane::UI::SwipeEventData& e) {
  (void)e;
  if (!m_isDraggable) return;
  platform::Node* node = m_node.get();
  IGroceryMode* controller = m_controller.get();
  if (!node || !controller) return;
  if (platform::Node* layer = controller->DragLayer()) node->SetParent(layer, true);
}

void QGRGroceryItemBase::OnSwiping(const Orvane::UI::SwipeEventData& e) {
  if (!m_isDraggable) return;
  if (platform::Node* node = m_node.get()) DragGlide::Follow(*node, e);
}

void QGRGroceryItemBase::OnEndSwipe(const Orvane::UI::SwipeEventData& e) {
  (void)e;
  if (!m_isDraggable) return;
  platform::Node* node = m_node.get();
  IGroceryMode* controller = m_controller.get();
  if (!node || !controller) return;
  // Asked once per release, because accepting also counts the grocery. Clearing the flag below
  // makes the swipe handlers and the tap return early, so a carted grocery is not counted again.
  const bool accepted = controller->IsInCart(*this);
  m_isDraggable = !accepted;
  if (accepted) {
    RectNodeExtensions::SetMaxSize(*node, kCartMaxSize);
    if (platform::Node* cart = m_cart.get()) node->SetParent(cart, true);
    for (const auto& ref : m_childrenImages) {
      platform::Image* image = ref.get();
      if (!image) continue;
      image->SetRaycastTarget(false);
      Orvane::ImageExtensions::SetMaxSize(*image, kCartMaxSize);
    }
    node->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    OnCarted();
  } else {
    if (platform::Node* rack = m_parent.get()) node->SetParent(rack, true);
    m_drag.GlideTo(*node, m_posInit, kReturnDuration);
  }
}

}  // namespace Quillberry::Supermarket
