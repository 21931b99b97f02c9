/*
 * Runs shopping from a list: each segment of the wall draws some of its racks, the drawn ids fill
 * the list, and only groceries still on it are accepted. Setup runs from the shop through its
 * segments to the inventory; during play IsInCart checks the list, crosses the grocery off and may
 * open the next segment. Opening a segment starts a glide of the wall, which UpdateComponent then
 * carries forward frame by frame. The inventory must be reset before the segments are set up,
 * because they write into it.
 */
#include "supermarket/modes/list_shop.h"

#include <utility>

#include "platform/node.h"
#include "platform/runtime.h"
#include "supermarket/modes/grocery_rack.h"
#include "supermarket/system/constants.h"
#include "supermarket/system/qgr_system.h"
#include "tween/chainer.h"
#include "util/image_ext.h"
#include "util/math_ext.h"
#include "util/rect_ext.h"

namespace Quillberry::Supermarket {

namespace {

void Log(platform::LogLevel level, std::string text) {
  if (platform::Runtime* rt = platform::Runtime::Current()) rt->GetLog().Write(level, std::move(text));
}

}  // namespace

// --- QGRListShopInventoryItem ---------------------------------------------------------------------------

void QGRListShopInventoryItem::VisitFields(platform::FieldVisitor& v) {
  platform::Visit(v, "m_image", m_image);
}

void QGRListShopInventoryItem::SetData(const std::string& id, platform::SpriteRef sprite) {
  m_id = id;
  platform::Image* image = m_image.get();
  // The image field is optional; an entry without one uses the Image on its own node.
  if (!image && GetNode()) image = GetNode()->GetComponent<platform::Image>();
  if (image) {
    image->SetSprite(std::move(sprite));
    Orvane::ImageExtensions::SetMaxSize(*image, kMaxSize);
  }
  // Turns the entry on again, since OnCarted hides it when its grocery is taken.
  Show(true);
}

void QGRListShopInventoryItem::Show(bool flag) {
  if (platform::Node* node = GetNode()) node->SetActive(flag);
}

// --- QGRListShopInventory -------------------------------------------------------------------------------

void QGRListShopInventory::VisitFields(platform::FieldVisitor&) {}

void QGRListShopInventory::InitInventory() {
  // m_all holds each entry found under the node, m_items only those with a grocery still to be
  // taken, and m_cur is the next entry of m_all to fill. They are reset together so that a second
  // setup starts from an empty list.
  m_all.clear();
  m_items.clear();
  m_cur = 0;
  m_warnedFull = false;
  if (platform::Node* node = GetNode())
    for (QGRListShopInventoryItem* item : node->GetComponentsInChildren<QGRListShopInventoryItem>(true))
      m_all.emplace_back(item);
}

bool QGRListShopInventory::OnSetInventory(const std::string& id, platform::SpriteRef sprite) {
  // More racks drawn than the list has entries: the rest stays off the list.
  if (m_cur >= static_cast<int>(m_all.size())) {
    if (!m_warnedFull) {
      Log(platform::LogLevel::Warning, "shopping list : all " + std::to_string(m_all.size()) +
                                           " entries are used, " + id + " is left off the list");
      // Later overflows stay quiet until InitInventory clears the flag, so one overfull list logs
      // a single warning.
      m_warnedFull = true;
    }
    return false;
  }
  QGRListShopInventoryItem* item = m_all[static_cast<size_t>(m_cur)].get();
  // The cursor moves on before the entry is checked, so an entry that no longer exists is passed
  // over and does not block the ones after it.
  ++m_cur;
  if (!item) return false;
  item->SetData(id, std::move(sprite));
  m_items.emplace_back(item);
  return true;
}

bool QGRListShopInventory::Contains(const std::string& id) const {
  for (const auto& ref : m_items)
    if (const QGRListShopInventoryItem* item = ref.get(); item && item->Id() == id) return true;
  return false;
}

void QGRListShopInventory::OnCarted(const std::string& id) {
  for (auto it = m_items.begin(); it != m_items.end(); ++it) {
    QGRListShopInventoryItem* item = it->get();
    if (item && item->Id() == id) {
      item->Show(false);
      // Only the first match goes, so an id listed twice has to be carted twice. Erasing
      // invalidates the iterator, which is why the method returns straight away.
      m_items.erase(it);
      return;
    }
  }
}

// --- QGRListShopSegment ---------------------------------------------------------------------------------

void QGRListShopSegment::VisitFields(platform::FieldVisitor& v) {
  platform::Visit(v, "m_maxItem", m_maxItem, platform::Range{0, 99});
}

void QGRListShopSegment::InitSegment(QGRListShop* controller) {
  m_controller = controller;
  m_racks.clear();
  m_remainingItems.clear();
  std::vector<QGRGroceryRack*> racks;
  if (platform::Node* node = GetNode()) racks = node->GetComponentsInChildren<QGRGroceryRack>(true);
  for (QGRGroceryRack* rack : racks) m_racks.emplace_back(rack);
  if (racks.empty()) return;
  // The drawn numbers index racks, so the upper bound is the rack count. The shop looks each drawn
  // id up in the aisle data before it reaches the list.
  for (int k : Orvane::MathExtensions::GetUniqueRandomValue(0, static_cast<int>(racks.size()), m_maxItem, {})) {
    const std::string& id = racks[static_cast<size_t>(k)]->m_id;
    if (controller) controller->SetInventoryItem(id);
    m_remainingItems.push_back(id);
  }
}

void QGRListShopSegment::Show(bool flag) {
  if (platform::Node* node = GetNode()) node->SetActive(flag);
}

// --- QGRListShop ----------------------------------------------------------------------------------------

void QGRListShop::VisitFields(platform::FieldVisitor& v) {
  QGRGroceryMode::VisitFields(v);
  platform::Visit(v, "m_segments", m_segments, platform::Required);
  platform::Visit(v, "m_inventory", m_inventory, platform::Required);
  platform::Visit(v, "m_segmentMovementRatio", m_segmentMovementRatio, platform::Range{0, 1});
}

void QGRListShop::InitComponent(Orvane::Core::ISceneStarter* sceneStarter,
                                Orvane::Pretend::IGameController* gameController) {
  // The base comes first because SetInventoryItem, reached from InitSegment below, reads
  // m_aisleData, which belongs to the base.
  QGRGroceryMode::InitComponent(sceneStarter, gameController);
  m_segmentIdx = 0;
  m_lerperBg.reset();
  if (QGRListShopInventory* inventory = m_inventory.get()) inventory->InitInventory();
  for (size_t k = 0; k < m_segments.size(); ++k) {
    QGRListShopSegment* segment = m_segments[k].get();
    if (!segment) continue;
    segment->InitSegment(this);
    // Only the first segment starts visible, but all of them have already put their groceries on
    // the list, so entries for hidden racks show from the start.
    segment->Show(k == 0);
  }
  EndMove();
}

void QGRListShop::SetInventoryItem(const std::string& id) {
  const GroceryItemData* data = m_aisleData ? m_aisleData->GetGroceryItem(id) : nullptr;
  // A rack the aisle does not know would show an empty entry that nothing can ever clear.
  if (!data) {
    Log(platform::LogLevel::Error, "shopping list : no grocery " + id + " in aisle " + m_aisleId);
    return;
  }
  if (QGRListShopInventory* inventory = m_inventory.get()) inventory->OnSetInventory(id, data->Sprite);
}

bool QGRListShop::IsInCart(IGroceryItem& item) {
  // A grocery must both touch the cart and be on the list. Either failure returns before the list
  // or the base state changes.
  if (!IsIntersectWithCart(item)) return false;
  QGRListShopInventory* inventory = m_inventory.get();
  if (!inventory || !inventory->Contains(item.Id())) return false;
  inventory->OnCarted(item.Id());
  // The base is called for its effects alone; its answer is dropped because acceptance was decided
  // by the list.
  QGRGroceryModeBase::IsInCart(item);
  // Tests for equality, so the segment changes as the list reaches this count and not again as it
  // shrinks further.
  if (inventory->Count() == kEntriesAtSegmentChange) SetNextSegment();
  return true;
}

void QGRListShop::SetNextSegment() {
  ++m_segmentIdx;
  // After the last segment there is nothing to open, so neither the glide, the tween nor the sound
  // starts.
  if (m_segmentIdx >= static_cast<int>(m_segments.size())) return;
  if (QGRListShopSegment* segment = m_segments[static_cast<size_t>(m_segmentIdx)].get()) segment->Show(true);
  // The glide runs from wherever the wall is now to a share of the left limit: a limit of 400 with
  // a ratio of 0.5 ends at x -200. A new glide replaces one still running.
  if (platform::Node* wall = m_bgGroup.get())
    m_lerperBg.emplace(wall->AnchoredPosition(), platform::Vec2{-(m_moveLimitX * m_segmentMovementRatio), 0.0f},
                       kSegmentGlide);
  if (Orvane::Tween::CTweenChainer* tweener = Tweener()) tweener->PlayExistingTween({m_tweenMoveId}, {});
  PlaySfx(Constants::SfxDone, 0.0f);
}

void QGRListShop::UpdateComponent(float dt) {
  // The base update runs before the glide, so while a glide is active its position is the last one
  // written to the wall in the frame.
  QGRGroceryMode::UpdateComponent(dt);
  if (!m_lerperBg) return;
  platform::Node* wall = m_bgGroup.get();
  platform::Vec2 cur = m_lerperBg->m_start;
  // IsLerping takes the frame's time and fills cur with the new position. Once it reports the end,
  // or the wall is gone, the glide is dropped and later frames return early.
  if (!wall || !m_lerperBg->IsLerping(dt, cur)) {
    m_lerperBg.reset();
    return;
  }
  Orvane::RectNodeExtensions::SetPos(*wall, cur);
}

std::string QGRListShop::GetStartShopSoundId() { return Constants::SfxVoiceLetShop; }

}  // namespace Quillberry::Supermarket
