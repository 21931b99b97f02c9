// Registers the rate and privacy prompts' components.
#pragma once

#include "platform/registry.h"

void RegisterPromptComponents(platform::ComponentRegistry& registry);
