// Registration of the pretend-play behaviour components by name.
#pragma once

namespace platform {
class ComponentRegistry;
}

void RegisterBehaviourComponents(platform::ComponentRegistry& registry);
