/*
 * Puts the user-interface component types into the platform registry under string names, with a
 * few methods callable by name.
 */
#include "ui/register.h"

#include "ui/alert.h"
#include "ui/draggable.h"
#include "ui/scrollable.h"
#include "ui/views.h"

void RegisterUIComponents(platform::ComponentRegistry& registry) {
  using namespace Orvane::UI;
  // Both method names bind to the variants that take just a screen id and supply the show flag
  // themselves.
  registry.Add<CScreenManager>("CScreenManager")
      .Method("ShowScreen", &CScreenManager::ShowScreenById)
      .Method("HideScreen", &CScreenManager::HideScreenById);
  registry.Add<CScreen>("CScreen");
  registry.Add<ScreenNavigator>("ScreenNavigator");
  registry.Add<UIScrollable>("UIScrollable");
  registry.Add<UIDraggable>("UIDraggable");
  registry.Add<UIMask>("UIMask");
  registry.Add<UIAlert>("UIAlert").Method("OnYes", &UIAlert::OnYes).Method("OnNo", &UIAlert::OnNo);
}
