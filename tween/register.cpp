/*
 * Adds the tween components to the registry, each under the name of its class, and binds method
 * names for two of them.
 */
#include "tween/register.h"

#include "platform/registry.h"
#include "tween/components.h"

void RegisterTweenComponents(platform::ComponentRegistry& registry) {
  using namespace Orvane::Tween;
  registry.Add<TweenMove>("TweenMove");
  registry.Add<TweenFade>("TweenFade");
  registry.Add<TweenScale>("TweenScale");
  registry.Add<TweenRotation>("TweenRotation");
  registry.Add<TweenColor>("TweenColor");
  registry.Add<TweenNumber>("TweenNumber");
  // The string is separate from the member pointer, so renaming the C++ method does not change the
  // registered name.
  registry.Add<TweenSpriteAnim>("TweenSpriteAnim").Method("Replay", &TweenSpriteAnim::Replay);
  registry.Add<TweenChainer>("TweenChainer")
      .Method("Play", &TweenChainer::Play)
      .Method("Stop", &TweenChainer::Stop)
      .Method("FastForward", &TweenChainer::FastForward)
      .Method("Replay", &TweenChainer::Replay);
}
