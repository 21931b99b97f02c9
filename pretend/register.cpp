#include "pretend/register.h"

#include "platform/registry.h"
#include "pretend/behaviours/particles.h"
#include "pretend/runtime/collision_collider.h"
#include "pretend/runtime/game_controller.h"
#include "pretend/runtime/object.h"
#include "pretend/runtime/screen_controller.h"
#include "pretend/runtime/system.h"

void RegisterPretendComponents(platform::ComponentRegistry& registry) {
  using namespace Orvane::Pretend;
  registry.Add<PtdGameController>("PtdGameController");
  registry.Add<PtdObject>("PtdObject");
  registry.Add<PtdSystem>("PtdSystem");
  registry.Add<PtdScreenController>("PtdScreenController");
  registry.Add<PtdParticleController>("PtdParticleController");
  registry.Add<PtdCollider>("PtdCollider");
}
