// Registration of the supermarket components by name.
#pragma once

namespace platform {
class ComponentRegistry;
}

void RegisterSupermarketComponents(platform::ComponentRegistry& registry);
