// The supermarket's game-wide system: the state of one shopping trip that survives scene changes (selected
// aisle, cart per aisle, incremental map, loaded aisle data), the menu's sound switch, the store ambience
// and the more-games link.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ads/ad_data.h"
#include "ads/ad_managers.h"
#include "ads/ad_system.h"
#include "audio/sfx_manager.h"
#include "platform/fields.h"
#include "platform/handle.h"
#include "pretend/runtime/system.h"
#include "crosspromo/cross_promo_manager.h"
#include "prompts/rate_game.h"
#include "serialization/game_persisters.h"
#include "serialization/ptd_persister.h"
#include "supermarket/data/aisle_data.h"

namespace Quillberry::Supermarket {

class QGRSystem : public Orvane::Pretend::PtdSystem, public Orvane::Monetization::IAdReportListener {
 public:
  // The live engine's supermarket system, or null.
  static QGRSystem* Find();

  void VisitFields(platform::FieldVisitor& v) override;
  // Finds the persisters and the sound-effect manager, applies the saved sound volume and starts the store
  // ambience.
  void StartSystem(Orvane::Core::OrvEngine* gameEngine) override;
  void OnChangeScene(int index) override;
  void OnDestroy() override;
  // Banner reports of the ad network.
  void OnAdReport(const platform::AdReport& report) override;

  // --- trip state ------------------------------------------------------------------------------------
  // "" until an aisle is chosen.
  const std::string& SelectedAisle() const { return m_selectedAisle; }
  void SetSelectedAisle(std::string aisle) { m_selectedAisle = std::move(aisle); }
  const std::optional<IncrementalMapData>& SelectedIncrementalMap() const { return m_selectedIncrementalMap; }
  void SetSelectedIncrementalMap(std::optional<IncrementalMapData> map) { m_selectedIncrementalMap = std::move(map); }
  bool HasEnteredMap() const { return m_hasEnteredMap; }
  void SetHasEnteredMap(bool entered) { m_hasEnteredMap = entered; }

  // The aisle record of "aisledata/" + id, remembered for this trip; null when there is none. The record is
  // shared for the run; callers run InitData on it themselves.
  QGRAisleData* GetAisleData(const std::string& id);
  // Remembers an aisle record unless one with the same Id is already remembered.
  void AddAisleData(QGRAisleData* newData);
  // The remembered aisle records in loading order.
  std::vector<QGRAisleData*> AisleDatas() const;

  // Puts a grocery into the cart of `aisle`.
  void AddCurrentGrocery(const std::string& aisle, const std::string& item);
  // Empties the cart and forgets the incremental map and the loaded aisle data; the selected aisle and
  // HasEnteredMap stay.
  void ClearCurrentGroceries();
  // The groceries in the cart of that aisle in cart order; an aisle without a cart gives 5 random groceries
  // of the aisle when `canRandom`, else none. Ids the aisle does not know are skipped with a warning.
  std::vector<GroceryItemData> GetCurrentGroceries(const QGRAisleData* aisleData, bool canRandom) const;
  // Without an incremental map, the cart of the first loaded aisle (random when empty); with one, the carts
  // of every loaded aisle in loading order. No loaded aisle gives an empty list.
  std::vector<GroceryItemData> GetCurrentGroceries() const;
  // Groceries in the cart of that aisle.
  int GetCurrentGroceriesTotal(const std::string& aisleId) const;
  int GetGroceriesCount(const std::vector<std::string>& aisleIds) const;
  // Groceries in the carts of the incremental map's aisles; 0 without a map.
  int GetIncrementalGroceriesCount() const;
  // The cart of that aisle, or null when it has none.
  const std::vector<GrocerySaveData>* GetCart(const std::string& aisleId) const;

