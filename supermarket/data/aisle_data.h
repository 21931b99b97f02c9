// What an aisle sells and what the cart holds: the aisle record stored as a template per aisle, one grocery,
// one cart entry and one incremental map trip.
#pragma once

#include <array>
#include <deque>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/assets.h"
#include "platform/component.h"
#include "platform/fields.h"

namespace Quillberry::Supermarket {

// One grocery of an aisle.
struct GroceryItemData {
  std::string Id;              // unique within its aisle; equal to the m_id of the racks that offer it
  platform::SpriteRef Sprite;  // picture of the grocery
  int Price = 0;               // cents (250 for $2.50)

  void VisitFields(platform::FieldVisitor& v) {
    platform::Visit(v, "Id", Id);
    platform::Visit(v, "Sprite", Sprite, platform::Required);
    platform::Visit(v, "Price", Price, platform::AtLeast(0));
  }
};

// One cart entry.
struct GrocerySaveData {
  GrocerySaveData() = default;
  GrocerySaveData(std::string id, std::string aisleId) : Id(std::move(id)), AisleId(std::move(aisleId)) {}

  std::string Id;       // grocery id
  std::string AisleId;  // aisle the grocery was taken from
};

// One incremental map trip.
struct IncrementalMapData {
  IncrementalMapData() = default;
  explicit IncrementalMapData(std::string id) : Id(std::move(id)) {}

  std::string Id;                     // name of the map scene, which is also the scene to return to
  std::vector<std::string> AisleIds;  // aisles offered on that map
};

// Where a free or list shopping trip goes when the cart quota is full.
enum class PostGroceryMode { Scanner = 0, Cashier = 1 };
constexpr std::array<const char*, 2> FieldEnumNames(PostGroceryMode) {
  return {"Scanner", "Cashier"};
}

// One aisle's content, on the root of the template "aisledata/<Id>".
class QGRAisleData : public platform::Component {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  // Empty or repeated grocery ids and groceries without a picture or with a negative price.
  void Validate(std::vector<std::string>& problems) const override;

  // Indexes GroceryItems by id in order, stopping at the first id already indexed.
  void InitData();
  // The grocery indexed under `id`, or null. Stays valid for the life of the aisle record.
  const GroceryItemData* GetGroceryItem(const std::string& id) const;
  // Position in GroceryItems of the first grocery with this id (ignoring letter case), or -1.
  int GetGroceryItemIndex(const std::string& id) const;
  // Up to `count` distinct groceries in draw order, never the one with id `exception` (when it is not
  // empty). An aisle with fewer allowed groceries gives a shorter list, never empty slots.
  std::vector<GroceryItemData> GetRandomGroceryItems(int count, const std::string& exception) const;

  size_t IndexedCount() const { return m_items.size(); }

  std::string Id;  // equal to the template's name under "aisledata/" and to the grocery modes' m_aisleId
  platform::SpriteRef BgSprite;        // shown behind the cashier scene
  platform::SpriteRef CustomerSprite;  // not read by the game code
  float CustomerSpriteMaxSize = 0.0f;  // canvas units; not read by the game code
  int m_customerIndex = 0;             // into the checkout scenes' customer list
  int m_cashierIndex = 0;              // into the checkout scenes' cashier list
  std::vector<GroceryItemData> GroceryItems;

 private:
  // A deque keeps earlier entries in place while the index grows.
  std::deque<GroceryItemData> m_items;
  std::unordered_map<std::string, size_t> m_itemIndex;
};

}  // namespace Quillberry::Supermarket
