/*
 * Plays the checkout: the cart is filled with one item per grocery, each released item rides the
 * belt past the scanner, and payment opens once the last one has gone. An item drives itself
 * through a chain of timed glides in CheckStateDone and calls the mode at release, at the scan and
 * at the end. The mode answers with sounds, cashier and hand tweens and the price display, and
 * keeps the list of items still to go. The total is summed while the cart is filled, so it does
 * not depend on the order of scanning.
 */
#include "supermarket/modes/scanner_mode.h"

#include <algorithm>
#include <memory>

#include "platform/node.h"
#include "platform/runtime.h"
#include "pretend/behaviours/audio_lookup.h"
#include "pretend/runtime/object.h"
#include "supermarket/system/constants.h"
#include "supermarket/system/qgr_system.h"
#include "supermarket/system/util.h"
#include "util/image_ext.h"
#include "util/rect_ext.h"

namespace Quillberry::Supermarket {

namespace {

using platform::Node;
using platform::Vec2;

constexpr float kBeltItemMaxSize = 130.0f;  // canvas units of the picture before it grows: a fingertip
// At this speed a picture grows from 130 to 400 units in 0.27 s.
constexpr float kGrowSpeed = 1000.0f;      // canvas units a second
// Counted from the release and not tied to the scan state, so changing the belt durations moves
// the scan but not the beep.
constexpr float kScanSoundDelay = 1.3f;    // seconds from the release to the beep

void Log(platform::LogLevel level, const std::string& text) {
  if (auto* rt = platform::Runtime::Current()) rt->GetLog().Write(level, text);
}

}  // namespace

// --- item --------------------------------------------------------------------------------------------------

void ScannerItem::VisitFields(platform::FieldVisitor& v) {
  QGRPopulatedItem::VisitFields(v);
  platform::Visit(v, "m_posConveyorStart", m_posConveyorStart);
  platform::Visit(v, "m_posConveyorEnd", m_posConveyorEnd);
  platform::Visit(v, "m_posOutOfScreen", m_posOutOfScreen);
}

void ScannerItem::InitScannerItem(ScannerMode* controller, const std::string& id, platform::SpriteRef sprite, Vec2 pos,
                                  const std::string& price) {
  InitPopulatedItem(controller, id, std::move(sprite), pos);
  // Applied after the base set-up, so this limit has the last word on the starting size.
  if (Node* content = m_contentRect.get()) Orvane::RectNodeExtensions::SetMaxSize(*content, kBeltItemMaxSize);
  m_price = price;
  m_controller = controller;
}

void ScannerItem::UpdatePopulateItem(float dt) {
  QGRPopulatedItem::UpdatePopulateItem(dt);
  if (m_isToNativeSize) GrowToNativeSize(dt);
}

// Grows the longer side by a step per frame, reading the present size back from the node. With
// 0.016 s a frame, 130 becomes 146, then 162, until the native side is reached. A picture whose
// native side is 90 is set to 90 on the first step.
void ScannerItem::GrowToNativeSize(float dt) {
  Node* content = m_contentRect.get();
  platform::Image* image = m_content.get();
  if (!content || !image) {
    m_isToNativeSize = false;
    return;
  }
  const Vec2 size = content->Size();
  // A square picture counts as tall and is measured by its height.
  const bool wide = size.x > size.y;
  const float goal = wide ? m_nativeSize.x : m_nativeSize.y;
  float side = (wide ? size.x : size.y) + dt * kGrowSpeed;
  // The last step is cut to the goal, so a long frame cannot overshoot the native size.
  if (side >= goal) {
    side = goal;
    m_isToNativeSize = false;
  }
  Orvane::ImageExtensions::SetMaxSize(*image, side);
}

void ScannerItem::OnStartSwipe(const Orvane::UI::SwipeEventData& e) {
  (void)e;
  // The flag is true once a first drag has begun, so growing and changing the parent happen a
  // single time per item.
  if (m_isToNativeSize || m_isFirstTimeDrag) return;
  m_isToNativeSize = true;
  m_isFirstTimeDrag = true;
  Node* node = m_node.get();
  Node* dragArea = m_controller ? m_controller->DragArea() : nullptr;
  if (node && dragArea) node->SetParent(dragArea, true);
}

void ScannerItem::OnSwiping(const Orvane::UI::SwipeEventData& e) {
  if (!m_isDraggable) return;
  if (Node* node = m_node.get()) DragGlide::Follow(*node, e);
}

void ScannerItem::OnEndSwipe(const Orvane::UI::SwipeEventData& e) {
  (void)e;
  // Any release sends the item to the belt, wherever the finger lets go; there is no test against
  // the scanner and no way back to the cart.
  if (!m_isDraggable) return;
  Node* node = m_node.get();
  if (!node) return;
  node->SetLocalRotation(0.0f);
  if (m_controller) m_controller->ItemOnScanner(this);
  // From here on the belt owns the item, and further swipes are ignored so that they cannot
  // disturb its glides.
  m_isDraggable = false;
  // The parent changes before the glide starts, because the belt positions are then read in the
  // drop area's space.
  if (Node* drop = m_controller ? m_controller->DropArea() : nullptr) node->SetParent(drop, true);
  // Lifts the picture by half its height, 100 for a height of 200, so that a centred picture
  // stands on the belt line instead of being cut by it.
  if (Node* content = m_contentRect.get()) content->SetAnchoredPosition({0.0f, content->Size().y * 0.5f});
  GlideTo(m_posConveyorStart, m_durationMoveToStartBelt);
  m_state = m_stateToBeltArea;
}

// Takes one step along the belt per call: reach the belt, wait, move to the scanner, pause there,
// leave the screen, be removed. An item not yet released has no step to take.
void ScannerItem::CheckStateDone() {
  Node* node = m_node.get();
  if (!node) return;
  switch (m_state) {
    case m_stateToBeltArea:
      m_state = m_stateWaiToMove;
      // A glide to the item's own position serves as a timer, so a pause ends in the same way as a
      // movement.
      GlideTo(node->AnchoredPosition(), m_durationWaitToMove);
      break;
    case m_stateWaiToMove:
      m_state = m_stateMoveToScan;
      GlideTo(m_posConveyorEnd, m_durationMoveToScan);
      break;
    case m_stateMoveToScan:
      m_state = m_stateScan;
      GlideTo(node->AnchoredPosition(), m_durationScan);
      // Reported on arrival, at the start of the pause, so the price is on display while the item
      // lies on the scanner.
      if (m_controller) m_controller->OnItemScanned(this);
      break;
    case m_stateScan:
      m_state = m_stateOutOfScreen;
      GlideTo(m_posOutOfScreen, m_durationMoveToOutOfScreen);
      break;
    case m_stateOutOfScreen:
      if (m_controller) m_controller->RemoveItem(this);
      break;
    default:
      break;
  }
}

void ScannerItem::GlideTo(Vec2 to, float duration) {
  Node* node = m_node.get();
  if (node) m_drag.GlideTo(*node, to, duration);
}

// --- mode --------------------------------------------------------------------------------------------------

void ScannerMode::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_dropArea", m_dropArea, platform::Required);
  platform::Visit(v, "m_dragArea", m_dragArea, platform::Required);
  platform::Visit(v, "m_templateItem", m_templateItem, platform::Required);
  platform::Visit(v, "m_paymentSelection", m_paymentSelection, platform::Required);
  platform::Visit(v, "m_paymentCC", m_paymentCC, platform::Required);
  platform::Visit(v, "m_textPrice", m_textPrice, platform::Required);
  platform::Visit(v, "m_cashierDragSoundDelay", m_cashierDragSoundDelay);
  platform::Visit(v, "m_scanner", m_scanner);
}