  // --- sound and links -------------------------------------------------------------------------------
  // The sound-effect volume is above 0. Writing sets it to 1 or 0 for this run only; the next start takes
  // the saved volume again.
  bool IsSoundOn() const;
  void SetSoundOn(bool on);
  const std::string& MoreGamesLink() const { return IsAmazon ? m_moreGamesAmazon : m_moreGamesAndroid; }
  // The ambience started by this system, so that stopping every sound can spare it; "" until started.
  const std::string& GetCurrentBGM() const override { return m_currentBGM; }
  Orvane::Audio::SfxManager* SfxManager() const { return m_sfxManager.get(); }
  int IndexScene() const { return m_indexScene; }

  // --- ads -------------------------------------------------------------------------------------------
  // Shows or hides the banner once one has loaded; before that it does nothing.
  void ShowBanner(bool flag);
  bool BannerLoaded() const { return m_bannerLoaded; }
  // Unit id of the banner in use, "" before one was requested.
  const std::string& BannerUnit() const { return m_banner; }
  Orvane::Monetization::AdInterstitialManager* InterstitialManager() const { return m_insterstitialManager.get(); }

  // --- configuration ---------------------------------------------------------------------------------
  std::string m_moreGamesAndroid;  // store link of ordinary builds
  std::string m_moreGamesAmazon;   // store link when IsAmazon
  Orvane::Monetization::KidozData m_kidozData;
  Orvane::Monetization::VexaAdsAudienceData m_vexaAdsAudience;
  Orvane::Monetization::VexaAdData m_rewardVexa;
  Orvane::Monetization::RewardAdmobData m_rewardAdmob;
  Orvane::Monetization::RewardKidozData m_rewardKidoz;
  int m_interstitialAdsFrequency = 3;          // counted scene changes between two interstitials
  Orvane::Monetization::InterstitialKidozData m_interstitialKidoz;
  Orvane::Monetization::InterstitialAdmobData m_interstitialAdmobHigh;
  Orvane::Monetization::InterstitialAdmobData m_interstitialAdmobMedium;
  Orvane::Monetization::InterstitialAppLovinData m_interstitialAppLovin;
  Orvane::Monetization::VexaAdData m_interstitialVexa;
  std::vector<int> m_sceneToShowInterstitial;  // build indexes that may show one; empty: every scene
  std::vector<Orvane::Monetization::BannerAdmobData> m_bannerAdmob;  // tried in order until one loads
  bool m_hideBanner = false;                   // no banner is ever loaded
  bool m_hideBannerOnMenu = false;             // a banner that loads while the menu (index 0) is open is hidden

 private:
  using Cart = std::pair<std::string, std::vector<GrocerySaveData>>;
  std::vector<GrocerySaveData>* FindCart(const std::string& aisleId);
  void SetUpAds(Orvane::Core::OrvEngine* gameEngine);
  platform::Routine LoadBanner(int index, float delay);
  void RequestBanner(int index);
  bool IsRatePromptDue() const;

  // Owned by their shared templates; checked handles, so a record that was not a template cannot dangle.
  std::vector<platform::Ref<QGRAisleData>> m_aisleDatas;
  std::vector<Cart> m_currentGroceries;  // per aisle id, in the order the aisles were first filled
  platform::Ref<Orvane::Audio::SfxManager> m_sfxManager;
  platform::Ref<Orvane::Serialization::GamePersisters> m_persisters;
  platform::Ref<Orvane::Pretend::PtdPersister> m_ptdPersister;
  platform::Ref<Orvane::Monetization::AdInterstitialManager> m_insterstitialManager;
  platform::Ref<Orvane::Monetization::AdSystem> m_adSystem;
  platform::Ref<RateGameSystem::RateGameManager> m_rategameManager;
  platform::Ref<CrossPromo::CrossPromoManager> m_crossPromoManager;
  std::string m_banner;  // unit id of the banner view, once created
  int m_bannerIndex = -1;
  bool m_bannerLoaded = false;
  bool m_kidozInitPending = false;
  std::string m_selectedAisle;
  int m_indexScene = 0;
  std::string m_currentBGM;
  std::optional<IncrementalMapData> m_selectedIncrementalMap;
  bool m_hasEnteredMap = false;
};

}  // namespace Quillberry::Supermarket
