// Registers the user-interface components: screens, navigators, scrollers, draggables, masks and the alert.
#pragma once

#include "platform/registry.h"

void RegisterUIComponents(platform::ComponentRegistry& registry);
