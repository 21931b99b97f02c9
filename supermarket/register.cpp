/*
 * Fills the caller's registry with the system, aisle record, menu, lobby and small scene
 * behaviours, each under a string key. The menu also chains three methods by name onto its entry,
 * so those strings and the member functions must be kept in step.
 */
#include "supermarket/register.h"

#include "platform/registry.h"
#include "supermarket/behaviours/confetti.h"
#include "supermarket/behaviours/small_behaviours.h"
#include "supermarket/data/aisle_data.h"
#include "supermarket/lobby/characters.h"
#include "supermarket/lobby/lobby.h"
#include "supermarket/lobby/menu.h"
#include "supermarket/system/qgr_system.h"

void RegisterSupermarketComponents(platform::ComponentRegistry& registry) {
  using namespace Quillberry::Supermarket;
  registry.Add<QGRSystem>("QGRSystem");
  registry.Add<QGRAisleData>("QGRAisleData");
  // Menu, lobby and characters.
  registry.Add<QGRMenu>("QGRMenu")
      .Method("ToGame", &QGRMenu::ToGame)
      .Method("OnMoreGames1", &QGRMenu::OnMoreGames1)
      .Method("ToggleSound", &QGRMenu::ToggleSound);
  registry.Add<QGRMoreGames>("QGRMoreGames");
  registry.Add<LobbyGestureHandler>("LobbyGestureHandler");
  registry.Add<CustomerServiceController>("CustomerServiceController");
  registry.Add<QGRGiftController>("QGRGiftController");
  registry.Add<QGRCharsSelector>("QGRCharsSelector");
  // Small behaviours of the supermarket scenes.
  registry.Add<QGRConfettiController>("QGRConfettiController");
  // This class lives in Orvane::Supermarket, which the using directive above does not cover, so it
  // is spelled out; its key carries no namespace.
  registry.Add<Orvane::Supermarket::QGRMoneyRandom>("QGRMoneyRandom");
  registry.Add<QGRStopAllSfx>("QGRStopAllSfx");
  registry.Add<QGRBannerToggle>("QGRBannerToggle");
  registry.Add<QGRAdsRewarded>("QGRAdsRewarded");
}
