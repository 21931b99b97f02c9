/*
 * Keeps the shopping trip's state, starts the store ambience and drives the ads. StartSystem looks
 * up the other systems first, because volume, ambience and ad setup all use those handles.
 * Groceries are stored as ids in one cart per aisle and turned back into full items through the
 * remembered aisle records when a mode asks for them. Banners run as a chain: LoadBanner waits and
 * picks a unit, RequestBanner asks the network for it, and OnAdReport shows it or starts the chain
 * again at the next unit. Scene changes feed the interstitial counter.
 */
#include "supermarket/system/qgr_system.h"

#include "ads/adapters.h"
#include "audio/audio_system.h"

#include <algorithm>
#include <cctype>
#include "kernel/engine.h"
#include "platform/node.h"
#include "platform/runtime.h"
#include "supermarket/system/constants.h"

namespace Quillberry::Supermarket {

namespace {

constexpr int kRandomCartSize = 5;

// Drops the text silently when no runtime is current, so callers need no check of their own.
void Warn(const std::string& text) {
  if (platform::Runtime* rt = platform::Runtime::Current()) rt->GetLog().Warning(text);
}

}  // namespace

QGRSystem* QGRSystem::Find() {
  Orvane::Core::OrvEngine* engine = Orvane::Core::OrvEngine::Instance();
  return engine ? engine->GetSystem<QGRSystem>() : nullptr;
}

// Covers the configuration only; cart, selected aisle and banner progress are run-time state and
// are not visited. The strings are the keys of the fields, so renaming a member must not change
// its string.
void QGRSystem::VisitFields(platform::FieldVisitor& v) {
  PtdSystem::VisitFields(v);
  platform::Visit(v, "m_moreGamesAndroid", m_moreGamesAndroid);
  platform::Visit(v, "m_moreGamesAmazon", m_moreGamesAmazon);
  platform::Visit(v, "m_kidozData", m_kidozData);
  platform::Visit(v, "m_vexaAdsAudience", m_vexaAdsAudience);
  platform::Visit(v, "m_rewardVexa", m_rewardVexa);
  platform::Visit(v, "m_rewardAdmob", m_rewardAdmob);
  platform::Visit(v, "m_rewardKidoz", m_rewardKidoz);
  platform::Visit(v, "m_interstitialAdsFrequency", m_interstitialAdsFrequency, platform::Range{0, 1000});
  platform::Visit(v, "m_interstitialKidoz", m_interstitialKidoz);
  platform::Visit(v, "m_interstitialAdmobHigh", m_interstitialAdmobHigh);
  platform::Visit(v, "m_interstitialAdmobMedium", m_interstitialAdmobMedium);
  platform::Visit(v, "m_interstitialAppLovin", m_interstitialAppLovin);
  platform::Visit(v, "m_interstitialVexa", m_interstitialVexa);
  platform::Visit(v, "m_sceneToShowInterstitial", m_sceneToShowInterstitial);
  platform::Visit(v, "m_bannerAdmob", m_bannerAdmob);
  platform::Visit(v, "m_hideBanner", m_hideBanner);
  platform::Visit(v, "m_hideBannerOnMenu", m_hideBannerOnMenu);
}

void QGRSystem::StartSystem(Orvane::Core::OrvEngine* gameEngine) {
  PtdSystem::StartSystem(gameEngine);

  if (gameEngine) {
    m_adSystem = gameEngine->GetSystem<Orvane::Monetization::AdSystem>();
    if (m_adSystem) m_insterstitialManager = m_adSystem->GetManager<Orvane::Monetization::AdInterstitialManager>();
    m_rategameManager = gameEngine->GetSystem<RateGameSystem::RateGameManager>();
    m_crossPromoManager = gameEngine->GetSystem<CrossPromo::CrossPromoManager>();
    m_persisters = gameEngine->GetSystem<Orvane::Serialization::GamePersisters>();
    if (auto* audio = gameEngine->GetSystem<Orvane::Audio::AudioSystem>())
      m_sfxManager = audio->GetManager<Orvane::Audio::SfxManager>();
  }
  if (m_persisters) m_ptdPersister = m_persisters->GetPersister<Orvane::Pretend::PtdPersister>();
  if (m_crossPromoManager) m_crossPromoManager->SetAdsStatus(true);

  // The saved volume is set before the ambience starts further down, so the first sound already
  // plays at that level. With both the manager and the persister missing, only the first warning
  // is logged.
  if (m_sfxManager && m_ptdPersister) {
    m_sfxManager->SetVolume(m_ptdPersister->SoundVolume());
  } else if (!m_sfxManager) {
    Warn("QGRSystem: no sound-effect manager, the store plays no sounds");
  } else {
    Warn("QGRSystem: no PtdPersister, the saved sound volume is not applied");
  }

  m_aisleDatas.clear();

  // The check keeps a second copy of the ambience from starting over one that is already playing.
  if (m_sfxManager && !m_sfxManager->IsSoundPlaying(Constants::SfxBackground)) {
    m_sfxManager->PlaySound(Constants::SfxBackground, -1, 0.0f, false);
    m_currentBGM = Constants::SfxBackground;
  }

  SetUpAds(gameEngine);
}

// Rewards come first and need only the ad system. Everything after the HasInitialized check,
// including the report listeners and the first banner, is skipped when the interstitial manager is
// absent or was initialised before.
void QGRSystem::SetUpAds(Orvane::Core::OrvEngine* gameEngine) {
  using namespace Orvane::Monetization;
  (void)gameEngine;
  AdSystem* ads = m_adSystem.get();
  if (!ads) return;
  AdRewardManager* rewards = ads->GetManager<AdRewardManager>();
  m_vexaAdsAudience.Init(IsAmazon, *ads);
  if (rewards) {
    if (m_rewardVexa.m_shouldLoad) rewards->Add(std::make_shared<VexaAdReward>(*ads, m_rewardVexa));
    if (m_rewardAdmob.m_shouldLoad) rewards->Add(std::make_shared<AdMobReward>(*ads, m_rewardAdmob));
  }
  if (m_kidozData.m_shouldLoad) {
    // Both credentials travel as one string joined by a colon: "a" and "b" are passed as "a:b".
    ads->InitializeNetwork("kidoz", m_kidozData.m_publisherId + ":" + m_kidozData.m_securityToken);
    if (rewards) rewards->Add(std::make_shared<KidozReward>(*ads, m_rewardKidoz.m_showOrder));
  }
  AdInterstitialManager* interstitials = m_insterstitialManager.get();
  if (!interstitials || interstitials->HasInitialized()) return;
  interstitials->Init(m_interstitialAdsFrequency);
  // The Kidoz interstitial is not added here; the flag tells OnAdReport to add it when the network
  // reports that it is initialised.
  if (m_kidozData.m_shouldLoad) m_kidozInitPending = true;
  if (m_interstitialAdmobHigh.m_shouldLoad)
    interstitials->Add(std::make_shared<AdMobInterstitial>(*ads, m_interstitialAdmobHigh));
  // AppLovin and Vexa sit inside this branch, so their own switches count only while the medium
  // AdMob interstitial is enabled.
  if (m_interstitialAdmobMedium.m_shouldLoad) {
    interstitials->Add(std::make_shared<AdMobInterstitial>(*ads, m_interstitialAdmobMedium));
    if (m_interstitialAppLovin.m_shouldLoad)
      interstitials->Add(std::make_shared<AppLovinInterstitial>(*ads, m_interstitialAppLovin));
    if (m_interstitialVexa.m_shouldLoad)
      interstitials->Add(std::make_shared<VexaAdInterstitial>(*ads, m_interstitialVexa));
  }
  ads->AddReportListener("admob", this);
  ads->AddReportListener("kidoz", this);
  if (!m_hideBanner) StartRoutine(LoadBanner(0, 0.1f));
}

// Tries one banner unit per run. Moving on means starting a new routine with the next index, so
// each attempt gets its own delay.
platform::Routine QGRSystem::LoadBanner(int index, float delay) {
  co_await platform::WaitSeconds(delay);
  platform::Runtime* rt = platform::Runtime::Current();
  if (!rt) co_return;
  // Ends the chain: with two units configured, index 2 stops here and no further attempt is
  // scheduled.
  if (index >= static_cast<int>(m_bannerAdmob.size())) {
    rt->GetLog().Info("****** try to load admob banner, but reached limit count");
    co_return;
  }
  const std::string& unit = m_bannerAdmob[static_cast<size_t>(index)].UnitId();
  if (unit.empty()) {
    StartRoutine(LoadBanner(index + 1, 0.5f));
    rt->GetLog().Info("****** try to load admob banner, but id is empty, try next id..");
    co_return;
  }
  Orvane::Monetization::AdSystem* ads = m_adSystem.get();
  if (!ads) co_return;
  ads->InitializeNetwork("admob", "");
  // The banner is built on the next frame update, as the network's completion would run it.
  ads->Post(platform::WhileAlive(this, [this, index] { RequestBanner(index); }));
}

// Runs later from a posted callback, so the runtime, the ad system and the index are checked
// again. Blanks around the configured id are trimmed, turning " unit1 " into "unit1", because
// OnAdReport compares the id exactly.
void QGRSystem::RequestBanner(int index) {
  platform::Runtime* rt = platform::Runtime::Current();
  Orvane::Monetization::AdSystem* ads = m_adSystem.get();
  if (!rt || !ads || index < 0 || index >= static_cast<int>(m_bannerAdmob.size())) return;
  std::string unit = m_bannerAdmob[static_cast<size_t>(index)].UnitId();
  while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back()))) unit.pop_back();
  while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.front()))) unit.erase(unit.begin());
  // Stored before Load is called, so that a report arriving during the call already finds the unit
  // it has to match.
  m_banner = unit;
  m_bannerIndex = index;
  rt->GetLog().Info("****** try to load admob banner : " + unit);
  if (platform::IAdNetwork* net = ads->Network("admob")) net->Load(platform::AdFormat::Banner, unit);
}

