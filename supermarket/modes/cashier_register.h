// Registration of the cashier counter's components by name.
#pragma once

namespace platform {
class ComponentRegistry;
}

void RegisterCashierComponents(platform::ComponentRegistry& registry);
