/*
 * Fills the registry it is given with one entry per behaviour, tying each C++ type to a string key
 * spelled like its class; two of the entries also bind a method by name.
 */
#include "pretend/behaviours/effects_register.h"

#include "pretend/behaviours/actions.h"
#include "pretend/behaviours/canvas.h"
#include "pretend/behaviours/particles.h"

void RegisterEffectComponents(platform::ComponentRegistry& registry) {
  using namespace Orvane::Pretend;
  // Type and key are written separately, so renaming a class leaves its registered name unchanged
  // until the string is edited too.
  registry.Add<PtdAudio>("PtdAudio");
  registry.Add<PtdStopAllSfx>("PtdStopAllSfx");
  registry.Add<PtdActivator>("PtdActivator");
  registry.Add<PtdToggleActive>("PtdToggleActive");
  registry.Add<PtdNavigatorScene>("PtdNavigatorScene");
  registry.Add<PtdTextable>("PtdTextable");
  registry.Add<PtdShowCrossPromoPopUp>("PtdShowCrossPromoPopUp");
  registry.Add<PtdShowRateGame>("PtdShowRateGame");
  registry.Add<PtdRateGameCounter>("PtdRateGameCounter");
  registry.Add<PtdAdCounter>("PtdAdCounter");
  registry.Add<PtdRotationMimic>("PtdRotationMimic");
  registry.Add<PtdTweensController>("PtdTweensController");
  // Method is chained onto the new entry and pairs a string with the member function it calls.
  registry.Add<UrlButton>("UrlButton").Method("OnTap", &UrlButton::OnTap);
  registry.Add<PtdCanvas>("PtdCanvas").Method("Clear", &PtdCanvas::Clear);
  registry.Add<PtdRenderer>("PtdRenderer");
  registry.Add<PtdScrollable>("PtdScrollable");
  registry.Add<PtdParticleController>("PtdParticleController");
  registry.Add<PtdCircularParticleController>("PtdCircularParticleController");
  registry.Add<PtdShowGameParticle>("PtdShowGameParticle");
}