void QGRSystem::OnAdReport(const platform::AdReport& report) {
  platform::Runtime* rt = platform::Runtime::Current();
  if (!rt) return;
  if (report.network == "kidoz" && report.event == platform::AdEvent::Initialized && m_kidozInitPending) {
    // Cleared before the interstitial is added, so a repeated initialisation report does not add a
    // second one.
    m_kidozInitPending = false;
    rt->GetLog().Info("kidoz init success, init interstitial");
    if (auto* interstitials = m_insterstitialManager.get(); interstitials && m_adSystem)
      interstitials->Add(std::make_shared<Orvane::Monetization::KidozInterstitial>(*m_adSystem.get(), m_interstitialKidoz.m_showOrder));
    return;
  }
  // Lets through only reports for the unit now being requested. Once a banner has loaded, later
  // banner reports are ignored, so a late failure cannot restart the chain.
  if (report.network != "admob" || report.format != platform::AdFormat::Banner || m_banner.empty() ||
      report.unitId != m_banner || m_bannerLoaded)
    return;
  if (report.event == platform::AdEvent::Loaded) {
    m_bannerLoaded = true;
    if (m_adSystem)
      if (platform::IAdNetwork* net = m_adSystem->Network("admob")) net->Show(platform::AdFormat::Banner, m_banner);
    rt->GetLog().Info("****** load admob banner  success : " + m_banner);
    // ShowBanner does nothing until m_bannerLoaded is set, which is why the flag is raised at the
    // top of this branch.
    if (m_hideBannerOnMenu && m_indexScene == 0) ShowBanner(false);
  } else if (report.event == platform::AdEvent::LoadFailed) {
    rt->GetLog().Info("*****load admob banner  failed : " + report.message + " " + m_banner);
    const int next = m_bannerIndex + 1;
    // Forgetting the failed unit makes further reports about it fall through the filter above. If
    // unit 0 fails, LoadBanner starts with index 1 after one second.
    m_banner.clear();
    StartRoutine(LoadBanner(next, 1.0f));
  }
}

