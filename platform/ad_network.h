// The ad network service: one adapter per network SDK.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace platform {

enum class AdFormat { Banner = 0, Interstitial = 1, Rewarded = 2 };

// Child-directed request settings applied to every ad request.
struct AdRequestSettings {
  bool childDirected = true;
  bool underAgeOfConsent = true;
  std::string maxContentRating = "G";
  // Network-specific privacy metadata, as ("category.key", value) pairs in the order they are set.
  std::vector<std::pair<std::string, std::string>> metadata;
};

enum class AdEvent { Initialized, InitFailed, Loaded, LoadFailed, Shown, ShowFailed, Clicked, Closed, Rewarded };

struct AdReport {
  std::string network;
  AdFormat format = AdFormat::Interstitial;
  std::string unitId;
  AdEvent event = AdEvent::Loaded;
  std::string message;
};

// One ad network SDK behind an adapter. Reports are queued and handed over on the main thread.
class IAdNetwork {
 public:
  virtual ~IAdNetwork() = default;
  virtual std::string Name() const = 0;
  virtual void Initialize(const std::string& appKey, const AdRequestSettings& settings) = 0;
  virtual void Load(AdFormat format, const std::string& unitId) = 0;
  virtual bool IsLoaded(AdFormat format, const std::string& unitId) const = 0;
  virtual void Show(AdFormat format, const std::string& unitId) = 0;
  virtual void Hide(AdFormat format, const std::string& unitId) = 0;
  // Reports since the last call, oldest first.
  virtual std::vector<AdReport> TakeReports() = 0;
  virtual void Update(float dt) = 0;
};

}  // namespace platform
