// The self-checkout: the cart's groceries lie in a heap, the child drags each onto the belt, the belt
// carries it through the scanner, and once every item is gone the child chooses cash or card.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "audio/sfx_manager.h"
#include "platform/assets.h"
#include "platform/components/image.h"
#include "platform/fields.h"
#include "platform/handle.h"
#include "pretend/runtime/component_base.h"
#include "supermarket/data/populated_item.h"
#include "supermarket/modes/payment_cc.h"

namespace Quillberry::Supermarket {

class QGRSystem;
class ScannerMode;

// One grocery on its way from the cart heap over the belt and through the scanner.
class ScannerItem : public QGRPopulatedItem {
 public:
  static constexpr int m_stateIdle = 0;
  static constexpr int m_stateToBeltArea = 1;
  static constexpr int m_stateWaiToMove = 2;
  static constexpr int m_stateMoveToScan = 3;
  static constexpr int m_stateScan = 4;
  static constexpr int m_stateOutOfScreen = 5;
  // Seconds of each glide of the belt sequence.
  static constexpr float m_durationMoveToStartBelt = 0.2f;
  static constexpr float m_durationWaitToMove = 0.01f;
  static constexpr float m_durationMoveToScan = 0.8f;
  static constexpr float m_durationScan = 0.3f;
  static constexpr float m_durationMoveToOutOfScreen = 0.5f;
  static constexpr float m_durationBackToSpawn = 0.2f;

  void VisitFields(platform::FieldVisitor& v) override;

  void InitScannerItem(ScannerMode* controller, const std::string& id, platform::SpriteRef sprite, platform::Vec2 pos,
                       const std::string& price);
  void UpdatePopulateItem(float dt) override;

  const std::string& Price() const { return m_price; }
  int State() const { return m_state; }
  bool IsDraggable() const { return m_isDraggable; }

  // In the drop area's coordinates.
  platform::Vec2 m_posConveyorStart;
  platform::Vec2 m_posConveyorEnd;
  platform::Vec2 m_posOutOfScreen;

 protected:
  void OnStartSwipe(const Orvane::UI::SwipeEventData& e) override;
  void OnSwiping(const Orvane::UI::SwipeEventData& e) override;
  void OnEndSwipe(const Orvane::UI::SwipeEventData& e) override;
  void CheckStateDone() override;

 private:
  void GlideTo(platform::Vec2 to, float duration);
  void GrowToNativeSize(float dt);

  std::string m_price;  // cents as decimal text
  ScannerMode* m_controller = nullptr;
  bool m_isToNativeSize = false;
  bool m_isFirstTimeDrag = false;
  int m_state = m_stateIdle;
};

class ScannerMode : public Orvane::Pretend::PtdComponentActive,
                    public Orvane::Pretend::IUpdateableComponent,
                    public IPopulateable {
 public:
  static constexpr const char* m_tweenIdle = "idle2";
  static constexpr const char* m_tweenScan = "scan";
  static constexpr const char* m_tweenReset = "resetscanner";
  static constexpr const char* m_tweenPut = "put";
  static constexpr const char* m_tweenIdleCashier = "idlecashier";
  static constexpr const char* m_tweenScanCashier = "scancashier";
  static constexpr const char* m_tweenResetCashier = "resetcashier";

  void VisitFields(platform::FieldVisitor& v) override;

  void InitComponent(Orvane::Core::ISceneStarter* sceneStarter,
                     Orvane::Pretend::IGameController* gameController) override;
  void UpdateComponent(float dt) override;
  void PopulateItems(const GroceryItemData& itemData) override;

  // The child released an item: it always goes onto the belt.
  bool ItemOnScanner(ScannerItem* item);
  void OnItemScanned(ScannerItem* item);
  void RemoveItem(ScannerItem* item);
  void PaymentSelected();
  void PaymentCash();
  void PaymentCC();

  platform::Node* DragArea() const { return m_dragArea.get(); }
  platform::Node* DropArea() const { return m_dropArea.get(); }
  // Items still on screen, in creation order.
  std::vector<ScannerItem*> Items() const;
  int Total() const { return m_total; }

  platform::NodeRef m_dropArea;  // parent of an item once it is on the belt
  platform::NodeRef m_dragArea;  // parent of an item while it is dragged
  platform::TemplateRef m_templateItem;
  platform::NodeRef m_paymentSelection;  // cash and card buttons, shown once every item is scanned
  platform::Ref<QGRPaymentCC> m_paymentCC;
  platform::Ref<platform::TextLabel> m_textPrice;
  float m_cashierDragSoundDelay = 0.0f;  // seconds before the opening voice
  platform::Ref<platform::Image> m_scanner;

 private:
  void PlaySfx(const char* name, float delay = 0.0f);
  void SetDisplay(const std::string& text);
  // Plays the owner's tweens of `ids` one after another, running `onLast` as the last one starts.
  void PlayChain(std::vector<std::string> ids, std::function<void()> onLast);

  platform::Ref<Orvane::Audio::SfxManager> m_sfxManager;
  std::vector<platform::Ref<ScannerItem>> m_items;
  std::vector<ScannerItem*> m_updating;
  platform::NodeRef m_spawnArea;
  int m_total = 0;  // cents
  bool m_isPuttingtem = false;
  bool m_isCashierScanningitem = false;
};

}  // namespace Quillberry::Supermarket
