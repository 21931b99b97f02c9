/*
 * Implements the pieces of the restocking scene: shelf slots, the segment that groups them, and
 * the tray items the child drags. A segment hides its slots, draws some at random and gives their
 * ids and sprites to the controller, which fills the tray. A released tray item asks the
 * controller, which asks the current segment, which matches by id and then by overlap. A hit shows
 * the slot and hides the tray item; a miss sends the item back to its starting position.
 */
#include "supermarket/modes/restock_parts.h"

#include <algorithm>

#include "platform/node.h"
#include "supermarket/modes/restock_mode.h"
#include "supermarket/system/constants.h"
#include "util/image_ext.h"
#include "util/math_ext.h"
#include "util/rect_ext.h"

namespace Quillberry::Supermarket {

using Orvane::RectNodeExtensions;

// --- QGRRestockItem ------------------------------------------------------------------------------------

void QGRRestockItem::VisitFields(platform::FieldVisitor& v) {
  platform::Component::VisitFields(v);
  platform::Visit(v, "m_id", m_id);
}

void QGRRestockItem::InitRestockItem() {
  platform::Node* node = GetNode();
  // Sprite reads m_image, so this has to run before the slot's picture is handed to the tray.
  m_image = node ? node->GetComponent<platform::Image>() : nullptr;
}

void QGRRestockItem::Show(bool flag) {
  platform::Node* node = GetNode();
  if (!node) return;
  node->SetActive(flag);
  if (!flag) return;
  // The twitch advances only through UpdateRestockItem, which drops it once it has ended.
  m_tweenTwitch = std::make_unique<Orvane::Tween::CTweenScale>(
      node, platform::Vec2{m_twitchScale, m_twitchScale}, m_twitchDuration,
      Orvane::Tween::LoopData(1, Orvane::Tween::Loop::Yoyo), 0.0f, Orvane::Tween::Easing::Linear,
      Orvane::Tween::TargetType::Node);
  m_tweenTwitch->Play();
}

void QGRRestockItem::UpdateRestockItem(float dt) {
  if (m_tweenTwitch && !m_tweenTwitch->UpdateTween(dt)) m_tweenTwitch.reset();
}

platform::Rect QGRRestockItem::Rect() const {
  const platform::Image* image = m_image.get();
  const platform::Node* node = image ? image->GetNode() : GetNode();
  if (!node) return {};
  const platform::Vec2 pos = node->WorldPosition();
  // The size is still in canvas units here, so IsItemInSegment scales the rect before it tests for
  // an overlap.
  const platform::Vec2 size = node->Size() * m_rectMultiplier;
  return {pos.x, pos.y, size.x, size.y};
}

platform::SpriteRef QGRRestockItem::Sprite() const {
  const platform::Image* image = m_image.get();
  return image ? image->GetSprite() : nullptr;
}

// --- QGRRestockSegment ---------------------------------------------------------------------------------

void QGRRestockSegment::VisitFields(platform::FieldVisitor& v) {
  platform::Component::VisitFields(v);
  // A segment without a slot in play is never full, so the scene could never be left.
  platform::Visit(v, "m_maxItem", m_maxItem, platform::AtLeast(1));
}

void QGRRestockSegment::Validate(std::vector<std::string>& problems) const {
  if (Slots().empty()) problems.push_back("the segment has no QGRRestockItem slot under it");
}

std::vector<QGRRestockItem*> QGRRestockSegment::Slots() const {
  const platform::Node* node = GetNode();
  return node ? node->GetComponentsInChildren<QGRRestockItem>(true) : std::vector<QGRRestockItem*>{};
}

void QGRRestockSegment::InitRestockSegment(Orvane::Audio::SfxManager* sfxManager, QGRRestockMode* controller) {
  m_sfxManager = sfxManager;
  m_controller = controller;
  m_items.clear();
  m_remainingItems.clear();
  for (QGRRestockItem* slot : Slots()) {
    slot->Show(false);
    m_items.emplace_back(slot);
  }
  const std::vector<int> drawn =
      Orvane::MathExtensions::GetUniqueRandomValue(0, static_cast<int>(m_items.size()), m_maxItem, {});
  // The draw order becomes the order of both m_remainingItems and the tray. If 6 slots with
  // m_maxItem 4 draw 4, 0, 5, 2, the grocery of slot 4 takes the next free tray item, and slot 4
  // is also the first that GetFirstItem returns.
  for (int idx : drawn) {
    QGRRestockItem* slot = m_items[static_cast<size_t>(idx)].get();
    if (!slot) continue;
    slot->InitRestockItem();
    m_remainingItems.emplace_back(slot);
    if (controller) controller->SetInventoryItem(slot->m_id, slot->Sprite());
  }
}

bool QGRRestockSegment::IsItemInSegment(QGRInventoryItem& inventoryItem, QGRRestockItem*& nextItem) {
  nextItem = nullptr;
  // Only slots still waiting can match, so an item whose id isn't among them is refused before its
  // position is looked at.
  auto it = std::find_if(m_remainingItems.begin(), m_remainingItems.end(), [&](const auto& ref) {
    const QGRRestockItem* slot = ref.get();
    return slot && slot->m_id == inventoryItem.Id();
  });
  if (it == m_remainingItems.end()) return false;
  QGRRestockItem* slot = it->get();
  const platform::Node* own = GetNode();
  const platform::Vec2 scale = own ? own->WorldScale() : platform::Vec2{1.0f, 1.0f};
  using Orvane::RectExt;
  if (!RectExt::Intersects(RectExt::ScaledToScreen(slot->Rect(), scale), RectExt::ScaledToScreen(inventoryItem.Rect(), scale)))
    return false;

  PlaySfx(Constants::SfxRestock);
  slot->Show(true);
  // The slot leaves the list before GetFirstItem runs, otherwise the slot just filled could come
  // back as the next one. With A and B waiting, dropping B sets nextItem to A; dropping A
  // afterwards empties the list and calls OnSegmentDone.
  m_remainingItems.erase(it);
  if (QGRRestockItem* first = GetFirstItem())
    nextItem = first;
  else if (QGRRestockMode* controller = m_controller.get())
    controller->OnSegmentDone();
  return true;
}

void QGRRestockSegment::ActivateSegment() {
  QGRRestockMode* controller = m_controller.get();
  if (!controller) return;
  // This goes through m_items, so it includes slots that weren't drawn; the controller ignores an
  // id that no tray item carries.
  for (const auto& ref : m_items)
    if (const QGRRestockItem* slot = ref.get()) controller->ActivateInventoryItem(slot->m_id);
}

QGRRestockItem* QGRRestockSegment::GetFirstItem() const {
  for (const auto& ref : m_remainingItems)
    if (QGRRestockItem* slot = ref.get()) return slot;
  return nullptr;
}

void QGRRestockSegment::UpdateRestockSegment(float dt) {
  // A filled slot has already left m_remainingItems when its twitch plays, so the loop has to use
  // m_items.
  for (const auto& ref : m_items)
    if (QGRRestockItem* slot = ref.get()) slot->UpdateRestockItem(dt);
}

std::vector<QGRRestockItem*> QGRRestockSegment::RemainingItems() const {
  std::vector<QGRRestockItem*> out;
  for (const auto& ref : m_remainingItems)
    if (QGRRestockItem* slot = ref.get()) out.push_back(slot);
  return out;
}

void QGRRestockSegment::PlaySfx(const std::string& name) {
  if (Orvane::Audio::SfxManager* sfx = m_sfxManager.get()) sfx->PlaySound(name);
}

// --- QGRInventoryItem ----------------------------------------------------------------------------------

void QGRInventoryItem::VisitFields(platform::FieldVisitor& v) {
  platform::Component::VisitFields(v);
  platform::Visit(v, "m_content", m_content);
}

void QGRInventoryItem::InitInventoryItem(QGRRestockMode* controller) {
  // The item stays hidden unless SetData fills it later, so unused tray items don't show.
  Show(false);
  m_controller = controller;
}

void QGRInventoryItem::Show(bool flag) {
  if (platform::Node* node = GetNode()) node->SetActive(flag);
}

void QGRInventoryItem::SetData(const std::string& id, platform::SpriteRef sprite) {
  Show(true);
  Activate(false);
  platform::Node* node = GetNode();
  if (!node) return;
  SetNode(node);
  // A missed drop returns to this position, so the item must be in its tray place when its data
  // arrives.
  m_posInit = node->AnchoredPosition();
  m_id = id;
  if (platform::Image* content = m_content.get()) {
    content->SetSprite(std::move(sprite));
    Orvane::ImageExtensions::SetMaxSize(*content, m_maxSize);
  }
  m_drag.Listen(
      *this, *node, [this](const Orvane::UI::SwipeEventData& e) { OnStartSwipe(e); },
      [this](const Orvane::UI::SwipeEventData& e) { OnSwiping(e); },
      [this](const Orvane::UI::SwipeEventData& e) { OnEndSwipe(e); });
  m_drag.ListenTap(*this, {});
}

void QGRInventoryItem::Activate(bool flag) {
  m_isDraggable = flag;
  if (platform::Image* content = m_content.get()) {
    // The alpha is read back so that switching between the white and black tint leaves the
    // picture's transparency unchanged.
    const float alpha = content->Alpha();
    content->SetColor(flag ? platform::Color(1, 1, 1, alpha) : platform::Color(0, 0, 0, alpha));
  }
}

void QGRInventoryItem::UpdateInventoryItem(float dt) {
  m_drag.Step(dt);
}

platform::Rect QGRInventoryItem::Rect() const {
  const platform::Node* node = m_node.get();
  return node ? RectNodeExtensions::RectWorldPos(*node) : platform::Rect{};
}

void QGRInventoryItem::OnStartSwipe(const Orvane::UI::SwipeEventData& e) {
  (void)e;
  if (!m_isDraggable) return;
  platform::Node* node = m_node.get();
  if (!node) return;
  node->SetAsLastSibling();
  // An item caught on its way back stays under the finger.
  m_drag.Stop();
  if (QGRRestockMode* controller = m_controller.get()) controller->OnDragStartInventory(*this);
}

void QGRInventoryItem::OnSwiping(const Orvane::UI::SwipeEventData& e) {
  if (!m_isDraggable) return;
  if (platform::Node* node = m_node.get()) DragGlide::Follow(*node, e);
}

void QGRInventoryItem::OnEndSwipe(const Orvane::UI::SwipeEventData& e) {
  (void)e;
  if (!m_isDraggable) return;
  platform::Node* node = m_node.get();
  QGRRestockMode* controller = m_controller.get();
  if (!node || !controller) return;
  // When this fills the last slot of a segment, the call also lights the next segment's items or
  // requests the next scene, before this item is hidden below.
  const bool placed = controller->IsInSegment(*this);
  // A placed item can't be dragged again; a missed one stays draggable during its glide back, so
  // the child can catch it on the way.
  m_isDraggable = !placed;
  if (placed)
    Show(false);
  else
    m_drag.GlideTo(*node, m_posInit, m_returnDuration);
}

}  // namespace Quillberry::Supermarket
