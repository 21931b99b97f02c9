/*
 * Fetches a list of promotion icons, fills a picture cache from it and drives the banner and popup
 * that show them. Start-up and later scene changes both try a download, while the views are shown
 * from the stored list without waiting for it. The download is a chain of coroutines on the frame
 * loop: the list first, then the banner pictures, then the popup pictures. The persister holds a
 * stored and a downloaded list, and the stored one is refreshed only after both picture passes
 * succeed and a difference was found. InitSystem must run before the first scene change is
 * reported.
 */
#include "crosspromo/cross_promo_manager.h"

#include <algorithm>

#include "kernel/engine.h"
#include "platform/codecs.h"
#include "platform/node.h"
#include "platform/runtime.h"
#include "serialization/game_persisters.h"
#include "serialization/json_record.h"

namespace CrossPromo {

namespace {

// Null while no Runtime is current, so callers test the result before logging.
platform::Log* GetLog() { return platform::Runtime::Current() ? &platform::Runtime::Current()->GetLog() : nullptr; }

void Info(const std::string& text) {
  if (platform::Log* log = GetLog()) log->Info(text);
}

bool Contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

void CrossPromoManager::VisitFields(platform::FieldVisitor& v) {
  platform::Component::VisitFields(v);
  platform::Visit(v, "m_isActive", m_isActive);
  platform::Visit(v, "m_jsonUrlIOS", m_jsonUrlIOS);
  platform::Visit(v, "m_jsonUrlAndroid", m_jsonUrlAndroid);
  platform::Visit(v, "m_jsonUrlAmazon", m_jsonUrlAmazon);
  platform::Visit(v, "m_loadJsonInterval", m_loadJsonInterval, platform::AtLeast(0));
  platform::Visit(v, "m_banner", m_banner);
  platform::Visit(v, "m_popup", m_popup);
  platform::Visit(v, "m_indexSceneBanner", m_indexSceneBanner);
  platform::Visit(v, "m_indexScenePopup", m_indexScenePopup);
}

// Raises the flag that makes OnChangeScene skip its first call. An inactive manager leaves both
// flags untouched.
void CrossPromoManager::InitSystem() {
  if (!m_isActive) return;
  m_isSystemAdsOn = true;
  m_isGameStart = true;
}

// Gathers what the later steps depend on before using it: the persister and scene index decide
// whether ShowBanner shows anything, and the list link must be chosen before DownloadJson tests
// it.
void CrossPromoManager::StartSystem(Orvane::Core::OrvEngine* gameEngine) {
  if (gameEngine) {
    m_system = gameEngine->GetSystem<Orvane::Pretend::PtdSystem>();
    if (auto* persisters = gameEngine->GetSystem<Orvane::Serialization::GamePersisters>())
      m_persister = persisters->GetPersister<CrossPromoPersister>();
  }
  // Without an engine or a PtdSystem this is false, and the Android link is used.
  const bool amazon = m_system && m_system->IsAmazon;
  m_jsonURL = amazon ? m_jsonUrlAmazon : m_jsonUrlAndroid;
  m_hideAdText = amazon;
  if (!m_persister)
    if (platform::Log* log = GetLog()) log->Warning("cross promo : no CrossPromoPersister, nothing is cached");
  if (platform::Runtime* rt = platform::Runtime::Current()) {
    if (!rt->Files().DirectoryExists(m_folderName)) rt->Files().CreateDirectory(m_folderName);
    // The game need not start on the first scene of the list (a start scene chosen at launch).
    if (rt->Scenes().ActiveBuildIndex() >= 0) m_currentSceneIndex = rt->Scenes().ActiveBuildIndex();
  }
  // An empty list would match no scene at all, so it is taken to mean the scene with index 0.
  if (m_indexSceneBanner.empty()) m_indexSceneBanner.push_back(0);
  if (m_indexScenePopup.empty()) m_indexScenePopup.push_back(0);
  if (CrossPromoBanner* banner = m_banner.get()) banner->InitView(m_persister.get(), m_hideAdText);
  ShowBanner(2);
  if (CrossPromoPopup* popup = m_popup.get()) popup->InitView(m_persister.get(), m_hideAdText);
  // Comes last, so the stored banners can be on screen while the new list is still loading;
  // DownloadList refreshes the views if something changed.
  DownloadJson();
}

void CrossPromoManager::UpdateSystem(float dt) {
  if (!m_isActive) return;
  if (CrossPromoBanner* banner = m_banner.get()) banner->UpdateView(dt);
  if (CrossPromoPopup* popup = m_popup.get()) popup->UpdateView(dt);
}

void CrossPromoManager::OnChangeScene(int index) {
  if (!m_isActive) return;
  // The starting scene was set up by StartSystem.
  if (m_isGameStart) {
    m_isGameStart = false;
    return;
  }
  // Set before the Show calls, which compare this index with their scene lists.
  m_currentSceneIndex = index;
  DownloadJson();
  ShowBanner(2);
  ShowPopup(2, false);
}

// Shows the banner only in a listed scene and with stored banners to show; otherwise it hides it,
// which also clears a banner left from the previous scene.
void CrossPromoManager::ShowBanner(int delay) {
  CrossPromoBanner* banner = m_banner.get();
  if (!banner) return;
  if (Contains(m_indexSceneBanner, m_currentSceneIndex) && m_persister && !m_persister->StoredData().banners.empty())
    banner->Show(delay);
  else
    banner->Hide();
}

// isAnyScene lifts only the scene condition; stored popups and m_isSystemAdsOn are still required.
// Unlike ShowBanner, a failed condition leaves the popup as it is instead of hiding it.
void CrossPromoManager::ShowPopup(int delay, bool isAnyScene) {
  CrossPromoPopup* popup = m_popup.get();
  if (!popup) return;
  if ((Contains(m_indexScenePopup, m_currentSceneIndex) || isAnyScene) && m_persister &&
      !m_persister->StoredData().popups.empty() && m_isSystemAdsOn)
    popup->Show(delay);
}

void CrossPromoManager::DownloadJson() {
  if (!m_isActive) return;
  if (m_isDownloading) {
    Info("cross promo : try to load json, but still downloading last request");
    return;
  }
  if (m_jsonURL.empty()) {
    Info("cross promo : empty json url");
    return;
  }
  if (!m_persister) return;
  if (!m_persister->IsIntervalValid(m_loadJsonInterval)) {
    Info("cross promo : try to load json, but interval too short");
    return;
  }
  // Set before the routine starts so that a scene change during the download can't start a second
  // chain. Each exit of DownloadList has to clear it, or no list would be requested again.
  m_isDownloading = true;
  StartRoutine(DownloadList());
}

// Waits until the request is done, its result is gone or the time limit is reached. Only the limit
// sets timedOut, so the caller must still look up the result and handle a null one. The time is
// summed from frame deltas, and completion is tested first, so a request that finishes on the very
// frame the limit is reached still counts.
platform::Routine CrossPromoManager::WaitFor(uint32_t request, bool* timedOut) {
  platform::Runtime* rt = platform::Runtime::Current();
  float waited = 0.0f;
  *timedOut = false;
  while (rt) {
    const platform::WebResult* r = rt->Web().Result(request);
    if (!r || r->done) co_return;
    if (waited >= CrossPromoLimits::kRequestSeconds) {
      *timedOut = true;
      co_return;
    }
    co_await platform::NextFrame();
    waited += rt->DeltaTime();
  }
}

// Ends a chain whose list was accepted, dropping the downloaded copy. Exits before that point only
// clear the flag.
void CrossPromoManager::EndChain() {
  m_isDownloading = false;
  if (m_persister) m_persister->CleanDownloadedData();
}

// Runs one whole attempt, from list to refreshed views. Failures are collected as text in error,
// so a refused link, a timeout and a bad reply share one exit.
platform::Routine CrossPromoManager::DownloadList() {
  platform::Runtime* rt = platform::Runtime::Current();
  if (!rt || !m_persister) {
    m_isDownloading = false;
    co_return;
  }
  std::string error;
  std::string body;
  if (!CrossPromoUtils::IsDownloadable(m_jsonURL)) {
    error = "refused link (https only, or http to this machine): " + platform::PrintableForLog(m_jsonURL);
  } else {
    const uint32_t request = rt->Web().GetText(m_jsonURL);
    Info("cross promo : try to load json ");
    bool timedOut = false;
    co_await WaitFor(request, &timedOut);
    const platform::WebResult* r = rt->Web().Result(request);
    if (timedOut) {
      error = "timed out";
    } else if (!r || !r->ok) {
      error = r ? r->error : "no result";
    } else if (r->body.size() > CrossPromoLimits::kMaxListBytes) {
      error = "list too large";
    } else {
      body = r->body;
    }
    // Released on every outcome, timeout included. The body was copied beforehand because r refers
    // to the request's result.
    rt->Web().Release(request);
  }
  if (!error.empty()) {
    Info("cross promo : Json Load Failed" + platform::PrintableForLog(error));
    m_isDownloading = false;
    m_isImagesDownloadFailed = true;
    m_persister->OnLoadFailed();
    co_return;
  }
  Info("cross promo : load json  success");
  if (!m_persister->SetDownloadedData(body)) {
    m_isDownloading = false;
    co_return;
  }

  // Reset once per chain, not per pass: a difference found among the banners must still count
  // after the popup pass.
  m_isImagesDownloadFailed = false;
  m_isDifferentVersion = false;
  Info("cross promo : Start downloading, Image banner total : " +
       std::to_string(m_persister->DownloadedData().banners.size()));
  co_await IconPass(true);
  if (m_isImagesDownloadFailed) {
    EndChain();
    co_return;
  }
  Info("cross promo : Start downloading, Image popup total : " +
       std::to_string(m_persister->DownloadedData().popups.size()));
  co_await IconPass(false);
  // One missing picture keeps the old list in use, and an unchanged list causes no refresh.
  // EndChain has to follow OnLoadSuccess, since it discards the downloaded data.
  if (!m_isImagesDownloadFailed && m_isDifferentVersion) {
    Info("cross promo : refresh stored json");
    m_persister->OnLoadSuccess();
    if (CrossPromoBanner* banner = m_banner.get()) banner->RefreshIcons();
    if (CrossPromoPopup* popup = m_popup.get()) popup->RefreshIcon();
    ShowBanner(0);
  }
  EndChain();
}

// Makes sure each icon of one list has a usable cached picture, and notes in m_isDifferentVersion
// whether the list differs from the stored one. It reports failure through
// m_isImagesDownloadFailed.
platform::Routine CrossPromoManager::IconPass(bool banners) {
  platform::Runtime* rt = platform::Runtime::Current();
  if (!rt || !m_persister) co_return;
  // Copies: the persister's lists may be replaced while this pass waits on the network.
  const std::vector<IconData> downloaded =
      banners ? m_persister->DownloadedData().banners : m_persister->DownloadedData().popups;
  const std::vector<IconData> cached = banners ? m_persister->StoredData().banners : m_persister->StoredData().popups;
  if (!m_isDifferentVersion && !CrossPromoPersister::IsTotalDataSimilar(cached, downloaded)) m_isDifferentVersion = true;
  for (size_t i = 0; i < downloaded.size(); ++i) {
    const IconData& icon = downloaded[i];
    // The cache name comes from the picture link alone, so two icons with the same link share a
    // file and the second needs no request.
    const std::string fileName = CrossPromoUtils::GetFileName(icon.img);
    const std::string path = CrossPromoUtils::CachePath(fileName);
    if (!m_isDifferentVersion && !CrossPromoPersister::IsInStoredData(cached, icon, static_cast<int>(i)))
      m_isDifferentVersion = true;
    // A cached picture that is damaged counts as missing (and is removed by the check).
    if (rt->Files().Exists(path) && CrossPromoUtils::LoadTexture(fileName)) continue;
    Info("cross promo : Load Icon " + Orvane::Serialization::DumpCompact(Orvane::Serialization::ToJsonValue(cached)) +
         " " + std::to_string(i) + " - fileName : " + fileName);
    std::string error;
    std::vector<uint8_t> png;
    if (!CrossPromoUtils::IsDownloadable(icon.img)) {
      error = "refused link (https only, or http to this machine): " + platform::PrintableForLog(icon.img);
    } else {
      const uint32_t request = rt->Web().GetImage(icon.img);
      bool timedOut = false;
      co_await WaitFor(request, &timedOut);
      const platform::WebResult* r = rt->Web().Result(request);
      if (timedOut) {
        error = "timed out";
      } else if (!r || !r->ok) {
        error = r ? r->error : "no result";
      } else if (r->body.size() > CrossPromoLimits::kMaxImageBytes) {
        error = "picture too large";
      } else if (!r->image || r->image->width <= 0 || r->image->height <= 0 ||
                 r->image->width > CrossPromoLimits::kMaxImageSide ||
                 r->image->height > CrossPromoLimits::kMaxImageSide) {
        error = "picture too large or not decoded";
      } else {
        // The cache gets the decoded picture encoded again as PNG, not the bytes received. This
        // happens before Release because the image belongs to the result.
        png = platform::EncodePng(*r->image);
        if (png.empty()) error = "picture could not be encoded";
      }
      rt->Web().Release(request);
    }
    // Writes only when nothing failed so far, and a failed write then takes the same exit as a
    // failed download.
    if (error.empty() && !rt->Files().WriteBytes(path, png)) error = "cache file could not be written";
    if (!error.empty()) {
      Info("cross promo : Load Failed" + platform::PrintableForLog(error));
      // The first failure ends the pass. Pictures already written stay in the cache, so the next
      // attempt skips those that still load.
      m_isImagesDownloadFailed = true;
      m_persister->OnLoadFailed();
      co_return;
    }
  }
}

}  // namespace CrossPromo
