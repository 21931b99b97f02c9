// Every component type of the game, registered by name for the scene loader and the validator.
#pragma once

namespace platform {
class ComponentRegistry;
}

void RegisterGameComponents(platform::ComponentRegistry& registry);
