// Packing: the paid groceries stand on the counter, the child swipes each one up, it flies over the bag,
// drops in while shrinking and stays inside; the last one in ends the trip.
#pragma once

#include <string>
#include <vector>

#include "audio/sfx_manager.h"
#include "platform/assets.h"
#include "platform/fields.h"
#include "platform/handle.h"
#include "pretend/runtime/component_base.h"
#include "supermarket/data/populated_item.h"

namespace Quillberry::Supermarket {

class QGRBagMode;

// One grocery on its way into the bag.
class QGRBagItem : public QGRPopulatedItem {
 public:
  static constexpr int m_stateMoveUp = 1;
  static constexpr int m_stateMoveDown = 2;
  static constexpr int m_stateMoveDone = 3;

  void InitBagItem(QGRBagMode* controller, const std::string& id, platform::SpriteRef sprite, platform::Vec2 pos);
  void UpdatePopulateItem(float dt) override;
  void ScaleDown(float dt);

  int State() const { return m_state; }
  bool IsDraggable() const { return m_isDraggable; }

 protected:
  void OnStartSwipe(const Orvane::UI::SwipeEventData& e) override;
  void OnSwiping(const Orvane::UI::SwipeEventData& e) override;
  void OnEndSwipe(const Orvane::UI::SwipeEventData& e) override;
  void CheckStateDone() override;

 private:
  void GlideTo(platform::Vec2 to, float duration);

  int m_state = 0;
  QGRBagMode* m_controller = nullptr;
  bool m_isScalingDown = false;
  int m_packSlot = 0;  // which spot inside the bag it lands on
};

class QGRBagMode : public Orvane::Pretend::PtdComponentActive,
                   public Orvane::Pretend::IUpdateableComponent,
                   public IPopulateable {
 public:
  static constexpr const char* m_tweenIdle = "idle3";
  static constexpr const char* m_tweenHandIdle = "tw_handidle";
  static constexpr float m_durationThanks = 3.0f;  // seconds; not used

  void VisitFields(platform::FieldVisitor& v) override;

  void InitComponent(Orvane::Core::ISceneStarter* sceneStarter,
                     Orvane::Pretend::IGameController* gameController) override;
  void UpdateComponent(float dt) override;
  void PopulateItems(const GroceryItemData& itemData) override;

  void OnItemEndSwipe();
  void OnItemInBag();
  void OnItemMove() {}
  platform::Node* GetItemPlaceArea() const { return m_bagItemPlace.get(); }
  platform::Node* GetItemStayArea() const { return m_bagItemStay.get(); }
  platform::Node* DragArea() const { return m_dragArea.get(); }

  std::vector<QGRBagItem*> Items() const;
  int TotalItem() const { return m_totalItem; }
  int ItemSwipeDone() const { return m_itemSwipeDone; }
  int ItemToBagDone() const { return m_itemToBagDone; }

  platform::NodeRef m_spawnArea;  // where the groceries stand at the start
  platform::TemplateRef m_templateItem;
  platform::NodeRef m_dragArea;  // parent of a grocery while it is dragged
  platform::NodeRef m_handPointer;

 private:
  void PlaySfx(const char* name);

  platform::Ref<Orvane::Audio::SfxManager> m_sfxManager;
  std::vector<platform::Ref<QGRBagItem>> m_items;
  platform::NodeRef m_bagItemPlace;
  platform::NodeRef m_bagItemStay;
  int m_itemSwipeDone = 0;
  int m_itemToBagDone = 0;
  int m_totalItem = 0;
};

}  // namespace Quillberry::Supermarket
