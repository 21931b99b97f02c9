/*
 * Fills a rack with draggable groceries, updates them, stops their dragging, and glides an
 * accepted one into the basket. InitRack builds the list that UpdateRack, SetDone and Items walk,
 * so those three do nothing useful before it has run. Each walk skips a reference that no longer
 * resolves.
 */
#include "supermarket/modes/grocery_rack.h"

#include "platform/node.h"
#include "platform/runtime.h"
#include "supermarket/modes/grocery_mode.h"
#include "supermarket/system/util.h"

namespace Quillberry::Supermarket {

void QGRGroceryItem::OnCarted() {
  platform::Node* node = m_node.get();
  platform::Node* cart = m_cart.get();
  if (!node || !cart) return;
  const platform::Vec2 size = cart->Size();
  // The random spot is drawn from a box scaled to the cart: a cart of 300 by 200 passes 100 by
  // 100.
  const platform::Vec2 spot = Util::GetRandomPos({size.x / 3.0f, size.y * 0.5f});
  m_drag.GlideTo(*node, spot, kCartedGlide);
}

void QGRGroceryRack::VisitFields(platform::FieldVisitor& v) {
  Component::VisitFields(v);
  platform::Visit(v, "m_template", m_template, platform::Required);
  platform::Visit(v, "m_id", m_id);
}

void QGRGroceryRack::Validate(std::vector<std::string>& problems) const {
  if (m_id.empty()) problems.push_back("m_id is empty");
}

void QGRGroceryRack::InitRack(QGRGroceryModeBase* controller, platform::Node* cart, int maxItem) {
  m_items.clear();
  QGRGroceryItem* first = m_template.get();
  platform::Node* rack = GetNode();
  platform::Runtime* rt = platform::Runtime::Current();
  if (!first || !first->GetNode() || !rack) return;
  // Round 0 takes the template itself, so a maxItem of 5 makes four copies. With 0 the list stays
  // empty and not even the template is set up.
  for (int i = 0; i < maxItem; ++i) {
    QGRGroceryItem* item = first;
    if (i > 0) {
      platform::Node* copy = rt ? rt->Instantiate(*first->GetNode(), rack) : nullptr;
      item = copy ? copy->GetComponent<QGRGroceryItem>() : nullptr;
      // A copy that cannot be made ends the loop, and the rack keeps the groceries prepared so
      // far.
      if (!item) break;
      copy->SetAnchoredPosition(first->GetNode()->AnchoredPosition());
    }
    item->InitItem(controller, rack, cart, m_id);
    m_items.emplace_back(item);
  }
}

void QGRGroceryRack::UpdateRack(float dt) {
  for (const auto& ref : m_items)
    if (QGRGroceryItem* item = ref.get()) item->UpdateItem(dt);
}

void QGRGroceryRack::SetDone() {
  for (const auto& ref : m_items)
    if (QGRGroceryItem* item = ref.get()) item->SetDraggable(false);
}

std::vector<QGRGroceryItem*> QGRGroceryRack::Items() const {
  std::vector<QGRGroceryItem*> out;
  for (const auto& ref : m_items)
    if (QGRGroceryItem* item = ref.get()) out.push_back(item);
  return out;
}

}  // namespace Quillberry::Supermarket