void QGRSystem::ShowBanner(bool flag) {
  if (!m_bannerLoaded) return;
  if (m_adSystem)
    if (platform::IAdNetwork* net = m_adSystem->Network("admob")) {
      if (flag)
        net->Show(platform::AdFormat::Banner, m_banner);
      else
        net->Hide(platform::AdFormat::Banner, m_banner);
    }
  if (platform::Runtime* rt = platform::Runtime::Current()) rt->GetLog().Info(flag ? "show banner" : "hide banner");
}

// Without a rating manager this is false, so scene changes then go on counting towards
// interstitials.
bool QGRSystem::IsRatePromptDue() const {
  const RateGameSystem::RateGameManager* rate = m_rategameManager.get();
  return rate && rate->IsExceedCounter() && !rate->IsStopShowRate();
}

void QGRSystem::OnDestroy() {
  // The ad system holds a pointer to this object as listener, so it is withdrawn before the base
  // class tears down.
  if (m_adSystem) m_adSystem->RemoveReportListener(this);
  PtdSystem::OnDestroy();
}

void QGRSystem::OnChangeScene(int index) {
  PtdSystem::OnChangeScene(index);
  // Recorded before any early return, because OnAdReport reads it to tell whether the menu is
  // open.
  m_indexScene = index;
  // A scene change that brings the rating prompt counts no interstitial.
  if (IsRatePromptDue()) return;
  Orvane::Monetization::AdInterstitialManager* interstitials = m_insterstitialManager.get();
  if (!interstitials) return;
  // Counts the change even when the scene may not show an interstitial. With a list holding only
  // 2, entering scene 1 advances the counter but skips CheckCounter.
  interstitials->AddInterval();
  if (m_sceneToShowInterstitial.empty() ||
      std::find(m_sceneToShowInterstitial.begin(), m_sceneToShowInterstitial.end(), index) !=
          m_sceneToShowInterstitial.end())
    interstitials->CheckCounter();
}

