// The pieces of the restock scene: an empty slot on a shelf, a shelf segment of slots, and a stock item
// in the tray that the child drags onto its slot.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/sfx_manager.h"
#include "platform/assets.h"
#include "platform/component.h"
#include "platform/components/image.h"
#include "platform/fields.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "tween/tweens.h"
#include "supermarket/data/drag_glide.h"
#include "ui/gesture_handler.h"
#include "util/lerp.h"

namespace Quillberry::Supermarket {

class QGRRestockMode;
class QGRInventoryItem;

// A slot on a shelf; its image shows the grocery once the slot is filled.
class QGRRestockItem : public platform::Component {
 public:
  static constexpr float m_twitchScale = 1.05f;
  static constexpr float m_twitchDuration = 0.1f;  // seconds out, as long back
  static constexpr float m_rectMultiplier = 8.0f;  // drop area around the slot, in slot sizes

  void VisitFields(platform::FieldVisitor& v) override;

  // Takes the slot's image.
  void InitRestockItem();
  // Shown slots bounce once.
  void Show(bool flag);
  void UpdateRestockItem(float dt);

  // Centred on the image node's world position, its own size times 8.
  platform::Rect Rect() const;
  platform::SpriteRef Sprite() const;
  bool IsTwitching() const { return m_tweenTwitch != nullptr; }

  std::string m_id;  // grocery id this slot takes

 private:
  std::unique_ptr<Orvane::Tween::CTweenScale> m_tweenTwitch;
  platform::Ref<platform::Image> m_image;
};

// One shelf segment: a few of its slots are drawn at random to be filled.
class QGRRestockSegment : public platform::Component {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void Validate(std::vector<std::string>& problems) const override;

  // Hides every slot, draws the slots in play and hands each one's grocery to the next tray item.
  void InitRestockSegment(Orvane::Audio::SfxManager* sfxManager, QGRRestockMode* controller);
  // Fills the first empty slot in play with the item's id when the item lies on it; `nextItem` is then
  // the first slot still empty, or null when the segment is full.
  bool IsItemInSegment(QGRInventoryItem& inventoryItem, QGRRestockItem*& nextItem);
  // Lights the tray items of every slot of the segment.
  void ActivateSegment();
  QGRRestockItem* GetFirstItem() const;
  void UpdateRestockSegment(float dt);

  // Every slot under the segment, inactive ones included, in tree order.
  std::vector<QGRRestockItem*> Slots() const;
  std::vector<QGRRestockItem*> RemainingItems() const;

  int m_maxItem = 4;  // slots in play

 private:
  void PlaySfx(const std::string& name);

  platform::Ref<Orvane::Audio::SfxManager> m_sfxManager;
  platform::Ref<QGRRestockMode> m_controller;
  std::vector<platform::Ref<QGRRestockItem>> m_items;
  std::vector<platform::Ref<QGRRestockItem>> m_remainingItems;
};

// A stock item in the tray: lit and draggable while its segment is current, a dark silhouette otherwise.
class QGRInventoryItem : public platform::Component {
 public:
  static constexpr float m_maxSize = 100.0f;        // canvas units, larger side of the picture
  static constexpr float m_returnDuration = 0.3f;   // seconds of the glide back to the tray

  void VisitFields(platform::FieldVisitor& v) override;

  // Hides the item and keeps its mode.
  void InitInventoryItem(QGRRestockMode* controller);
  // Shows the item dark with this grocery's picture and starts listening to drags.
  void SetData(const std::string& id, platform::SpriteRef sprite);
  void Activate(bool flag);
  void Show(bool flag);
  void UpdateInventoryItem(float dt);

  platform::Node* Node() const { return m_node.get(); }
  void SetNode(platform::Node* node) { m_node = node ? node->Handle() : platform::NodeRef(); }
  const std::string& Id() const { return m_id; }
  void SetId(std::string id) { m_id = std::move(id); }
  bool IsDraggable() const { return m_isDraggable; }
  bool IsGliding() const { return m_drag.IsGliding(); }
  platform::Vec2 PosInit() const { return m_posInit; }
  // Centred on the item's world position, its own size.
  platform::Rect Rect() const;

  platform::Ref<platform::Image> m_content;  // the item's picture

 private:
  void OnStartSwipe(const Orvane::UI::SwipeEventData& e);
  void OnSwiping(const Orvane::UI::SwipeEventData& e);
  void OnEndSwipe(const Orvane::UI::SwipeEventData& e);

  platform::Ref<QGRRestockMode> m_controller;
  DragGlide m_drag;
  bool m_isDraggable = false;
  platform::Vec2 m_posInit;
  platform::NodeRef m_node;
  std::string m_id;
};

}  // namespace Quillberry::Supermarket
