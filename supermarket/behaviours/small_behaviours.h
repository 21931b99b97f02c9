// Small pieces the supermarket scenes use beside their modes: the cash scene's scattered money, stopping
// every sound but the store ambience on an event.
#pragma once

#include <string>
#include <vector>

#include "kernel/scene_controller.h"
#include "platform/assets.h"
#include "platform/component.h"
#include "platform/fields.h"
#include "platform/handle.h"
#include "platform/random.h"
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

}  // namespace Quillberry::Supermarket