void ScannerMode::InitComponent(Orvane::Core::ISceneStarter* sceneStarter,
                                Orvane::Pretend::IGameController* gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  QGRSystem* system = QGRSystem::Find();
  m_sfxManager = Orvane::Pretend::FindSfxManager(sceneStarter);
  platform::Runtime* rt = platform::Runtime::Current();
  Node* spawn = rt ? rt->FindByName("CartArea") : nullptr;
  // Set before the groceries are read, as PopulateItems returns without making an item when there
  // is no spawn area.
  m_spawnArea = spawn ? spawn->Handle() : platform::NodeRef();
  if (!spawn) Log(platform::LogLevel::Error, "scanner : no node named CartArea, the cart stays empty");

  if (system) {
    // The aisle data is initialised before the current groceries are asked for below.
    if (!system->SelectedAisle().empty())
      if (QGRAisleData* aisle = system->GetAisleData(system->SelectedAisle())) aisle->InitData();
    for (const GroceryItemData& grocery : system->GetCurrentGroceries()) PopulateItems(grocery);
  } else {
    Log(platform::LogLevel::Error, "scanner : no supermarket system, the cart stays empty");
  }

  if (QGRPaymentCC* payment = m_paymentCC.get()) payment->Init(nullptr, m_sfxManager.get());
  if (auto* tweener = Owner() ? Owner()->Tweener() : nullptr) {
    tweener->PlayExistingTween({m_tweenIdle}, {});
    tweener->PlayExistingTween({m_tweenIdleCashier}, {});
  }
  PlaySfx(Constants::SfxVoiceDragItems, m_cashierDragSoundDelay);
  SetDisplay("$0");
}

