/*
 * Adds the engine and scene starter types to the caller's registry under their unqualified class
 * names.
 */
#include "kernel/register.h"

#include "kernel/engine.h"
#include "kernel/scene_starter.h"
#include "platform/registry.h"

void RegisterKernelComponents(platform::ComponentRegistry& registry) {
  registry.Add<Orvane::Core::OrvEngine>("OrvEngine");
  registry.Add<Orvane::Core::SceneStarter>("SceneStarter");
}
