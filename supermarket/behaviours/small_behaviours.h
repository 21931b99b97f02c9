// Small pieces the supermarket scenes use beside their modes: the cash scene's scattered money, stopping
// every sound but the store ambience on an event, switching the banner, and a gift for a watched advert.
#pragma once

#include <string>
#include <vector>

#include "kernel/scene_controller.h"
#include "platform/assets.h"
#include "platform/component.h"
#include "platform/fields.h"
#include "platform/handle.h"
#include "platform/random.h"
#include "ads/ad_system.h"
#include "pretend/behaviours/array.h"
#include "pretend/runtime/component_base.h"

namespace Orvane::Supermarket {

// Scatters five to eight bank notes and five to eight coins for the cash-payment scene, and makes the
// scene's counter count exactly that many.
class QGRMoneyRandom : public platform::Component, public Core::ISceneController {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void InitSceneController(Core::ISceneStarter* sceneStarter) override;
  void StartSceneController(Core::ISceneStarter* sceneStarter) override { (void)sceneStarter; }
  void UpdateSceneController(float dt) override { (void)dt; }

  void CloneMoney(int index, int moneyIndexStart, int moneyIndexEnd, platform::Node* place);
  // A random offset from the place's centre that keeps a piece of `moneyRectSize` wholly inside it.
  int GetRandPos(float moneyRectSize, float placeSize);

  std::vector<platform::TemplateRef> m_moneyTemplate;  // 0..3 coins, 4..7 bank notes
  platform::NodeRef m_moneyPlace;                      // where the notes lie
  platform::NodeRef m_coinPlace;                       // where the coins lie
  platform::Ref<Pretend::PtdCounter> m_counter;

 private:
  platform::RandomGenerator m_rand{1};
};

}  // namespace Orvane::Supermarket

namespace Quillberry::Supermarket {

// Stops every playing sound but the store ambience (and, when filtered, the listed sounds) on its event.
class QGRStopAllSfx : public Orvane::Pretend::PtdComponentActive {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  bool OnReceiveEvent(const Orvane::Pretend::BaseSenderEv& ev, Orvane::Pretend::EventScope scope) override;
  void StopAllSound();

  Orvane::Pretend::BaseReceiverEv m_onStopAllSfx;
  bool m_isFiltered = false;
  std::vector<std::string> m_filteredSounds;  // keep playing when filtered
};

struct BannerToggleEv : Orvane::Pretend::BaseReceiverEv {
  bool m_flag = false;  // show or hide
  void VisitFields(platform::FieldVisitor& v);
};

// Shows or hides the banner advert on creation and on events.
class QGRBannerToggle : public Orvane::Pretend::PtdComponentActive {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void InitComponent(Orvane::Core::ISceneStarter* sceneStarter, Orvane::Pretend::IGameController* gameController) override;
  bool OnReceiveEvent(const Orvane::Pretend::BaseSenderEv& ev, Orvane::Pretend::EventScope scope) override;

  std::vector<BannerToggleEv> m_toggleEvs;
  bool m_shouldToggleOnCreate = false;
  bool m_flag = false;  // banner state applied on creation
};

struct AdsRewardedEv : Orvane::Pretend::BaseReceiverEv {
  Orvane::Pretend::BaseSenderEv m_onRewardedEv;  // sent once the advert has been watched
  void VisitFields(platform::FieldVisitor& v);
};

// Asks for a rewarded advert on an event and sends the reward event once it has been watched. Without an
// advert to show (the default off phones), nothing happens and no reward is sent.
class QGRAdsRewarded : public Orvane::Pretend::PtdComponentActive, public Orvane::Monetization::IRewardAdListener {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  bool OnReceiveEvent(const Orvane::Pretend::BaseSenderEv& ev, Orvane::Pretend::EventScope scope) override;
  void OnRewarded() override;
  bool HasPendingReward() const { return m_hasPending; }

  std::vector<AdsRewardedEv> m_shouldWatchEvs;

 private:
  Orvane::Pretend::BaseSenderEv m_onRewardedEv;
  bool m_hasPending = false;
};

}  // namespace Quillberry::Supermarket
