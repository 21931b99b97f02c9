// The cross-promotion system: downloads the maker's list of other apps and their pictures into a cache,
// adopts a downloaded list only when it differs and every picture is cached, and shows the banner and the
// popup on the scenes chosen for them.
#pragma once

#include "kernel/service_requests.h"

#include <string>
#include <vector>

#include "crosspromo/cross_promo_persister.h"
#include "crosspromo/cross_promo_utils.h"
#include "crosspromo/cross_promo_views.h"
#include "kernel/system.h"
#include "platform/component.h"
#include "platform/fields.h"
#include "platform/routine.h"
#include "pretend/runtime/system.h"

namespace CrossPromo {

class CrossPromoManager : public platform::Component, public Orvane::Core::ISystem, public Orvane::Core::ICrossPromoPopupService {
 public:
  static constexpr const char* m_folderName = CrossPromoUtils::kFolder;

  void VisitFields(platform::FieldVisitor& v) override;
  void InitSystem() override;
  void StartSystem(Orvane::Core::OrvEngine* gameEngine) override;
  void UpdateSystem(float dt) override;
  void OnChangeScene(int index) override;

  // Starts a list download unless one runs, the location is empty or the interval has not passed.
  void DownloadJson();
  void ShowBanner(int delay);
  void ShowPopup(int delay) { ShowPopup(delay, false); }
  // With isAnyScene the popup may show in every scene (the popup trigger component asks so).
  void ShowPopup(int delay, bool isAnyScene);
  // The popup request of scene components, with its delay in whole seconds.
  void ShowPopup(float delay, bool anyScene) override { ShowPopup(static_cast<int>(delay), anyScene); }
  void SetAdsStatus(bool adStatus) { m_isSystemAdsOn = adStatus; }

  bool IsDownloading() const { return m_isDownloading; }
  bool IsImagesDownloadFailed() const { return m_isImagesDownloadFailed; }
  const std::string& JsonUrl() const { return m_jsonURL; }
  CrossPromoPersister* Persister() const { return m_persister.get(); }
  CrossPromoBanner* Banner() const { return m_banner.get(); }
  CrossPromoPopup* Popup() const { return m_popup.get(); }

  bool m_isActive = true;
  std::string m_jsonUrlIOS;
  std::string m_jsonUrlAndroid;
  std::string m_jsonUrlAmazon;
  int m_loadJsonInterval = 300;  // seconds between two list downloads
  platform::Ref<CrossPromoBanner> m_banner;
  platform::Ref<CrossPromoPopup> m_popup;
  std::vector<int> m_indexSceneBanner;  // build indices that show the banner; empty becomes [0]
  std::vector<int> m_indexScenePopup;   // build indices that may show the popup; empty becomes [0]

 private:
  platform::Routine DownloadList();
  platform::Routine IconPass(bool banners);
  // Waits for a web request, giving up after the request time limit; the result stays with the web service
  // until released.
  platform::Routine WaitFor(uint32_t request, bool* timedOut);
  void EndChain();

  platform::Ref<Orvane::Pretend::PtdSystem> m_system;
  platform::Ref<CrossPromoPersister> m_persister;
  int m_currentSceneIndex = 0;
  std::string m_jsonURL;
  bool m_isImagesDownloadFailed = false;
  bool m_isDifferentVersion = false;
  bool m_isGameStart = false;
  bool m_isDownloading = false;
  bool m_isSystemAdsOn = false;
  bool m_hideAdText = false;
};

}  // namespace CrossPromo
