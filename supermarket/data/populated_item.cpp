/*
 * Sets up a grocery picture that can be dragged and drives the glides that follow.
 * InitPopulatedItem prepares the picture, position and gesture wiring, and UpdatePopulateItem
 * steps the glide and hands each finished one to the subclass through CheckStateDone.
 */
#include "supermarket/data/populated_item.h"

#include "platform/node.h"

namespace Quillberry::Supermarket {

void QGRPopulatedItem::VisitFields(platform::FieldVisitor& v) {
  platform::Component::VisitFields(v);
  platform::Visit(v, "m_content", m_content, platform::Required);
}

void QGRPopulatedItem::InitPopulatedItem(IPopulateable* controller, const std::string& id, platform::SpriteRef sprite,
                                         platform::Vec2 pos) {
  (void)controller;
  m_id = id;
  platform::Node* node = GetNode();
  if (!node) return;
  m_node = node->Handle();
  if (platform::Image* content = m_content.get()) {
    platform::Node* contentNode = content->GetNode();
    m_contentRect = contentNode ? contentNode->Handle() : platform::NodeRef();
    content->SetSprite(std::move(sprite));
    content->SetNativeSize();
    if (contentNode) {
      // Halves the natural size just restored, so a repeated call does not shrink the picture
      // further: 300 by 200 becomes 150 by 100, and m_nativeSize keeps the halved figure.
      contentNode->SetSize(contentNode->Size() * 0.5f);
      m_nativeSize = contentNode->Size();
    }
  }
  m_posInit = pos;
  node->SetAnchoredPosition(pos);
  m_drag.Listen(
      *this, *node, [this](const Orvane::UI::SwipeEventData& e) { OnStartSwipe(e); },
      [this](const Orvane::UI::SwipeEventData& e) { OnSwiping(e); },
      [this](const Orvane::UI::SwipeEventData& e) { OnEndSwipe(e); });
  m_drag.ListenTap(*this, {});
  m_isDraggable = true;
}

void QGRPopulatedItem::UpdatePopulateItem(float dt) {
  // Step reports the end of a glide once, after the node has landed, so CheckStateDone can start
  // the next glide from the spot reached.
  if (m_drag.Step(dt)) CheckStateDone();
}

platform::Rect QGRPopulatedItem::Rect() const {
  const platform::Node* node = m_node.get();
  if (!node) return {};
  const platform::Vec2 pos = node->WorldPosition();
  const platform::Vec2 size = node->Size() * 8.0f;
  return {pos.x, pos.y, size.x, size.y};
}

}  // namespace Quillberry::Supermarket