void ScannerMode::UpdateComponent(float dt) {
  // Items may leave the list while they are updated; the scratch list keeps its room between frames.
  m_updating.clear();
  for (const auto& ref : m_items)
    if (ScannerItem* item = ref.get()) m_updating.push_back(item);
  // RemoveItem only drops the reference from m_items and destroys nothing, so it may be called
  // from inside this loop.
  for (ScannerItem* item : m_updating) item->UpdatePopulateItem(dt);
  if (QGRPaymentCC* payment = m_paymentCC.get()) payment->UpdatePayment(dt);
}

void ScannerMode::PopulateItems(const GroceryItemData& itemData) {
  platform::Runtime* rt = platform::Runtime::Current();
  Node* spawn = m_spawnArea.get();
  if (!rt || !spawn || !m_templateItem) return;
  Node* copy = rt->Instantiate(m_templateItem, spawn);
  ScannerItem* item = copy ? copy->GetComponent<ScannerItem>() : nullptr;
  if (!item) {
    Log(platform::LogLevel::Error, "scanner : the item template carries no ScannerItem");
    // A copy without the component would never be listed or updated, so it is taken out of the
    // cart again.
    if (copy) rt->Destroy(copy);
    return;
  }
  const Vec2 pos = Util::GetRandomPos({50.0f, 50.0f});
  item->InitScannerItem(this, itemData.Id, itemData.Sprite, pos, std::to_string(itemData.Price));
  m_items.emplace_back(item);
  // Added as the item is made: groceries at 3 and 5 give 8 before anything has been scanned.
  m_total += itemData.Price;
}

std::vector<ScannerItem*> ScannerMode::Items() const {
  std::vector<ScannerItem*> out;
  for (const auto& ref : m_items)
    if (ScannerItem* item = ref.get()) out.push_back(item);
  return out;
}

// Starts the reaction to a released item. Both sounds play for every item, but an animation chain
// still under way is left to finish, so items dropped in quick succession share one movement. The
// result is always true.
bool ScannerMode::ItemOnScanner(ScannerItem* item) {
  (void)item;
  PlaySfx(Constants::SfxItemDrop);
  PlaySfx(Constants::SfxScan, kScanSoundDelay);
  Orvane::Tween::CTweenChainer* tweener = Owner() ? Owner()->Tweener() : nullptr;
  if (!m_isPuttingtem) {
    // Set before PlayChain, which can run its callback before it returns when no tween can be
    // played; set afterwards, the flag would stay true and block all later chains.
    m_isPuttingtem = true;
    // The idle tween loops, so it is stopped here, and the chain starts it again as its last
    // entry.
    if (tweener) tweener->StopTween(m_tweenIdle);
    PlayChain({m_tweenReset, m_tweenPut, m_tweenReset, m_tweenIdle}, [this] { m_isPuttingtem = false; });
  }
  if (!m_isCashierScanningitem) {
    m_isCashierScanningitem = true;
    if (tweener) tweener->StopTween(m_tweenIdleCashier);
    PlayChain({m_tweenResetCashier, m_tweenScanCashier, m_tweenResetCashier, m_tweenIdleCashier},
              [this] { m_isCashierScanningitem = false; });
  }
  return true;
}

