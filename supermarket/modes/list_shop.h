// Shopping from a picture list: the wall is split into segments shown one after another, and only
// groceries on the list go into the cart.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/component.h"
#include "platform/components/image.h"
#include "platform/fields.h"
#include "platform/handle.h"
#include "supermarket/modes/grocery_mode.h"
#include "util/lerp.h"

namespace Quillberry::Supermarket {

class QGRListShop;

// One entry of the list: a picture and the grocery id it stands for.
class QGRListShopInventoryItem : public platform::Component {
 public:
  static constexpr float kMaxSize = 100.0f;  // canvas units, larger side of the picture

  void VisitFields(platform::FieldVisitor& v) override;
  void SetData(const std::string& id, platform::SpriteRef sprite);
  void Show(bool flag);
  const std::string& Id() const { return m_id; }
  void SetId(std::string id) { m_id = std::move(id); }

  platform::Ref<platform::Image> m_image;  // the node's own image when not set

 private:
  std::string m_id;
};

class QGRListShopInventory : public platform::Component {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  // Collects every entry under the list, inactive ones too, in tree order.
  void InitInventory();
  // Fills the next free entry; false when the list is full.
  bool OnSetInventory(const std::string& id, platform::SpriteRef sprite);
  bool Contains(const std::string& id) const;
  // Hides and drops the first entry with the id.
  void OnCarted(const std::string& id);
  int Count() const { return static_cast<int>(m_items.size()); }
  int Capacity() const { return static_cast<int>(m_all.size()); }

 private:
  std::vector<platform::Ref<QGRListShopInventoryItem>> m_all;
  std::vector<platform::Ref<QGRListShopInventoryItem>> m_items;
  int m_cur = 0;
  bool m_warnedFull = false;
};

class QGRListShopSegment : public platform::Component {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  // Puts `m_maxItem` distinct racks of the segment on the list, drawn at random.
  void InitSegment(QGRListShop* controller);
  void Show(bool flag);
  const std::vector<std::string>& RemainingItems() const { return m_remainingItems; }

  int m_maxItem = 4;

 private:
  QGRListShop* m_controller = nullptr;
  std::vector<platform::Ref<QGRGroceryRack>> m_racks;
  std::vector<std::string> m_remainingItems;
};

class QGRListShop : public QGRGroceryMode {
 public:
  static constexpr float kSegmentGlide = 2.0f;  // seconds of the wall glide to the next segment
  static constexpr int kEntriesAtSegmentChange = 4;

  QGRListShop() {
    m_maxItem = 5;
    m_paralaxRatio = 0.6f;
  }

  void VisitFields(platform::FieldVisitor& v) override;
  void InitComponent(Orvane::Core::ISceneStarter* sceneStarter,
                     Orvane::Pretend::IGameController* gameController) override;
  void UpdateComponent(float dt) override;
  bool IsInCart(IGroceryItem& item) override;
  std::string GetStartShopSoundId() override;

  void SetInventoryItem(const std::string& id);
  void SetNextSegment();

  int SegmentIdx() const { return m_segmentIdx; }
  bool IsGliding() const { return m_lerperBg.has_value(); }
  QGRListShopInventory* Inventory() const { return m_inventory.get(); }

  std::vector<platform::Ref<QGRListShopSegment>> m_segments;
  platform::Ref<QGRListShopInventory> m_inventory;
  float m_segmentMovementRatio = 1.0f;

 private:
  int m_segmentIdx = 0;
  std::optional<Orvane::Generic::CLerp> m_lerperBg;
};

}  // namespace Quillberry::Supermarket
