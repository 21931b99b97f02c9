/*
 * Adds the restock and rotten-item modes, with their segments and items, to the registry the
 * caller passes in. The key is a separate string, so renaming a class here does not change the
 * name it is looked up by.
 */
#include "supermarket/modes/shelf_register.h"

#include "platform/registry.h"
#include "supermarket/modes/restock_mode.h"
#include "supermarket/modes/restock_parts.h"
#include "supermarket/modes/rotten_mode.h"
#include "supermarket/modes/rotten_parts.h"

namespace Quillberry::Supermarket {

void RegisterShelfComponents(platform::ComponentRegistry& registry) {
  registry.Add<QGRRestockMode>("QGRRestockMode");
  registry.Add<QGRRestockSegment>("QGRRestockSegment");
  registry.Add<QGRRestockItem>("QGRRestockItem");
  registry.Add<QGRInventoryItem>("QGRInventoryItem");
  registry.Add<QGRRottenMode>("QGRRottenMode");
  registry.Add<QGRRottenSegment>("QGRRottenSegment");
  registry.Add<QGRRottenItem>("QGRRottenItem");
}

}  // namespace Quillberry::Supermarket
