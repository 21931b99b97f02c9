// Registers the cross-promotion components.
#pragma once

#include "platform/registry.h"

void RegisterCrossPromoComponents(platform::ComponentRegistry& registry);
