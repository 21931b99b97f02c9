/*
 * Adds the cross-promotion component types to the registry under their unqualified class names,
 * and ties the popup's close handler and both icons' press handlers to string names.
 */
#include "crosspromo/register.h"

#include "crosspromo/cross_promo_manager.h"

void RegisterCrossPromoComponents(platform::ComponentRegistry& registry) {
  using namespace CrossPromo;
  registry.Add<CrossPromoManager>("CrossPromoManager");
  registry.Add<CrossPromoPersister>("CrossPromoPersister");
  registry.Add<CrossPromoBanner>("CrossPromoBanner");
  registry.Add<CrossPromoPopup>("CrossPromoPopup").Method("OnClose", &CrossPromoPopup::OnClose);
  registry.Add<BannerIcon>("BannerIcon").Method("OnPress", &BannerIcon::OnPress);
  registry.Add<PopupIcon>("PopupIcon").Method("OnPress", &PopupIcon::OnPress);
}
