#include "supermarket/register.h"

#include "platform/registry.h"
#include "supermarket/data/aisle_data.h"
#include "supermarket/system/qgr_system.h"

void RegisterSupermarketComponents(platform::ComponentRegistry& registry) {
  registry.Add<Quillberry::Supermarket::QGRSystem>("QGRSystem");
  registry.Add<Quillberry::Supermarket::QGRAisleData>("QGRAisleData");
}
