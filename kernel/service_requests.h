// What scene components may ask of the game-wide services: the cross-promotion popup, the rate prompt and
// its moment counter, and the interstitial advert counter. The engine's systems that serve these implement
// the interfaces and are found with GetSystem<T>(); a game without them simply does not show anything.
#pragma once

#include <functional>

namespace Orvane::Core {

class ICrossPromoPopupService {
 public:
  virtual ~ICrossPromoPopupService() = default;
  // Shows the popup after `delay` seconds; with `anyScene` also outside the scenes configured for it.
  virtual void ShowPopup(float delay, bool anyScene) = 0;
};

class IRatePromptService {
 public:
  virtual ~IRatePromptService() = default;
  // Shows the prompt; with `isCheckCounter` only once the counted moments have reached their threshold.
  virtual void Show(bool isCheckCounter) = 0;
  virtual void AddCount() = 0;
  virtual bool IsExceedCounter() const = 0;
};

class IInterstitialService {
 public:
  virtual ~IInterstitialService() = default;
  // Counts one moment and shows an advert when the interval is reached.
  virtual void AddIntervalAndShow(const std::function<void()>& onShow) = 0;
};

}  // namespace Orvane::Core
