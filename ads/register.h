// Registers the ad system's components.
#pragma once

#include "platform/registry.h"

void RegisterAdComponents(platform::ComponentRegistry& registry);