// The id "dairy" loads "aisledata/dairy". The result is the component on the template's own root,
// not a copy, so a change made through it is seen by everyone using that template.
QGRAisleData* QGRSystem::GetAisleData(const std::string& id) {
  platform::Runtime* rt = platform::Runtime::Current();
  if (!rt || id.empty()) return nullptr;
  const std::string path = "aisledata/" + id;
  const platform::TemplateRef tmpl = rt->GetResources().LoadTemplate(path);
  if (!tmpl || !tmpl->root) return nullptr;  // the resource layer has logged why
  QGRAisleData* data = tmpl->root->GetComponent<QGRAisleData>();
  if (!data) {
    rt->GetLog().Error("aisle template " + path + " carries no QGRAisleData");
    return nullptr;
  }
  // The cart is filled under the requested id and read back under the record's Id.
  if (data->Id != id) rt->GetLog().Warning("aisle template " + path + " carries the Id \"" + data->Id + "\"");
  AddAisleData(data);
  return data;
}

// The first record with an Id wins and later ones are dropped. Handles whose record is gone are
// skipped in the comparison, so they do not block adding it again.
void QGRSystem::AddAisleData(QGRAisleData* newData) {
  if (!newData) return;
  for (const auto& ref : m_aisleDatas)
    if (const QGRAisleData* d = ref.get(); d && d->Id == newData->Id) return;
  m_aisleDatas.emplace_back(newData);
}

std::vector<QGRAisleData*> QGRSystem::AisleDatas() const {
  std::vector<QGRAisleData*> out;
  for (const auto& ref : m_aisleDatas)
    if (QGRAisleData* d = ref.get()) out.push_back(d);
  return out;
}

// The pointer leads into m_currentGroceries and is valid only until that vector grows or is
// cleared.
std::vector<GrocerySaveData>* QGRSystem::FindCart(const std::string& aisleId) {
  for (Cart& c : m_currentGroceries)
    if (c.first == aisleId) return &c.second;
  return nullptr;
}

