// Registration of the pretend-play runtime's components by name.
#pragma once

namespace platform {
class ComponentRegistry;
}

void RegisterPretendComponents(platform::ComponentRegistry& registry);
