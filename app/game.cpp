#include "app/game.h"

#include "kernel/register.h"
#include "pretend/register.h"
#include "serialization/game_persisters.h"

void RegisterGameComponents(platform::ComponentRegistry& registry) {
  RegisterKernelComponents(registry);
  Orvane::Serialization::RegisterSerializationComponents(registry);
  RegisterPretendComponents(registry);
}
