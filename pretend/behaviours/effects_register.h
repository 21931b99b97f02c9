// Registers the effect and action behaviours: particles, event actions, canvases, stamps and scrolling
// containers.
#pragma once

#include "platform/registry.h"

void RegisterEffectComponents(platform::ComponentRegistry& registry);
