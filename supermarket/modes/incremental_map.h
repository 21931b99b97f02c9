// The store map of an incremental trip: aisles visited one at a time, a few groceries from each, then the
// cashier by choice or once the cart is full; and the grocery mode of the aisle scenes it leads to.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/sfx_manager.h"
#include "platform/component.h"
#include "platform/fields.h"
#include "platform/handle.h"
#include "platform/scene_exits.h"
#include "pretend/runtime/component_base.h"
#include "supermarket/data/aisle_data.h"
#include "supermarket/modes/grocery_mode.h"
#include "supermarket/system/constants.h"
#include "supermarket/system/qgr_system.h"
#include "ui/alert.h"
#include "ui/gesture_handler.h"

namespace Quillberry::Supermarket {

class QGRIncrementalMap;

// A tappable aisle of the map.
class QGRIncrementalMapAisle : public platform::Component, public platform::ISceneExits {
 public:
  void SceneExits(std::vector<std::string>& out) const override { out.push_back(m_sceneId); }
  QGRIncrementalMapAisle();
  ~QGRIncrementalMapAisle() override;
  void VisitFields(platform::FieldVisitor& v) override;
  void InitMapAisle(QGRIncrementalMap* controller);
  // Shows the optional mark of a lane whose share is already in the cart.
  void MarkFull(bool full);

  std::string m_sceneId;  // the aisle scene to load
  std::string m_aisleId;
  platform::NodeRef m_fullMark;  // optional: a picture that tells a full lane without words

 private:
  platform::Ref<QGRIncrementalMap> m_controller;
  std::unique_ptr<Orvane::UI::CGestureHandler> m_tapHandler;
};

class QGRIncrementalMap : public Orvane::Pretend::PtdComponentBase, public platform::ISceneExits {
 public:
  void SceneExits(std::vector<std::string>& out) const override { out.push_back(Constants::SceneCashier); }
  static constexpr const char* kEmptyCartTitle = "Empty cart!";
  static constexpr const char* kEmptyCartText =
      "Your cart is empty! Choose a lane and do some shopping before checking out!";

  void VisitFields(platform::FieldVisitor& v) override;
  void InitComponent(Orvane::Core::ISceneStarter* sceneStarter,
                     Orvane::Pretend::IGameController* gameController) override;

  void SelectAisle(const std::string& sceneId, const std::string& aisleId);
  void SelectCashier();
  void PlayButtonSound();

  const IncrementalMapData& Data() const { return m_data; }

  platform::Ref<Orvane::UI::UIAlert> m_alert;

 private:
  platform::Ref<QGRSystem> m_system;
  platform::Ref<Orvane::Audio::SfxManager> m_sfxManager;
  IncrementalMapData m_data;
  std::vector<platform::Ref<QGRIncrementalMapAisle>> m_aisles;
};

// The aisle scenes of the map: a share of the trip's groceries from one aisle, then back to the map.
class QGRIncrementalMode : public QGRGroceryModeBase {
 public:
  QGRIncrementalMode() {
    m_maxItem = 5;
    m_paralaxRatio = 0.6f;
  }

  void InitComponent(Orvane::Core::ISceneStarter* sceneStarter,
                     Orvane::Pretend::IGameController* gameController) override;
  int GetInitialRemainingItem() override;
  std::string GetNextSceneId() override;
  void OnCarted() override;
  std::string GetStartShopSoundId() override;
  // Back to the map, or on to the cashier with the trip's last grocery.
  void SceneExits(std::vector<std::string>& out) const override {
    out.push_back(Constants::SceneMap);
    out.push_back(Constants::SceneCashier);
  }

  static constexpr const char* kTripItemPrefix = "Trip_";  // names of the pictures of earlier groceries

 private:
  int TripCount() const;
  // The groceries already in the trip's cart lie in the basket again, so the cart keeps what the child took.
  void ShowTripInCart();
};

// The guide of the map scene: greets on the first visit of a run and then stays away.
class QGRLadyMap : public Orvane::Pretend::PtdComponentActive {
 public:
  static constexpr float kGreetingDelay = 0.5f;  // seconds

  void InitComponent(Orvane::Core::ISceneStarter* sceneStarter,
                     Orvane::Pretend::IGameController* gameController) override;
};

}  // namespace Quillberry::Supermarket
