/*
 * Keeps an aisle's groceries in two forms: the GroceryItems list as loaded, and a copy indexed by
 * id that InitData builds. GetGroceryItem reads only the indexed copy, so it finds nothing until
 * InitData has run. The position lookup and the random draw work on the list itself and don't need
 * the index.
 */
#include "supermarket/data/aisle_data.h"

#include <unordered_set>

#include "util/math_ext.h"
#include "util/string_ext.h"

namespace Quillberry::Supermarket {

void QGRAisleData::VisitFields(platform::FieldVisitor& v) {
  platform::Component::VisitFields(v);
  platform::Visit(v, "Id", Id);
  platform::Visit(v, "BgSprite", BgSprite);
  platform::Visit(v, "CustomerSprite", CustomerSprite);
  platform::Visit(v, "CustomerSpriteMaxSize", CustomerSpriteMaxSize);
  platform::Visit(v, "m_customerIndex", m_customerIndex);
  platform::Visit(v, "m_cashierIndex", m_cashierIndex);
  platform::Visit(v, "GroceryItems", GroceryItems);
}

void QGRAisleData::Validate(std::vector<std::string>& problems) const {
  if (Id.empty()) problems.push_back("Id is empty");
  std::unordered_set<std::string> seen;
  for (size_t i = 0; i < GroceryItems.size(); ++i) {
    const GroceryItemData& item = GroceryItems[i];
    const std::string where = "GroceryItems[" + std::to_string(i) + "]";
    if (item.Id.empty()) problems.push_back(where + ".Id is empty");
    // The index stops at a repeated id, so every grocery after it would be unknown to the checkout scenes.
    else if (!seen.insert(item.Id).second) problems.push_back(where + ".Id \"" + item.Id + "\" is repeated");
  }
}

// Ids A, B, A, C index A and B, then stop, leaving C out. A second call on the same list returns
// at its first item, so nothing is indexed twice.
void QGRAisleData::InitData() {
  for (const GroceryItemData& item : GroceryItems) {
    if (m_itemIndex.count(item.Id)) return;
    // The size before the push is the position the new item is about to take, so this line must
    // come first.
    m_itemIndex.emplace(item.Id, m_items.size());
    m_items.push_back(item);
  }
}

// The id must match in letter case too, unlike in GetGroceryItemIndex.
const GroceryItemData* QGRAisleData::GetGroceryItem(const std::string& id) const {
  auto it = m_itemIndex.find(id);
  return it == m_itemIndex.end() ? nullptr : &m_items[it->second];
}

int QGRAisleData::GetGroceryItemIndex(const std::string& id) const {
  for (size_t i = 0; i < GroceryItems.size(); ++i)
    if (Orvane::StringExt::IsEqual(GroceryItems[i].Id, id)) return static_cast<int>(i);
  return -1;
}

std::vector<GroceryItemData> QGRAisleData::GetRandomGroceryItems(int count, const std::string& exception) const {
  std::vector<int> exclusions;
  // An unknown id adds -1, which lies outside the drawn positions and so rules out no grocery.
  if (!exception.empty()) exclusions.push_back(GetGroceryItemIndex(exception));
  const std::vector<int> picks =
      Orvane::MathExtensions::GetUniqueRandomValue(0, static_cast<int>(GroceryItems.size()), count, exclusions);
  std::vector<GroceryItemData> out;
  out.reserve(picks.size());
  for (int i : picks) out.push_back(GroceryItems[static_cast<size_t>(i)]);
  return out;
}

}  // namespace Quillberry::Supermarket
