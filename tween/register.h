// Registration of the tween components by name.
#pragma once

namespace platform {
class ComponentRegistry;
}

void RegisterTweenComponents(platform::ComponentRegistry& registry);
