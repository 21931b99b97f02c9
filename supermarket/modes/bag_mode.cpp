/*
 * Runs the bagging step: it turns the groceries of the current shopping into items that are each
 * dragged once and then pack themselves. On release an item glides above the bag, then down into
 * it while shrinking, each glide's end moving its state on through CheckStateDone. The mode counts
 * releases and landings separately and broadcasts that it is done at the last landing. Items move
 * only while UpdateComponent is called.
 */
#include "supermarket/modes/bag_mode.h"

#include <iterator>

#include "platform/node.h"
#include "platform/runtime.h"
#include "pretend/behaviours/audio_lookup.h"
#include "pretend/runtime/object.h"
#include "supermarket/system/constants.h"
#include "supermarket/system/qgr_system.h"
#include "supermarket/system/util.h"
#include "util/rect_ext.h"

namespace Quillberry::Supermarket {

namespace {

using platform::Node;
using platform::Vec2;

constexpr Vec2 kAboveBag{0.0f, 160.0f};  // in the bag mouth's coordinates
constexpr Vec2 kIntoBag{0.0f, -70.0f};
// Sideways offsets by pack slot, added to the x of kIntoBag.
constexpr float kPackSpread[] = {0.0f, -60.0f, 60.0f, -30.0f, 30.0f};  // side by side, not one on another
constexpr float kDurationUp = 0.3f;    // seconds
constexpr float kDurationDown = 0.2f;  // seconds
// From scale 1 down to 0.6 this takes 0.08 seconds, well within the 0.2 seconds of the glide down.
constexpr float kShrinkSpeed = 5.0f;   // scale units a second
constexpr float kMinScale = 0.6f;  // still a recognisable grocery inside the bag

void Log(platform::LogLevel level, const std::string& text) {
  if (auto* rt = platform::Runtime::Current()) rt->GetLog().Write(level, text);
}

}  // namespace

// --- item --------------------------------------------------------------------------------------------------

void QGRBagItem::InitBagItem(QGRBagMode* controller, const std::string& id, platform::SpriteRef sprite, Vec2 pos) {
  // Has to run first: it sets the node and content handles used below, the x position and the
  // halved picture size.
  InitPopulatedItem(controller, id, std::move(sprite), pos);
  m_controller = controller;
  Node* node = m_node.get();
  Node* content = m_contentRect.get();
  // Stands on the spawn line: only the random x is kept.
  if (node && content) node->SetAnchoredPosition({node->AnchoredPosition().x, content->Size().y * 0.5f});
}

void QGRBagItem::UpdatePopulateItem(float dt) {
  // The glide is stepped first, so when it ends and CheckStateDone starts the shrinking, the first
  // shrink step falls in the same frame.
  QGRPopulatedItem::UpdatePopulateItem(dt);
  ScaleDown(dt);
}

void QGRBagItem::ScaleDown(float dt) {
  if (!m_isScalingDown) return;
  Node* content = m_contentRect.get();
  if (!content) return;
  // The x scale stands for both axes. At 60 frames a second each step takes off about 0.083, so
  // from 1 the fifth step would reach 0.583; it is held at 0.6 and the shrinking ends.
  float scale = content->LocalScale().x - kShrinkSpeed * dt;
  if (scale <= kMinScale) {
    scale = kMinScale;
    m_isScalingDown = false;
  }
  content->SetLocalScale({scale, scale});
}

void QGRBagItem::OnStartSwipe(const Orvane::UI::SwipeEventData& e) {
  (void)e;
  if (!m_isDraggable) return;
  Node* node = m_node.get();
  Node* dragArea = m_controller ? m_controller->DragArea() : nullptr;
  if (node && dragArea) node->SetParent(dragArea, true);
}

void QGRBagItem::OnSwiping(const Orvane::UI::SwipeEventData& e) {
  if (!m_isDraggable) return;
  if (Node* node = m_node.get()) DragGlide::Follow(*node, e);
}

void QGRBagItem::OnEndSwipe(const Orvane::UI::SwipeEventData& e) {
  (void)e;
  if (!m_isDraggable) return;
  // Cleared at the first release, so an item can be dragged and counted only once. Its remaining
  // way runs on glides alone.
  m_isDraggable = false;
  Node* node = m_node.get();
  // The glide targets are in the coordinates of this area, so the node has to be moved under it
  // before GlideTo reads its position.
  if (Node* place = m_controller ? m_controller->GetItemPlaceArea() : nullptr; node && place)
    node->SetParent(place, true);
  // Read before OnItemEndSwipe raises the count, so the first item gets slot 0. The remainder
  // keeps the index inside kPackSpread: the sixth item, with five released before it, gets slot 0
  // again.
  if (m_controller) m_packSlot = m_controller->ItemSwipeDone() % static_cast<int>(std::size(kPackSpread));
  GlideTo(kAboveBag, kDurationUp);
  m_state = m_stateMoveUp;
  if (m_controller) m_controller->OnItemEndSwipe();
}

void QGRBagItem::CheckStateDone() {
  // Runs at the end of each glide. After the rise it starts the descent and the shrinking; slot 2,
  // for example, heads for x 60, y -70. After the descent it parks the item under the stay area
  // and reports it to the mode. In the done state no further glide is started, so the report is
  // sent once.
  if (m_state == m_stateMoveUp) {
    m_state = m_stateMoveDown;
    GlideTo({kIntoBag.x + kPackSpread[m_packSlot], kIntoBag.y}, kDurationDown);
    m_isScalingDown = true;
  } else if (m_state == m_stateMoveDown) {
    m_state = m_stateMoveDone;
    Node* node = m_node.get();
    if (Node* stay = m_controller ? m_controller->GetItemStayArea() : nullptr; node && stay)
      node->SetParent(stay, true);
    if (m_controller) m_controller->OnItemInBag();
  }
}

void QGRBagItem::GlideTo(Vec2 to, float duration) {
  if (Node* node = m_node.get()) m_drag.GlideTo(*node, to, duration);
}

// --- mode --------------------------------------------------------------------------------------------------

void QGRBagMode::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_spawnArea", m_spawnArea, platform::Required);
  platform::Visit(v, "m_templateItem", m_templateItem, platform::Required);
  platform::Visit(v, "m_dragArea", m_dragArea, platform::Required);
  platform::Visit(v, "m_handPointer", m_handPointer);
}

