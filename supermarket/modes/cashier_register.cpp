/*
 * Puts the cashier mode and its counter parts into the component registry, each under a string
 * spelled exactly like its C++ class; unlike the checkout registration, it publishes no member
 * functions by name.
 */
#include "supermarket/modes/cashier_register.h"

#include "platform/registry.h"
#include "supermarket/modes/cashier_mode.h"
#include "supermarket/modes/cashier_parts.h"

void RegisterCashierComponents(platform::ComponentRegistry& registry) {
  using namespace Quillberry::Supermarket;
  registry.Add<QGRCashierMode>("QGRCashierMode");
  registry.Add<QGRSelectCashier>("QGRSelectCashier");
  registry.Add<QGRCashierBag>("QGRCashierBag");
  registry.Add<QGRCashierBagStamped>("QGRCashierBagStamped");
  registry.Add<QGRCashierSelector>("QGRCashierSelector");
  registry.Add<QGRCashierStamp>("QGRCashierStamp");
  registry.Add<QGRCashierRegister>("QGRCashierRegister");
  registry.Add<QGRCashierRegisterKey>("QGRCashierRegisterKey");
}
