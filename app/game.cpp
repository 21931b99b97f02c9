/*
 * Gathers the registration functions of the game's modules into one call, so that a played run and
 * a content check know the same component types. RunApp makes the call before it boots the scene
 * and ValidateApp before it checks the content, because component names have to be known by then.
 */
#include "app/game.h"

#include "ads/register.h"
#include "audio/register.h"
#include "crosspromo/register.h"
#include "prompts/register.h"
#include "kernel/register.h"
#include "native/register.h"
#include "pretend/behaviours/register.h"
#include "pretend/register.h"
#include "serialization/game_persisters.h"
#include "supermarket/modes/cashier_register.h"
#include "supermarket/modes/checkout_register.h"
#include "supermarket/modes/grocery_register.h"
#include "supermarket/modes/shelf_register.h"
#include "supermarket/register.h"
#include "tween/register.h"
#include "ui/register.h"

// A new module's registration function has to be added here; RunApp and ValidateApp make no other
// registration call.
void RegisterGameComponents(platform::ComponentRegistry& registry) {
  RegisterKernelComponents(registry);
  Orvane::Serialization::RegisterSerializationComponents(registry);
  RegisterPretendComponents(registry);
  RegisterBehaviourComponents(registry);
  RegisterTweenComponents(registry);
  RegisterUIComponents(registry);
  RegisterNativeComponents(registry);
  RegisterAudioComponents(registry);
  RegisterAdComponents(registry);
  RegisterPromptComponents(registry);
  RegisterCrossPromoComponents(registry);
  RegisterSupermarketComponents(registry);
  RegisterCashierComponents(registry);
  Quillberry::Supermarket::RegisterGroceryComponents(registry);
  Quillberry::Supermarket::RegisterShelfComponents(registry);
  RegisterCheckoutComponents(registry);
}
