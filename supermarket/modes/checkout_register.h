// Registers the self-checkout scanner, the card machine and the bag packing components by name.
#pragma once

namespace platform {
class ComponentRegistry;
}

void RegisterCheckoutComponents(platform::ComponentRegistry& registry);
