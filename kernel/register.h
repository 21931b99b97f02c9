// Registration of the kernel's components by name.
#pragma once

namespace platform {
class ComponentRegistry;
}

void RegisterKernelComponents(platform::ComponentRegistry& registry);
