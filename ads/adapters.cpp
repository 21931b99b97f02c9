/*
 * Translates the managers' show requests into network calls, and network reports into reloads and
 * rewards. AdMob and Kidoz ask the network at show time whether an ad is loaded, Vexa tracks this
 * in m_ready from the reports, and AppLovin does not check. A show method that returns false sends
 * the manager on to the next adapter. Adapters of the same network receive the same reports, so
 * each handler checks the unit, and in most cases the format, before acting on an ad.
 */
#include "ads/adapters.h"

#include "platform/runtime.h"
#include "util/string_ext.h"

namespace Orvane::Monetization {

using platform::AdEvent;
using platform::AdFormat;
using platform::AdReport;

namespace {

// Equal lengths are checked first so that the loop can index both strings. "Video" and "video"
// match. The casts to unsigned char are needed because std::tolower is undefined for negative char
// values.
bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Both callers are in ShowFailed branches, so the log reads SHOW_FAILED.
const char* ErrorName(AdEvent e) { return e == AdEvent::ShowFailed ? "SHOW_FAILED" : "ERROR"; }

}  // namespace

// The system is held twice: m_system is used for the calls, while m_systemRef tells whether it
// still exists. Test the latter before using the former once construction is over.
AdAdapter::AdAdapter(AdSystem& system, std::string network, int order)
    : m_systemRef(platform::Ref<platform::Component>::FromRaw(&system)),
      m_system(system),
      m_network(std::move(network)),
      m_order(order) {
  // Registering in the base constructor comes before the derived constructor starts the network,
  // so its first reports already find this listener.
  m_system.AddReportListener(m_network, this);
}

AdAdapter::~AdAdapter() {
  // If the system was destroyed first, its listener list is gone too, and calling through m_system
  // would touch a dead object.
  if (m_systemRef) m_system.RemoveReportListener(this);
}

void AdAdapter::Log(const std::string& text) const {
  if (platform::Runtime* rt = platform::Runtime::Current()) rt->GetLog().Info(text);
}

// --- AdMob -------------------------------------------------------------------------------------------------

AdMobInterstitial::AdMobInterstitial(AdSystem& system, const InterstitialAdmobData& data)
    : AdAdapter(system, "admob", data.m_showOrder), m_unitId(data.UnitId()) {
  // Loads at construction so that an ad can be ready by the first show request.
  ReloadAd();
}

void AdMobInterstitial::ReloadAd() {
  Log("load admob ads");
  // Initialisation is asked for on the first pass only; later calls go straight to Load.
  if (!m_created && m_systemRef) {
    m_created = true;
    m_system.InitializeNetwork(m_network, "");
  }
  if (platform::IAdNetwork* net = Net()) net->Load(AdFormat::Interstitial, m_unitId);
}

bool AdMobInterstitial::ShowInterstitial() {
  Log("****** try show admob interstitial ads : " + m_unitId);
  platform::IAdNetwork* net = Net();
  if (net && net->IsLoaded(AdFormat::Interstitial, m_unitId)) {
    Log("show admob ads");
    net->Show(AdFormat::Interstitial, m_unitId);
    return true;
  }
  // Declining also starts a load, so a later request may succeed while the manager tries the next
  // adapter now.
  ReloadAd();
  return false;
}

void AdMobInterstitial::OnAdReport(const AdReport& report) {
  // Closed is the only event handled. After a failed load, the next attempt comes from
  // ShowInterstitial when it finds nothing loaded.
  if (report.format == AdFormat::Interstitial && report.unitId == m_unitId && report.event == AdEvent::Closed)
    ReloadAd();
}

AdMobReward::AdMobReward(AdSystem& system, const RewardAdmobData& data)
    : AdAdapter(system, "admob", data.m_showOrder), m_unitId(data.UnitId()) {
  // The interstitial adapter may have started the same network already; InitializeNetwork then
  // returns without doing anything.
  m_system.InitializeNetwork(m_network, "");
  LoadAd();
}

void AdMobReward::LoadAd() {
  if (platform::IAdNetwork* net = Net()) net->Load(AdFormat::Rewarded, m_unitId);
}

bool AdMobReward::ShowReward(IRewardAdListener* listener) {
  // Kept for the Rewarded report, which arrives in a later delivery. In the normal path this is
  // the AdRewardManager.
  m_listener = listener;
  platform::IAdNetwork* net = Net();
  if (net && net->IsLoaded(AdFormat::Rewarded, m_unitId)) {
    net->Show(AdFormat::Rewarded, m_unitId);
    return true;
  }
  return false;
}

void AdMobReward::OnAdReport(const AdReport& report) {
  if (report.format != AdFormat::Rewarded || report.unitId != m_unitId) return;
  // The reward is passed on before the reload, and the two tests are independent: a Closed report
  // alone reloads without rewarding.
  if (report.event == AdEvent::Rewarded && m_listener) m_listener->OnRewarded();
  if (report.event == AdEvent::Closed) LoadAd();
}

// --- AppLovin ----------------------------------------------------------------------------------------------

AppLovinInterstitial::AppLovinInterstitial(AdSystem& system, const InterstitialAppLovinData& data)
    : AdAdapter(system, "applovin", data.m_showOrder) {
  Log("init applovin");
  // For this network UnitId is the SDK key and goes in as the app key; loads and shows use the
  // fixed kUnit instead.
  m_system.InitializeNetwork(m_network, data.UnitId());
}

// Since this returns true, the manager stops here. Networks that are to be tried before this one
// need a lower m_showOrder.
bool AppLovinInterstitial::ShowInterstitial() {
  Log("show applovin ads intertitial");
  if (platform::IAdNetwork* net = Net()) net->Show(AdFormat::Interstitial, kUnit);
  return true;
}

// The constructor requests no load; the first one waits for the Initialized report. That event
// concerns the whole network, so it is accepted without a unit check.
void AppLovinInterstitial::OnAdReport(const AdReport& report) {
  // The network keeps one interstitial loaded by itself: after start-up and after each close.
  if (report.event == AdEvent::Initialized || (report.event == AdEvent::Closed && report.unitId == kUnit))
    if (platform::IAdNetwork* net = Net()) net->Load(AdFormat::Interstitial, kUnit);
}

// --- Kidoz -------------------------------------------------------------------------------------------------

KidozInterstitial::KidozInterstitial(AdSystem& system, int order) : AdAdapter(system, "kidoz", order) {
  // This class does not call InitializeNetwork, so starting "kidoz" is up to the code that creates
  // the adapter.
  Log("load kidoz interstitial");
  if (platform::IAdNetwork* net = Net()) net->Load(AdFormat::Interstitial, kUnit);
}

bool KidozInterstitial::ShowInterstitial() {
  Log("show kidoz interstitial");
  platform::IAdNetwork* net = Net();
  if (net && net->IsLoaded(AdFormat::Interstitial, kUnit)) {
    net->Show(AdFormat::Interstitial, kUnit);
    return true;
  }
  Log("unable to load kidoz interstitial");
  // Asks for an ad for the next request; this one is declined, and the manager moves on.
  if (net) net->Load(AdFormat::Interstitial, kUnit);
  return false;
}

void KidozInterstitial::OnAdReport(const AdReport& report) {
  // Drops the reports of the rewarded unit, which KidozReward receives from the same network.
  if (report.format != AdFormat::Interstitial || report.unitId != kUnit) return;
  if (report.event == AdEvent::Closed) {
    if (platform::IAdNetwork* net = Net()) net->Load(AdFormat::Interstitial, kUnit);
  } else if (report.event == AdEvent::LoadFailed) {
    // A failed load is only logged. The next one starts when a show request finds nothing loaded,
    // so a failing network is not asked again in a loop.
    Log("failed to load this moronic kidoz ad");
    Log(report.message);
  }
}

KidozReward::KidozReward(AdSystem& system, int order) : AdAdapter(system, "kidoz", order) {}

bool KidozReward::ShowReward(IRewardAdListener* listener) {
  m_listener = listener;
  platform::IAdNetwork* net = Net();
  if (net && net->IsLoaded(AdFormat::Rewarded, kUnit)) {
    net->Show(AdFormat::Rewarded, kUnit);
    return true;
  }
  // The constructor starts no load, so the first one for this unit begins here, on a declined
  // request. Later ones also follow a Closed report.
  if (net) net->Load(AdFormat::Rewarded, kUnit);
  return false;
}

void KidozReward::OnAdReport(const AdReport& report) {
  if (report.format != AdFormat::Rewarded || report.unitId != kUnit) return;
  if (report.event == AdEvent::Rewarded && m_listener) m_listener->OnRewarded();
  if (report.event == AdEvent::Closed)
    if (platform::IAdNetwork* net = Net()) net->Load(AdFormat::Rewarded, kUnit);
}

// --- Vexa --------------------------------------------------------------------------------------------------

VexaAdInterstitial::VexaAdInterstitial(AdSystem& system, const VexaAdData& data)
    : AdAdapter(system, "vexa", data.m_showOrder) {
  // Both Vexa adapters share one network, and whichever is built first starts it. The test keeps
  // the second from logging a start that does not happen.
  if (!m_system.IsNetworkInitialized(m_network)) {
    Log("vexa ads : init interstitial ads");
    m_system.InitializeNetwork(m_network, data.GameId());
  }
}

void VexaAdInterstitial::LoadAd() {
  Log("vexa ads : try to load vexa interstitial ads");
  // While an ad is ready, another load is skipped. Code that has used up an ad must therefore
  // clear m_ready before calling LoadAd.
  if (m_ready) {
    Log("vexa ads : vexa interstitial ads is alreay loaded");
    return;
  }
  if (platform::IAdNetwork* net = Net()) net->Load(AdFormat::Interstitial, kPlacement);
}

bool VexaAdInterstitial::ShowInterstitial() {
  Log("vexa ads : try show vexa interstitial ads");
  // Readiness comes from earlier reports, not from the network, so an ad counts as ready only
  // after its Loaded report has been delivered.
  if (m_ready) {
    if (platform::IAdNetwork* net = Net()) net->Show(AdFormat::Interstitial, kPlacement);
    return true;
  }
  LoadAd();
  return false;
}

void VexaAdInterstitial::OnAdReport(const AdReport& report) {
  // Start-up events concern the network rather than a placement, so they are handled ahead of the
  // format and unit filter, which could drop them.
  switch (report.event) {
    case AdEvent::Initialized:
      Log("vexa ads : init interstitial ads completed");
      LoadAd();
      return;
    case AdEvent::InitFailed:
      Log("vexa ads : vexa interstitial ads init failed " + report.message);
      return;
    default:
      break;
  }
  if (report.format != AdFormat::Interstitial || !SameText(report.unitId, kPlacement)) return;
  switch (report.event) {
    // One full cycle: Loaded sets the flag, ShowInterstitial then returns true, and Shown clears
    // the flag and loads the next ad.
    case AdEvent::Loaded: m_ready = true; break;
    // No retry here; the next ShowInterstitial finds m_ready false and loads again.
    case AdEvent::LoadFailed: Log("vexa ads : vexa interstitial ads failed to load " + report.message); break;
    case AdEvent::Shown:
      // A shown ad is used up; without this every later request would report a show that never happens.
      m_ready = false;
      // Has to follow the reset of m_ready, or LoadAd would return at its own check and no new ad
      // would be requested.
      LoadAd();
      break;
    case AdEvent::ShowFailed:
      Log("vexa ads : Error showing interstitial vexa Ad Unit " + report.unitId + ": " + ErrorName(report.event) +
          " - " + report.message);
      // A failed show is treated as a used ad, so later requests decline until a new Loaded report
      // arrives.
      m_ready = false;
      LoadAd();
      break;
    default: break;
  }
}

VexaAdReward::VexaAdReward(AdSystem& system, const VexaAdData& data) : AdAdapter(system, "vexa", data.m_showOrder) {
  // An adapter built after the Initialized report was delivered does not get it; its first load
  // then starts with its first declined show request.
  if (!m_system.IsNetworkInitialized(m_network)) {
    Log("vexa ads : init rewarded ads");
    m_system.InitializeNetwork(m_network, data.GameId());
  }
}

void VexaAdReward::LoadAd() {
  Log("vexa ads : try to load rewarded ads");
  if (m_ready) {
    Log("vexa ads : rewarded ads is alreay loaded");
    return;
  }
  if (platform::IAdNetwork* net = Net()) net->Load(AdFormat::Rewarded, kPlacement);
}

bool VexaAdReward::ShowReward(IRewardAdListener* listener) {
  Log("vexa ads : try show vexa rewarded ads");
  // Stored before the readiness check, so each request replaces the previous listener, even one
  // that is declined.
  m_listener = listener;
  if (m_ready) {
    if (platform::IAdNetwork* net = Net()) net->Show(AdFormat::Rewarded, kPlacement);
    return true;
  }
  LoadAd();
  return false;
}

void VexaAdReward::OnAdReport(const AdReport& report) {
  switch (report.event) {
    case AdEvent::Initialized:
      Log("vexa ads : init rewarded ads complete");
      LoadAd();
      return;
    case AdEvent::InitFailed:
      Log("vexa ads : vexa rewarded ads init failed " + report.message);
      return;
    default:
      break;
  }
  // Only the format is filtered here; each case below checks the placement itself.
  if (report.format != AdFormat::Rewarded) return;
  switch (report.event) {
    case AdEvent::Loaded:
      if (SameText(report.unitId, kPlacement)) m_ready = true;
      break;
    case AdEvent::LoadFailed:
      if (SameText(report.unitId, kPlacement)) Log("vexa ads : rewarded failed to load " + report.message);
      break;
    case AdEvent::Shown:
      if (SameText(report.unitId, kPlacement)) {
        // Cleared before LoadAd for the same reason as in the interstitial adapter: a set flag
        // would make LoadAd skip the request.
        m_ready = false;
        LoadAd();
      }
      break;
    case AdEvent::ShowFailed:
      if (SameText(report.unitId, kPlacement)) {
        Log("vexa ads : Error showing rewarded Ad Unit " + report.unitId + ": " + ErrorName(report.event) + " - " +
            report.message);
        m_ready = false;
        LoadAd();
      }
      break;
    case AdEvent::Rewarded:
      // Only a completed view of the rewarded placement rewards; a skipped one ends with Closed alone.
      if (report.unitId == kPlacement) {
        Log("vexa ads Rewarded Ad Completed");
        IRewardAdListener* listener = m_listener;
        // Cleared before the call, so a repeated Rewarded report for the same show finds no
        // listener and pays nothing. A new show request sets it again.
        m_listener = nullptr;
        if (listener) listener->OnRewarded();
      }
      break;
    default: break;
  }
}

}  // namespace Orvane::Monetization
