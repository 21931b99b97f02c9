/*
 * Runs the restocking scene: it hands the groceries drawn by the segments to the tray, tracks the
 * current segment and moves the wall when one is full. InitComponent collects the tray, lets the
 * segments fill it through SetInventoryItem, then lights the items of the first segment. A
 * released item comes in through IsInSegment, which passes it to the current segment; that segment
 * calls OnSegmentDone once its last slot is filled. UpdateComponent steps the segments, tray
 * items, pointer and wall glide.
 */
#include "supermarket/modes/restock_mode.h"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/node.h"
#include "platform/runtime.h"
#include "pretend/behaviours/audio_lookup.h"
#include "pretend/runtime/object.h"
#include "supermarket/system/constants.h"
#include "tween/chainer.h"
#include "util/rect_ext.h"

namespace Quillberry::Supermarket {

using Orvane::RectNodeExtensions;

void QGRRestockMode::VisitFields(platform::FieldVisitor& v) {
  PtdComponentBase::VisitFields(v);
  platform::Visit(v, "m_bgGroup", m_bgGroup, platform::Required);
  platform::Visit(v, "m_pointer", m_pointer);
  platform::Visit(v, "m_segments", m_segments, platform::Required);
  platform::Visit(v, "m_toSceneOnDone", m_toSceneOnDone);
  platform::Visit(v, "m_segmentMovementRatio", m_segmentMovementRatio);
}

void QGRRestockMode::Validate(std::vector<std::string>& problems) const {
  if (m_toSceneOnDone.empty()) problems.push_back("m_toSceneOnDone is empty");
  // The tray lights the first item with a slot's id, so a repeated id leaves a segment that can never be full.
  std::map<std::string, int> ids;
  size_t drawn = 0;
  for (size_t i = 0; i < m_segments.size(); ++i) {
    const QGRRestockSegment* segment = m_segments[i].get();
    if (!segment) continue;
    const std::vector<QGRRestockItem*> slots = segment->Slots();
    for (const QGRRestockItem* slot : slots)
      if (++ids[slot->m_id] == 2) problems.push_back("slot id \"" + slot->m_id + "\" is used by more than one slot");
    // With 6 slots and then 3 slots, both at m_maxItem 4, the segments draw 4 + 3 = 7, so a tray
    // of 6 is reported. A negative m_maxItem counts as 0 rather than wrapping to a huge size_t.
    drawn += std::min(slots.size(), static_cast<size_t>(std::max(segment->m_maxItem, 0)));
  }
  const platform::Node* own = GetNode();
  const size_t tray = own ? own->GetComponentsInChildren<QGRInventoryItem>(true).size() : 0;
  if (tray < drawn)
    problems.push_back("the tray holds " + std::to_string(tray) + " QGRInventoryItem but the segments draw " +
                       std::to_string(drawn) + " slots");
}

void QGRRestockMode::InitComponent(Orvane::Core::ISceneStarter* sceneStarter,
                                   Orvane::Pretend::IGameController* gameController) {
  PtdComponentBase::InitComponent(sceneStarter, gameController);
  m_sfxManager = Orvane::Pretend::FindSfxManager(sceneStarter);
  if (QGRHandPointer* pointer = m_pointer.get()) pointer->InitHandPointer();

  m_inventories.clear();
  m_inventoryIdx = 0;
  m_inventoryPointerIdx = 0;
  m_segmentIdx = 0;
  m_lerperBg.reset();
  platform::Node* own = GetNode();
  if (own)
    for (QGRInventoryItem* item : own->GetComponentsInChildren<QGRInventoryItem>(true)) {
      item->InitInventoryItem(this);
      m_inventories.emplace_back(item);
    }

  // The tray must be collected by now, since the segments hand their drawn slots to
  // SetInventoryItem. Lighting comes afterwards because SetData darkens the item it fills.
  for (const auto& ref : m_segments)
    if (QGRRestockSegment* segment = ref.get()) segment->InitRestockSegment(m_sfxManager.get(), this);
  ActivateCurSegment();

  if (platform::Node* wall = m_bgGroup.get()) {
    const platform::Node* root = own ? own->Root() : wall->Root();
    // A wall 3000 wide under a root 1000 wide gives (3000 - 1000) * 0.5 = 1000, so the wall starts
    // at x = 1000 plus Constants::BgOffsetX.
    m_moveLimitX = (RectNodeExtensions::Width(*wall) - RectNodeExtensions::Width(*root)) * 0.5f;
    RectNodeExtensions::SetX(*wall, m_moveLimitX + Constants::BgOffsetX);
    if (platform::Runtime* rt = platform::Runtime::Current()) {
      const platform::Screen& screen = rt->GetScreen();
      // The casts keep the fraction: 2400 by 1080 is about 2.22 and gets the flatter wall, where
      // integer division would give 2 and miss it.
      if (screen.height > 0 && static_cast<float>(screen.width) / static_cast<float>(screen.height) > 2.0f)
        wall->SetLocalScale({1.0f, 0.9f});
    }
  }

  PlaySfx(Constants::SfxVoiceRestock, m_delayVoice);
}

void QGRRestockMode::UpdateComponent(float dt) {
  // Every segment is stepped, not just the current one, because the slot that completes a segment
  // still has its twitch to play after m_segmentIdx moves on.
  for (const auto& ref : m_segments)
    if (QGRRestockSegment* segment = ref.get()) segment->UpdateRestockSegment(dt);
  for (const auto& ref : m_inventories)
    if (QGRInventoryItem* item = ref.get()) item->UpdateInventoryItem(dt);
  if (QGRHandPointer* pointer = m_pointer.get()) pointer->UpdateHandPointer(dt);
  if (m_lerperBg) {
    platform::Vec2 cur;
    if (m_lerperBg->IsLerping(dt, cur)) {
      if (platform::Node* wall = m_bgGroup.get()) wall->SetAnchoredPosition(cur);
    } else {
      m_lerperBg.reset();
    }
  }
}

bool QGRRestockMode::IsInSegment(QGRInventoryItem& item) {
  if (m_segmentIdx < 0 || m_segmentIdx >= static_cast<int>(m_segments.size())) return false;
  const int segmentIdx = m_segmentIdx;
  QGRRestockSegment* segment = m_segments[static_cast<size_t>(segmentIdx)].get();
  if (!segment) return false;
  QGRRestockItem* next = nullptr;
  // Filling the last slot calls OnSegmentDone from inside this call, so m_segmentIdx may have
  // changed on return; next is null in that case. A non-null next means the item landed and slots
  // are left.
  const bool placed = segment->IsItemInSegment(item, next);
  if (next && segmentIdx == 0) {
    ++m_inventoryPointerIdx;
    MovePointer(*next);
  }
  return placed;
}

void QGRRestockMode::OnDragStartInventory(QGRInventoryItem& item) {
  (void)item;
  if (QGRHandPointer* pointer = m_pointer.get()) pointer->Show(false);
}

void QGRRestockMode::OnSegmentDone() {
  // After the last segment the index equals the segment count, which makes IsInSegment and
  // ActivateCurSegment return early from then on.
  ++m_segmentIdx;
  if (m_segmentIdx >= static_cast<int>(m_segments.size())) {
    if (platform::Runtime* rt = platform::Runtime::Current()) rt->Scenes().LoadScene(m_toSceneOnDone);
    return;
  }
  if (QGRHandPointer* pointer = m_pointer.get()) pointer->Show(false);
  ActivateCurSegment();
  // The glide starts from wherever the wall is now. With a move limit of 1000 and a ratio of 0.5
  // it ends at x = -500.
  if (platform::Node* wall = m_bgGroup.get())
    m_lerperBg.emplace(wall->AnchoredPosition(), platform::Vec2{-(m_moveLimitX * m_segmentMovementRatio), 0.0f},
                       m_durationMoveBg);
  if (Orvane::Tween::CTweenChainer* tweener = Tweener()) tweener->PlayExistingTween({m_tweenNext}, {});
  PlaySfx(Constants::SfxDone, 0.0f);
}

void QGRRestockMode::SetInventoryItem(const std::string& id, platform::SpriteRef sprite) {
  if (m_inventoryIdx < 0 || m_inventoryIdx >= static_cast<int>(m_inventories.size())) return;
  if (QGRInventoryItem* item = m_inventories[static_cast<size_t>(m_inventoryIdx)].get())
    item->SetData(id, std::move(sprite));
  // The index runs on across segments: if the first draws 4 and the second 3, they take tray
  // entries 0 to 3 and 4 to 6.
  ++m_inventoryIdx;
}

void QGRRestockMode::ActivateInventoryItem(const std::string& id) {
  for (const auto& ref : m_inventories) {
    QGRInventoryItem* item = ref.get();
    if (item && item->Id() == id) {
      item->Activate(true);
      return;
    }
  }
}

void QGRRestockMode::ActivateCurSegment() {
  if (m_segmentIdx < 0 || m_segmentIdx >= static_cast<int>(m_segments.size())) return;
  if (QGRRestockSegment* segment = m_segments[static_cast<size_t>(m_segmentIdx)].get()) segment->ActivateSegment();
}

void QGRRestockMode::MovePointer(QGRRestockItem& restockItem) {
  QGRHandPointer* pointer = m_pointer.get();
  if (!pointer) return;
  if (m_inventoryPointerIdx < 0 || m_inventoryPointerIdx >= static_cast<int>(m_inventories.size())) return;
  const QGRInventoryItem* from = m_inventories[static_cast<size_t>(m_inventoryPointerIdx)].get();
  const platform::Node* fromNode = from ? from->GetNode() : nullptr;
  const platform::Node* toNode = restockItem.GetNode();
  // Both ends are resolved before Show, so a missing one leaves the pointer as it was instead of
  // showing it without a path.
  if (!fromNode || !toNode) return;
  pointer->Show(true).Move(fromNode->WorldPosition(), toNode->WorldPosition(), m_durationMovePointer);
}

std::vector<QGRInventoryItem*> QGRRestockMode::Inventories() const {
  std::vector<QGRInventoryItem*> out;
  for (const auto& ref : m_inventories)
    if (QGRInventoryItem* item = ref.get()) out.push_back(item);
  return out;
}

Orvane::Tween::CTweenChainer* QGRRestockMode::Tweener() const {
  Orvane::Pretend::PtdObject* owner = Owner();
  return owner ? owner->Tweener() : nullptr;
}

void QGRRestockMode::PlaySfx(const std::string& name, float delay) {
  if (Orvane::Audio::SfxManager* sfx = m_sfxManager.get()) sfx->PlaySound(name, 1, delay);
}

}  // namespace Quillberry::Supermarket
