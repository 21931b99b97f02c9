// The rate prompt: an engine system with a three-button view that asks the parent to rate the game, and its
// persister ("ratedata.txt"), which counts the moments since the prompt was last shown.
#pragma once

#include "kernel/service_requests.h"

#include <memory>
#include <string>

#include "audio/sfx_manager.h"
#include "kernel/system.h"
#include "platform/component.h"
#include "platform/fields.h"
#include "pretend/runtime/system.h"
#include "serialization/persister.h"
#include "tween/chainer.h"

namespace RateGameSystem {

struct RatePersisterData {
  bool m_stopRateGame = false;  // never show the prompt again
  int m_counter = 0;            // moments counted since the prompt was last shown
  void ResetData() {
    m_stopRateGame = false;
    m_counter = 0;
  }
  template <class V>
  void Members(V& v) {
    v("m_stopRateGame", m_stopRateGame);
    v("m_counter", m_counter);
  }
};

class RatePersister : public platform::Component, public Orvane::Serialization::IPersister<RatePersisterData> {
 public:
  static constexpr const char* kFileName = "ratedata.txt";

  void Init(Orvane::Serialization::IDataSerializer& serializer) override;
  void Save(Orvane::Serialization::IDataSerializer& serializer) override;
  void Reset(Orvane::Serialization::IDataSerializer& serializer) override { (void)serializer; }
  void StartPersister(Orvane::Serialization::GamePersisters& persisters) override { (void)persisters; }

  bool StopRateGame() const { return m_data.m_stopRateGame; }
  void SetStopRateGame(bool v) { m_data.m_stopRateGame = v; }
  int RateGameCount() const { return m_data.m_counter; }
  void SetRateGameCount(int v) { m_data.m_counter = v; }
  void FlushSaveObjects() { m_data.ResetData(); }
  std::string GetPath() const { return kFileName; }
  const RatePersisterData& Data() const { return m_data; }

 private:
  RatePersisterData m_data;
};

class RateGameManager : public platform::Component, public Orvane::Core::ISystem, public Orvane::Core::IRatePromptService {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void InitSystem() override {}
  void StartSystem(Orvane::Core::OrvEngine* gameEngine) override;
  void UpdateSystem(float dt) override;
  void OnChangeScene(int index) override { (void)index; }

  // Shows the prompt unless it was ended for good, or (with checkCounter) too few moments were counted.
  void Show(bool checkCounter) override;
  void Hide();
  // One more counted moment (written with the next common save).
  void AddCount() override;
  bool IsExceedCounter() const override;
  bool IsStopShowRate() const;
  // Bound to the view's buttons, each passing its own name: "ok" rates, "no" declines, others only close.
  void OnButtonPress(const std::string& buttonName);

  bool IsShowing() const;
  const std::string& Url() const { return m_url; }
  RatePersister* Persister() const { return m_persister.get(); }

  platform::NodeRef m_viewObj;
  platform::NodeRef m_buttonClose;
  platform::NodeRef m_buttonYes;
  platform::NodeRef m_buttonNo;
  int m_showCounter = 3;  // counted moments needed before a counter-checked show
  bool m_checkCounterOnChangeScene = false;  // configuration only
  std::string m_rateGameUrlIOS;
  std::string m_rateGameUrlAndroid;
  std::string m_rateGameUrlAmazon;

 private:
  void FinishPress(const std::string& buttonName);

  std::unique_ptr<Orvane::Tween::CTweenChainer> m_buttonPressTweener;
  std::unique_ptr<Orvane::Tween::CTweenChainer> m_visibilityTweener;
  platform::Ref<Orvane::Audio::SfxManager> m_sfxManager;
  platform::Ref<RatePersister> m_persister;
  platform::Ref<Orvane::Pretend::PtdSystem> m_system;
  std::string m_url;
};

}  // namespace RateGameSystem
