#include "supermarket/system/qgr_system.h"

#include "audio/audio_system.h"
#include "kernel/engine.h"
#include "platform/node.h"
#include "platform/runtime.h"
#include "supermarket/system/constants.h"

namespace Quillberry::Supermarket {

namespace {

constexpr int kRandomCartSize = 5;

void Warn(const std::string& text) {
  if (platform::Runtime* rt = platform::Runtime::Current()) rt->GetLog().Warning(text);
}

}  // namespace

QGRSystem* QGRSystem::Find() {
  Orvane::Core::OrvEngine* engine = Orvane::Core::OrvEngine::Instance();
  return engine ? engine->GetSystem<QGRSystem>() : nullptr;
}

void QGRSystem::VisitFields(platform::FieldVisitor& v) {
  PtdSystem::VisitFields(v);
  platform::Visit(v, "m_moreGamesAndroid", m_moreGamesAndroid);
  platform::Visit(v, "m_moreGamesAmazon", m_moreGamesAmazon);
  platform::Visit(v, "m_interstitialAdsFrequency", m_interstitialAdsFrequency);
  platform::Visit(v, "m_sceneToShowInterstitial", m_sceneToShowInterstitial);
  platform::Visit(v, "m_hideBanner", m_hideBanner);
  platform::Visit(v, "m_hideBannerOnMenu", m_hideBannerOnMenu);
}

void QGRSystem::StartSystem(Orvane::Core::OrvEngine* gameEngine) {
  PtdSystem::StartSystem(gameEngine);

  if (gameEngine) {
    m_persisters = gameEngine->GetSystem<Orvane::Serialization::GamePersisters>();
    if (auto* audio = gameEngine->GetSystem<Orvane::Audio::AudioSystem>())
      m_sfxManager = audio->GetManager<Orvane::Audio::SfxManager>();
  }
  if (m_persisters) m_ptdPersister = m_persisters->GetPersister<Orvane::Pretend::PtdPersister>();
  // The ad system's interstitial manager, the rating prompt and the cross-promotion manager are looked up
  // here, and the cross-promotion manager told that ads are active, once those systems are part of the game.

  if (m_sfxManager && m_ptdPersister) {
    m_sfxManager->SetVolume(m_ptdPersister->SoundVolume());
  } else if (!m_sfxManager) {
    Warn("QGRSystem: no sound-effect manager, the store plays no sounds");
  } else {
    Warn("QGRSystem: no PtdPersister, the saved sound volume is not applied");
  }

  m_aisleDatas.clear();

  if (m_sfxManager && !m_sfxManager->IsSoundPlaying(Constants::SfxBackground)) {
    m_sfxManager->PlaySound(Constants::SfxBackground, -1, 0.0f, false);
    m_currentBGM = Constants::SfxBackground;
  }

  // The ad configuration is handed to the ad system here (rewarded and interstitial networks, then the
  // banner unless m_hideBanner), once the ad system is part of the game.
}

void QGRSystem::OnChangeScene(int index) {
  PtdSystem::OnChangeScene(index);
  m_indexScene = index;
  // The rating-prompt check and the interstitial count (m_sceneToShowInterstitial) run here once the rating
  // and ad systems are part of the game.
}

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

void QGRSystem::AddCurrentGrocery(const std::string& aisle, const std::string& item) {
  std::vector<GrocerySaveData>* cart = FindCart(aisle);
  if (!cart) {
    m_currentGroceries.emplace_back(aisle, std::vector<GrocerySaveData>{});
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
    return GetCurrentGroceries(aisles.front(), true);
  }
  std::vector<GroceryItemData> out;
  for (const QGRAisleData* aisle : aisles) {
    std::vector<GroceryItemData> part = GetCurrentGroceries(aisle, false);
    out.insert(out.end(), part.begin(), part.end());
  }
  return out;
}

int QGRSystem::GetCurrentGroceriesTotal(const std::string& aisleId) const {
  const std::vector<GrocerySaveData>* cart = GetCart(aisleId);
  return cart ? static_cast<int>(cart->size()) : 0;
}

int QGRSystem::GetGroceriesCount(const std::vector<std::string>& aisleIds) const {
  int total = 0;
  for (const std::string& id : aisleIds) total += GetCurrentGroceriesTotal(id);
  return total;
}

int QGRSystem::GetIncrementalGroceriesCount() const {
  return m_selectedIncrementalMap ? GetGroceriesCount(m_selectedIncrementalMap->AisleIds) : 0;
}

bool QGRSystem::IsSoundOn() const { return m_sfxManager && m_sfxManager->Volume() > 0.0f; }

void QGRSystem::SetSoundOn(bool on) {
  if (m_sfxManager) m_sfxManager->SetVolume(on ? 1.0f : 0.0f);
}

}  // namespace Quillberry::Supermarket
