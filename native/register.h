// Registers the components that reach native device services (screen capture).
#pragma once

#include "platform/registry.h"

void RegisterNativeComponents(platform::ComponentRegistry& registry);
