/*
 * Presents the fields of each ad network record to a field visitor and turns the chosen Vexa
 * audience into request metadata. VexaAdsAudienceData::Init writes into the settings that AdSystem
 * keeps under the name "vexa", which InitializeNetwork later hands to the network. It has to run
 * before that call, or the metadata is absent from the settings passed at start-up.
 */
#include "ads/ad_data.h"

#include "ads/ad_system.h"
#include "platform/runtime.h"

namespace Orvane::Monetization {

void BannerAdmobData::VisitFields(platform::FieldVisitor& v) {
  platform::Visit(v, "m_tagName", m_tagName);
  platform::Visit(v, "m_unitIdIOS", m_unitIdIOS);
  platform::Visit(v, "m_unitIdAndroid", m_unitIdAndroid);
}

void InterstitialAdmobData::VisitFields(platform::FieldVisitor& v) {
  platform::Visit(v, "m_unitIdIOS", m_unitIdIOS);
  platform::Visit(v, "m_unitIdAndroid", m_unitIdAndroid);
  platform::Visit(v, "m_showOrder", m_showOrder);
  platform::Visit(v, "m_shouldLoad", m_shouldLoad);
}

void InterstitialAppLovinData::VisitFields(platform::FieldVisitor& v) {
  platform::Visit(v, "m_unitId", m_unitId);
  platform::Visit(v, "m_showOrder", m_showOrder);
  platform::Visit(v, "m_shouldLoad", m_shouldLoad);
}

void KidozData::VisitFields(platform::FieldVisitor& v) {
  platform::Visit(v, "m_publisherId", m_publisherId);
  platform::Visit(v, "m_securityToken", m_securityToken);
  platform::Visit(v, "m_shouldLoad", m_shouldLoad);
}

void InterstitialKidozData::VisitFields(platform::FieldVisitor& v) { platform::Visit(v, "m_showOrder", m_showOrder); }

void VexaAdData::VisitFields(platform::FieldVisitor& v) {
  platform::Visit(v, "m_gameIdIOS", m_gameIdIOS);
  platform::Visit(v, "m_gameIdAndroid", m_gameIdAndroid);
  platform::Visit(v, "m_showOrder", m_showOrder);
  platform::Visit(v, "m_shouldLoad", m_shouldLoad);
}

void VexaAdsAudienceData::VisitFields(platform::FieldVisitor& v) {
  platform::Visit(v, "m_audienceTarget", m_audienceTarget);
}

const char* ToString(VexaAdsAudienceTarget target) {
  switch (target) {
    case VexaAdsAudienceTarget::Family: return "Family";
    case VexaAdsAudienceTarget::Mixed: return "Mixed";
    case VexaAdsAudienceTarget::NonFamily: return "NonFamily";
  }
  // Reached only by a value outside the enum, such as 3 cast to the type; it gets the name of the
  // default, Family.
  return "Family";
}

void VexaAdsAudienceData::Init(bool isAmazon, AdSystem& adSystem) const {
  // The entry is created on first use and lives in a vector, so the reference holds only until
  // another network name is added.
  platform::AdRequestSettings& settings = adSystem.SettingsFor("vexa");
  // Makes a repeated Init replace the entries; without it a second call would leave two
  // privacy.mode entries.
  settings.metadata.clear();
  if (!isAmazon)
    if (platform::Runtime* rt = platform::Runtime::Current())
      rt->GetLog().Info(std::string("**** vexa ads init audience ") + ToString(m_audienceTarget));
  // The players are young children: app-wide privacy mode on every build unless a mixed audience is chosen.
  if (m_audienceTarget == VexaAdsAudienceTarget::Mixed) {
    settings.metadata.emplace_back("privacy.mode", "mixed");
    settings.metadata.emplace_back("user.nonbehavioral", "true");
  } else {
    // Family and NonFamily both come here and leave one entry; Mixed leaves two.
    settings.metadata.emplace_back("privacy.mode", "app");
  }
}

}  // namespace Orvane::Monetization
