/*
 * Fills a component registry with the runtime's classes, each under a string equal to its class
 * name.
 */
#include "pretend/register.h"

#include "platform/registry.h"
#include "pretend/behaviours/particles.h"
#include "pretend/runtime/collision_collider.h"
#include "pretend/runtime/destruction.h"
#include "pretend/runtime/drawing.h"
#include "pretend/runtime/ground.h"
#include "pretend/runtime/layer.h"
#include "pretend/runtime/mover.h"
#include "pretend/runtime/game_controller.h"
#include "pretend/runtime/object.h"
#include "pretend/runtime/screen_controller.h"
#include "pretend/runtime/system.h"

// The registry is borrowed for the call and nothing is kept here, so the caller decides when the
// names become available. A further component needs its header included above as well as a line
// here, since Add takes the class as a template argument.
void RegisterPretendComponents(platform::ComponentRegistry& registry) {
  using namespace Orvane::Pretend;
  registry.Add<PtdGameController>("PtdGameController");
  registry.Add<PtdObject>("PtdObject");
  registry.Add<PtdSystem>("PtdSystem");
  registry.Add<PtdScreenController>("PtdScreenController");
  registry.Add<PtdParticleController>("PtdParticleController");
  registry.Add<PtdCollider>("PtdCollider");
  registry.Add<PtdGravityable>("PtdGravityable");
  registry.Add<PtdGroundable>("PtdGroundable");
  registry.Add<PtdLayerable>("PtdLayerable");
  registry.Add<PtdDestroyer>("PtdDestroyer");
  registry.Add<PtdRespawnable>("PtdRespawnable");
  registry.Add<PtdDrawer>("PtdDrawer");
  registry.Add<PtdMovable>("PtdMovable");
  registry.Add<PtdObjectMover>("PtdObjectMover");
}