void QGRBagMode::InitComponent(Orvane::Core::ISceneStarter* sceneStarter,
                               Orvane::Pretend::IGameController* gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  QGRSystem* system = QGRSystem::Find();
  m_sfxManager = Orvane::Pretend::FindSfxManager(sceneStarter);
  if (system) {
    // The items are made before the system's list is cleared, and the clearing keeps the same
    // groceries from being packed again by a later bag scene.
    for (const GroceryItemData& grocery : system->GetCurrentGroceries()) PopulateItems(grocery);
    system->ClearCurrentGroceries();
  } else {
    Log(platform::LogLevel::Error, "bag : no supermarket system, nothing to pack");
  }
  // Only groceries that made it onto the counter can end the packing.
  m_totalItem = static_cast<int>(m_items.size());
  if (auto* tweener = Owner() ? Owner()->Tweener() : nullptr) {
    tweener->PlayExistingTween({m_tweenIdle}, {});
    tweener->PlayExistingTween({m_tweenHandIdle}, {});
  }
  platform::Runtime* rt = platform::Runtime::Current();
  // Looked up by name rather than set as fields. If one is missing, its handle stays empty and the
  // items skip that change of parent.
  Node* place = rt ? rt->FindByName("BagItemPut") : nullptr;
  Node* stay = rt ? rt->FindByName("BagItemStay") : nullptr;
  m_bagItemPlace = place ? place->Handle() : platform::NodeRef();
  m_bagItemStay = stay ? stay->Handle() : platform::NodeRef();
  if (!place || !stay) Log(platform::LogLevel::Error, "bag : no node named BagItemPut or BagItemStay");
}

void QGRBagMode::UpdateComponent(float dt) {
  for (const auto& ref : m_items)
    if (QGRBagItem* item = ref.get()) item->UpdatePopulateItem(dt);
}

void QGRBagMode::PopulateItems(const GroceryItemData& itemData) {
  platform::Runtime* rt = platform::Runtime::Current();
  Node* spawn = m_spawnArea.get();
  if (!rt || !spawn || !m_templateItem) return;
  Node* copy = rt->Instantiate(m_templateItem, spawn);
  QGRBagItem* item = copy ? copy->GetComponent<QGRBagItem>() : nullptr;
  // A copy without the item component is destroyed and not listed, so it is not part of the total
  // that ends the packing.
  if (!item) {
    Log(platform::LogLevel::Error, "bag : the item template carries no QGRBagItem");
    if (copy) rt->Destroy(copy);
    return;
  }
  item->InitBagItem(this, itemData.Id, itemData.Sprite, Util::GetRandomPos({100.0f, 100.0f}));
  m_items.emplace_back(item);
}

std::vector<QGRBagItem*> QGRBagMode::Items() const {
  std::vector<QGRBagItem*> out;
  // Items whose node or component is gone are left out, so the result can be shorter than m_items.
  for (const auto& ref : m_items)
    if (QGRBagItem* item = ref.get()) out.push_back(item);
  return out;
}

void QGRBagMode::OnItemEndSwipe() {
  Node* hand = m_handPointer.get();
  // The pointing hand is hidden, and its tween stopped, at the first release; later releases find
  // it inactive and skip this.
  if (hand && hand->ActiveSelf()) {
    hand->SetActive(false);
    if (auto* tweener = Owner() ? Owner()->Tweener() : nullptr) tweener->StopTween(m_tweenHandIdle);
  }
  // Counts releases, not landings. With three items the voice plays as the third is let go, while
  // that item still has its 0.5 seconds of glides ahead.
  ++m_itemSwipeDone;
  PlaySfx(Constants::SfxSwipe);
  if (m_itemSwipeDone == m_totalItem) PlaySfx(Constants::SfxVoiceFinishShopMore);
}

void QGRBagMode::OnItemInBag() {
  PlaySfx(Constants::SfxBagInsert);
  // Counted apart from the releases because several items can be in flight at once. The done event
  // waits for the last landing and, as the count only grows, is sent once.
  ++m_itemToBagDone;
  if (m_itemToBagDone != m_totalItem) return;
  PlaySfx(Constants::SfxSwipeDone);
  BroadcastEvent(Orvane::Pretend::BaseSenderEv("bagmode", "ev_done"));
}

void QGRBagMode::PlaySfx(const char* name) {
  if (auto* sfx = m_sfxManager.get()) sfx->PlaySound(name);
}

}  // namespace Quillberry::Supermarket