const std::vector<GrocerySaveData>* QGRSystem::GetCart(const std::string& aisleId) const {
  for (const Cart& c : m_currentGroceries)
    if (c.first == aisleId) return &c.second;
  return nullptr;
}

// A cart is created with its first item, so an aisle either has no cart or a filled one. The same
// item added twice gives two entries, and both are counted.
void QGRSystem::AddCurrentGrocery(const std::string& aisle, const std::string& item) {
  std::vector<GrocerySaveData>* cart = FindCart(aisle);
  if (!cart) {
    m_currentGroceries.emplace_back(aisle, std::vector<GrocerySaveData>{});
    // Taken after emplace_back, since growing the vector may move the carts.
    cart = &m_currentGroceries.back().second;
  }
  cart->emplace_back(item, aisle);
}

void QGRSystem::ClearCurrentGroceries() {
  m_currentGroceries.clear();
  m_selectedIncrementalMap.reset();
  m_aisleDatas.clear();
}

std::vector<GroceryItemData> QGRSystem::GetCurrentGroceries(const QGRAisleData* aisleData, bool canRandom) const {
  std::vector<GroceryItemData> out;
  if (!aisleData) return out;
  // A cart that exists is final: if the aisle knows none of its ids the result is empty, and no
  // random groceries replace them.
  if (const std::vector<GrocerySaveData>* cart = GetCart(aisleData->Id)) {
    out.reserve(cart->size());
    for (const GrocerySaveData& saved : *cart) {
      if (const GroceryItemData* item = aisleData->GetGroceryItem(saved.Id))
        out.push_back(*item);
      else
        Warn("grocery \"" + saved.Id + "\" is not in aisle \"" + aisleData->Id + "\", skipped");
    }
    return out;
  }
  // The random pick is not written to a cart, so the next call may return other groceries and the
  // aisle's total stays 0.
  if (canRandom) return aisleData->GetRandomGroceryItems(kRandomCartSize, "");
  return out;
}

std::vector<GroceryItemData> QGRSystem::GetCurrentGroceries() const {
  const std::vector<QGRAisleData*> aisles = AisleDatas();
  if (!m_selectedIncrementalMap) {
    if (aisles.empty()) {
      Warn("no aisle data loaded, no groceries to show");
      return {};
    }
    // Only the first remembered aisle counts here, even when several are loaded.
    return GetCurrentGroceries(aisles.front(), true);
  }
  std::vector<GroceryItemData> out;
  for (const QGRAisleData* aisle : aisles) {
    // Random filling is off, so an aisle the child took nothing from adds nothing: carts of 3, 0
    // and 2 known items give 5.
    std::vector<GroceryItemData> part = GetCurrentGroceries(aisle, false);
    out.insert(out.end(), part.begin(), part.end());
  }
  return out;
}

// Counts saved entries without looking them up, so ids the aisle does not know are included,
// though GetCurrentGroceries leaves them out.
int QGRSystem::GetCurrentGroceriesTotal(const std::string& aisleId) const {
  const std::vector<GrocerySaveData>* cart = GetCart(aisleId);
  return cart ? static_cast<int>(cart->size()) : 0;
}

// An id listed twice is counted twice: a cart of 3 named two times gives 6.
int QGRSystem::GetGroceriesCount(const std::vector<std::string>& aisleIds) const {
  int total = 0;
  for (const std::string& id : aisleIds) total += GetCurrentGroceriesTotal(id);
  return total;
}

// Goes by the map's own aisle ids, so an aisle's cart counts even when its record is not loaded.
int QGRSystem::GetIncrementalGroceriesCount() const {
  return m_selectedIncrementalMap ? GetGroceriesCount(m_selectedIncrementalMap->AisleIds) : 0;
}

bool QGRSystem::IsSoundOn() const { return m_sfxManager && m_sfxManager->Volume() > 0.0f; }

// The earlier level is not remembered: a volume of 0.4 switched off and on again comes back as 1.
void QGRSystem::SetSoundOn(bool on) {
  if (m_sfxManager) m_sfxManager->SetVolume(on ? 1.0f : 0.0f);
}

}  // namespace Quillberry::Supermarket
