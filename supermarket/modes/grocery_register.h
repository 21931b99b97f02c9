// Registers the grocery shopping components and the hint hand by name.
#pragma once

namespace platform {
class ComponentRegistry;
}

namespace Quillberry::Supermarket {

void RegisterGroceryComponents(platform::ComponentRegistry& registry);

}  // namespace Quillberry::Supermarket
