#include "app/game.h"

#include "audio/register.h"
#include "kernel/register.h"
#include "pretend/behaviours/register.h"
#include "pretend/register.h"
#include "serialization/game_persisters.h"
#include "tween/register.h"

void RegisterGameComponents(platform::ComponentRegistry& registry) {
  RegisterKernelComponents(registry);
  Orvane::Serialization::RegisterSerializationComponents(registry);
  RegisterPretendComponents(registry);
  RegisterBehaviourComponents(registry);
  RegisterTweenComponents(registry);
  RegisterAudioComponents(registry);
}
