/*
 * Ties each component class of the shopping modes, the map and the hint hand to a string name in
 * the registry it is given.
 */
#include "supermarket/modes/grocery_register.h"

#include "platform/registry.h"
#include "supermarket/behaviours/hand_pointer.h"
#include "supermarket/modes/grocery_arrow.h"
#include "supermarket/modes/grocery_mode.h"
#include "supermarket/modes/grocery_rack.h"
#include "supermarket/modes/incremental_map.h"
#include "supermarket/modes/list_shop.h"

namespace Quillberry::Supermarket {

void RegisterGroceryComponents(platform::ComponentRegistry& registry) {
  registry.Add<QGRGroceryMode>("QGRGroceryMode");
  registry.Add<QGRGroceryClean>("QGRGroceryClean");
  registry.Add<QGRGroceryRack>("QGRGroceryRack");
  registry.Add<QGRGroceryItem>("QGRGroceryItem");
  registry.Add<QGRGroceryArrow>("QGRGroceryArrow");
  // This name starts with QRG, unlike its neighbours, and matches the class as spelt. Tidying the
  // string alone would part it from the class name.
  registry.Add<QRGCustomerMover>("QRGCustomerMover");
  registry.Add<QGRHandPointer>("QGRHandPointer");
  registry.Add<QGRListShop>("QGRListShop");
  registry.Add<QGRIncrementalMode>("QGRIncrementalMode");
  // The map is the one entry that also exposes methods by name. Both take no arguments and return
  // nothing, and SelectCashier calls PlayButtonSound itself.
  registry.Add<QGRIncrementalMap>("QGRIncrementalMap")
      .Method("SelectCashier", &QGRIncrementalMap::SelectCashier)
      .Method("PlayButtonSound", &QGRIncrementalMap::PlayButtonSound);
  registry.Add<QGRIncrementalMapAisle>("QGRIncrementalMapAisle");
  registry.Add<QGRLadyMap>("QGRLadyMap");
  registry.Add<QGRListShopSegment>("QGRListShopSegment");
  registry.Add<QGRListShopInventory>("QGRListShopInventory");
  registry.Add<QGRListShopInventoryItem>("QGRListShopInventoryItem");
}

}  // namespace Quillberry::Supermarket