void ScannerMode::OnItemScanned(ScannerItem* item) {
  if (auto* tweener = Owner() ? Owner()->Tweener() : nullptr) tweener->PlayExistingTween({m_tweenScan}, {});
  // Shows the price of this one item; the sum appears only after the last item has left.
  if (item) SetDisplay(Util::GetDisplayTotal(item->Price(), static_cast<int>(item->Price().size())));
}

void ScannerMode::RemoveItem(ScannerItem* item) {
  const auto before = m_items.size();
  std::erase_if(m_items, [item](const platform::Ref<ScannerItem>& ref) { return !ref || ref.get() == item; });
  // Payment opens only for the call that takes out the last item. With two items the first call
  // leaves one and returns, and a repeated call for an item already gone changes nothing.
  if (m_items.size() == before || !m_items.empty()) return;
  // The opening voice may still be speaking, so it is stopped before the payment voice begins.
  if (auto* sfx = m_sfxManager.get()) sfx->StopAudioByName(Constants::SfxVoiceDragItems, false);
  PlaySfx(Constants::SfxVoiceCashCard);
  if (Node* panel = m_paymentSelection.get()) panel->SetActive(true);
  const std::string total = std::to_string(m_total);
  SetDisplay(Util::GetDisplayTotal(total, static_cast<int>(total.size())));
}

// The part shared by both ways to pay; it closes the choice before either one goes on.
void ScannerMode::PaymentSelected() {
  if (Node* panel = m_paymentSelection.get()) panel->SetActive(false);
  PlaySfx(Constants::SfxPop);
}

void ScannerMode::PaymentCash() {
  PaymentSelected();
  // Cash is not handled in this class; the event passes it on to whoever listens.
  BroadcastEvent(Orvane::Pretend::BaseSenderEv("scannermode", "ev_cash"));
}

void ScannerMode::PaymentCC() {
  PaymentSelected();
  if (QGRPaymentCC* payment = m_paymentCC.get()) payment->Show(std::to_string(m_total));
}

void ScannerMode::PlaySfx(const char* name, float delay) {
  if (auto* sfx = m_sfxManager.get()) sfx->PlaySound(name, 1, delay);
}

void ScannerMode::SetDisplay(const std::string& text) {
  if (auto* label = m_textPrice.get()) label->SetText(text);
}

// Plays the tweens one after another by handing the rest of the list to the end of the current
// one. For a, b, c it plays a, then b, then calls onLast and starts c. An empty list still calls
// onLast.
void ScannerMode::PlayChain(std::vector<std::string> ids, std::function<void()> onLast) {
  Orvane::Tween::CTweenChainer* tweener = Owner() ? Owner()->Tweener() : nullptr;
  if (ids.size() <= 1) {
    // The last tween loops for ever, so its start is where the chain ends.
    if (onLast) onLast();
    if (tweener && !ids.empty()) tweener->PlayExistingTween({ids.front()}, {});
    return;
  }
  const std::string first = ids.front();
  ids.erase(ids.begin());
  // The callback moves the remaining names out of itself, so each one is good for a single run.
  auto next = platform::WhileAlive(this, [this, ids = std::move(ids), onLast = std::move(onLast)]() mutable {
    PlayChain(std::move(ids), std::move(onLast));
  });
  // A missing tween must not leave the chain, and its flag, stuck.
  if (tweener && tweener->PlayExistingTween({first}, next)) return;
  // Skips to the next name at once; without a tweener the calls run straight through to onLast.
  next();
}

}  // namespace Quillberry::Supermarket
