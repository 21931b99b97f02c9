/*
 * Implements the drag of a rotten item and the bookkeeping of the segment that owns it. On release
 * the item asks its segment whether it touches the bin; a hit moves it under the bin, takes it off
 * the remaining list and either points the hand at another item or tells the mode that the segment
 * is clear. The item then runs its own glide and shrink, while a miss sends it back to the
 * position stored at set-up. InitRottenSegment has to run before any drag or hint, as it supplies
 * the bin, the hand and the drawn items.
 */
#include "supermarket/modes/rotten_parts.h"

#include <algorithm>

#include "platform/node.h"
#include "supermarket/modes/rotten_mode.h"
#include "supermarket/system/constants.h"
#include "util/math_ext.h"
#include "util/rect_ext.h"

namespace Quillberry::Supermarket {

using Orvane::RectNodeExtensions;

// --- QGRRottenItem -------------------------------------------------------------------------------------

void QGRRottenItem::InitRottenItem(QGRRottenSegment* controller) {
  m_controller = controller;
  platform::Node* node = GetNode();
  if (!node) return;
  SetNode(node);
  // Read once, while the item rests on its shelf; a later drag never changes it, so every miss
  // returns to the same place.
  m_posInit = node->AnchoredPosition();
  m_drag.Listen(
      *this, *node, [this](const Orvane::UI::SwipeEventData& e) { OnStartSwipe(e); },
      [this](const Orvane::UI::SwipeEventData& e) { OnSwiping(e); },
      [this](const Orvane::UI::SwipeEventData& e) { OnEndSwipe(e); });
  m_drag.ListenTap(*this, {});
  SetPulse(true);
  m_isDraggable = true;
}

void QGRRottenItem::SetPulse(bool flag) {
  // Dropping the old tween first means a repeated call restarts the pulse and never runs two at
  // once.
  m_tweenPulse.reset();
  platform::Node* node = m_node.get();
  if (!flag || !node) return;
  m_tweenPulse = std::make_unique<Orvane::Tween::CTweenScale>(
      node, platform::Vec2{m_pulseScale, m_pulseScale}, m_pulseDuration,
      Orvane::Tween::LoopData(-1, Orvane::Tween::Loop::Yoyo), 0.0f, Orvane::Tween::Easing::Linear,
      Orvane::Tween::TargetType::Node);
  m_tweenPulse->Play();
}

void QGRRottenItem::UpdateRottenItem(float dt) {
  m_drag.Step(dt);
  // A finished tween is released, which is also what turns IsPulsing and IsShrinking back to
  // false.
  if (m_tweenPulse && !m_tweenPulse->UpdateTween(dt)) m_tweenPulse.reset();
  if (m_tweenScale && !m_tweenScale->UpdateTween(dt)) m_tweenScale.reset();
}

void QGRRottenItem::OnStartSwipe(const Orvane::UI::SwipeEventData& e) {
  (void)e;
  if (!m_isDraggable) return;
  platform::Node* node = m_node.get();
  if (!node) return;
  node->SetAsLastSibling();
  // An item caught on its way back stays under the finger.
  m_drag.Stop();
  if (QGRRottenSegment* segment = m_controller.get()) segment->OnItemStartDrag(*this);
  // The pulse is not started again after a miss, so an item that has been picked up once stays
  // still on the shelf.
  SetPulse(false);
}

void QGRRottenItem::OnSwiping(const Orvane::UI::SwipeEventData& e) {
  if (!m_isDraggable) return;
  if (platform::Node* node = m_node.get()) DragGlide::Follow(*node, e);
}

void QGRRottenItem::OnEndSwipe(const Orvane::UI::SwipeEventData& e) {
  (void)e;
  if (!m_isDraggable) return;
  platform::Node* node = m_node.get();
  QGRRottenSegment* segment = m_controller.get();
  if (!node || !segment) return;
  // More than a question: on a hit the call has already changed the item's parent and may have
  // ended the segment, so it must run once per release and before the glides below.
  const bool trashed = segment->IsItemTrashed(*this);
  m_isDraggable = !trashed;
  if (!trashed) {
    m_drag.GlideTo(*node, m_posInit, m_returnDuration);
    return;
  }
  // The item is now a child of the bin, so the target is in the bin's space. The shrink takes 0.2
  // s and the glide 0.3 s, so the item has vanished before it comes to rest.
  m_drag.GlideTo(*node, m_trashPos, m_trashDuration);
  m_tweenScale = std::make_unique<Orvane::Tween::CTweenScale>(
      node, platform::Vec2{0.0f, 0.0f}, m_shrinkDuration, 0.0f, Orvane::Tween::Easing::Linear,
      Orvane::Tween::TargetType::Node);
  m_tweenScale->Play();
}

// --- QGRRottenSegment ----------------------------------------------------------------------------------

void QGRRottenSegment::VisitFields(platform::FieldVisitor& v) {
  platform::Component::VisitFields(v);
  // A segment without a rotten item in play is never clear, so the scene could never be left.
  platform::Visit(v, "m_maxItem", m_maxItem, platform::AtLeast(1));
  platform::Visit(v, "m_rottenItems", m_rottenItems, platform::Required);
}

void QGRRottenSegment::InitRottenSegment(Orvane::Audio::SfxManager* sfxManager, QGRRottenMode* controller,
                                         platform::Node* trashArea, QGRHandPointer* pointer) {
  m_controller = controller;
  m_pointer = pointer;
  m_sfxManager = sfxManager;
  m_remainingRottens.clear();
  for (const auto& ref : m_rottenItems)
    if (QGRRottenItem* item = ref.get())
      if (platform::Node* node = item->GetNode()) node->SetActive(false);
  // The results index m_rottenItems directly, so the range must stay within 0 to size - 1. They
  // must also be unique, or one item would be initialised and listed twice.
  const std::vector<int> drawn =
      Orvane::MathExtensions::GetUniqueRandomValue(0, static_cast<int>(m_rottenItems.size()), m_maxItem, {});
  for (int idx : drawn) {
    QGRRottenItem* item = m_rottenItems[static_cast<size_t>(idx)].get();
    if (!item) continue;
    // Only drawn items are initialised; the others stay hidden, not draggable and without a pulse.
    item->InitRottenItem(this);
    if (platform::Node* node = item->GetNode()) node->SetActive(true);
    m_remainingRottens.emplace_back(item);
  }
  m_trashArea = trashArea ? trashArea->Handle() : platform::NodeRef();
}

bool QGRRottenSegment::IsItemTrashed(QGRRottenItem& item) {
  platform::Node* bin = m_trashArea.get();
  platform::Node* node = item.Node();
  if (!bin || !node) return false;
  // Both rectangles are converted with the bin's scale, so that they are compared in the same
  // units.
  const platform::Vec2 scale = bin->WorldScale();
  using Orvane::RectExt;
  if (!RectExt::Intersects(RectExt::ScaledToScreen(RectNodeExtensions::RectWorldPos(*bin), scale),
                           RectExt::ScaledToScreen(RectNodeExtensions::RectWorldPos(*node), scale)))
    return false;
  node->SetParent(bin, true);
  // Dead references go out together with the trashed item, since one left behind would keep the
  // list from becoming empty and the segment from ever being clear. This comes before the check
  // below, so the hand cannot pick the item just trashed.
  m_remainingRottens.erase(std::remove_if(m_remainingRottens.begin(), m_remainingRottens.end(),
                                          [&](const auto& ref) { return ref.get() == &item || !ref; }),
                           m_remainingRottens.end());
  if (!m_remainingRottens.empty())
    MovePointer();
  else if (QGRRottenMode* controller = m_controller.get())
    controller->OnSegmentDone();
  if (Orvane::Audio::SfxManager* sfx = m_sfxManager.get()) sfx->PlaySound(Constants::SfxItemDrop);
  return true;
}

void QGRRottenSegment::OnItemStartDrag(QGRRottenItem& item) {
  (void)item;
  // The hand stays hidden until MovePointer is called again, after a hit or when the wall has
  // arrived.
  if (QGRHandPointer* pointer = m_pointer.get()) pointer->Show(false);
}

void QGRRottenSegment::MovePointer() {
  QGRHandPointer* pointer = m_pointer.get();
  const platform::Node* bin = m_trashArea.get();
  if (!pointer || !bin) return;
  // The list is in drawn order, so the hand starts from the first item drawn that is still left,
  // not from the leftmost one. With no item left the hand is not touched.
  for (const auto& ref : m_remainingRottens) {
    const QGRRottenItem* item = ref.get();
    const platform::Node* node = item ? item->Node() : nullptr;
    if (!node) continue;
    pointer->Show(true).Move(node->WorldPosition(), bin->WorldPosition(), m_durationMovePointer);
    return;
  }
}

void QGRRottenSegment::UpdateRottenSegment(float dt) {
  // Goes over all candidates, not the remaining ones, because a trashed item leaves that list on
  // release but still needs updates for its glide into the bin.
  for (const auto& ref : m_rottenItems)
    if (QGRRottenItem* item = ref.get()) item->UpdateRottenItem(dt);
}

std::vector<QGRRottenItem*> QGRRottenSegment::RemainingRottens() const {
  std::vector<QGRRottenItem*> out;
  for (const auto& ref : m_remainingRottens)
    if (QGRRottenItem* item = ref.get()) out.push_back(item);
  return out;
}

}  // namespace Quillberry::Supermarket
