// Configuration records of the ad networks, set on the supermarket system's template. Every build of this
// game reads the Android ids; the iOS ids are carried for the mobile build of that platform.
#pragma once

#include <array>
#include <string>

#include "platform/fields.h"

namespace Orvane::Monetization {

struct BannerAdmobData {
  std::string m_tagName;
  std::string m_unitIdIOS;
  std::string m_unitIdAndroid;
  const std::string& UnitId() const { return m_unitIdAndroid; }
  void VisitFields(platform::FieldVisitor& v);
};

struct InterstitialAdmobData {
  std::string m_unitIdIOS;
  std::string m_unitIdAndroid;
  int m_showOrder = 0;  // lower is tried first
  bool m_shouldLoad = false;
  const std::string& UnitId() const { return m_unitIdAndroid; }
  void VisitFields(platform::FieldVisitor& v);
};

using RewardAdmobData = InterstitialAdmobData;

struct InterstitialAppLovinData {
  std::string m_unitId;  // the network's SDK key
  int m_showOrder = 0;
  bool m_shouldLoad = false;
  const std::string& UnitId() const { return m_unitId; }
  void VisitFields(platform::FieldVisitor& v);
};

struct KidozData {
  std::string m_publisherId;
  std::string m_securityToken;
  bool m_shouldLoad = false;
  void VisitFields(platform::FieldVisitor& v);
};

struct InterstitialKidozData {
  int m_showOrder = 0;
  void VisitFields(platform::FieldVisitor& v);
};

using RewardKidozData = InterstitialKidozData;

struct VexaAdData {
  std::string m_gameIdIOS;
  std::string m_gameIdAndroid;
  int m_showOrder = 0;
  bool m_shouldLoad = false;
  const std::string& GameId() const { return m_gameIdAndroid; }
  void VisitFields(platform::FieldVisitor& v);
};

enum class VexaAdsAudienceTarget : int32_t { Family = 0, Mixed = 1, NonFamily = 2 };
constexpr std::array<const char*, 3> FieldEnumNames(VexaAdsAudienceTarget) { return {"Family", "Mixed", "NonFamily"}; }

class AdSystem;

struct VexaAdsAudienceData {
  VexaAdsAudienceTarget m_audienceTarget = VexaAdsAudienceTarget::Family;
  // Gives the Vexa network its privacy metadata; applied before the network is initialised.
  void Init(bool isAmazon, AdSystem& adSystem) const;
  void VisitFields(platform::FieldVisitor& v);
};

const char* ToString(VexaAdsAudienceTarget target);

}  // namespace Orvane::Monetization
