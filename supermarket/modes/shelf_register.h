// Registers the restock and rotten-item components by name.
#pragma once

namespace platform {
class ComponentRegistry;
}

namespace Quillberry::Supermarket {

void RegisterShelfComponents(platform::ComponentRegistry& registry);

}  // namespace Quillberry::Supermarket
