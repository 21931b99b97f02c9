// Grocery shopping: the shelf wall scrolled by two arrows, racks of groceries dragged into the cart up to a
// quota, then the next scene. The base is shared with the list and incremental modes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "audio/sfx_manager.h"
#include "platform/components/image.h"
#include "platform/fields.h"
#include "platform/handle.h"
#include "platform/random.h"
#include "platform/scene_exits.h"
#include "pretend/runtime/component.h"
#include "pretend/runtime/component_base.h"
#include "pretend/runtime/events.h"
#include "pretend/runtime/object.h"
#include "supermarket/data/aisle_data.h"
#include "supermarket/data/grocery_item.h"
#include "supermarket/modes/grocery_arrow.h"
#include "supermarket/modes/grocery_rack.h"
#include "supermarket/system/qgr_system.h"
#include "util/timer.h"

namespace Orvane::Tween {
class CTweenChainer;
}

namespace Quillberry::Supermarket {

// A quota and the voice that announces it.
struct randomMaxItem {
  int maxItem = 0;
  std::string sfxName;

  void VisitFields(platform::FieldVisitor& v) {
    platform::Visit(v, "maxItem", maxItem, platform::AtLeast(1));
    platform::Visit(v, "sfxName", sfxName);
  }
};

class QGRGroceryModeBase : public Orvane::Pretend::PtdComponentBase,
                           public Orvane::Pretend::IUpdateableComponent,
                           public IGroceryMode,
                           public platform::ISceneExits {
 public:
  static constexpr float m_delayNextScene = 2.5f;  // seconds from the full quota to the next scene
  static constexpr float m_moveSpeed = 250.0f;     // canvas units per second of wall scrolling
  static constexpr const char* m_tweenMoveId = "move";
  static constexpr const char* m_tweenIdled = "idle";
  static constexpr const char* m_tweenReset = "reset";
  static constexpr const char* m_tweenGet = "tw_get";

  void VisitFields(platform::FieldVisitor& v) override;

  void InitComponent(Orvane::Core::ISceneStarter* sceneStarter,
                     Orvane::Pretend::IGameController* gameController) override;
  bool IsInCart(IGroceryItem& item) override;
  platform::Node* DragLayer() override { return m_dragLayer.get(); }
  void OnGroceryTapped(IGroceryItem& item) override;
  void UpdateComponent(float dt) override;
  virtual void OnCarted() {}
  virtual int GetInitialRemainingItem() = 0;
  virtual std::string GetStartShopSoundId() = 0;
  virtual std::string GetNextSceneId() = 0;

  // Called every frame while an arrow is held, and on its release.
  void Move(float dt, bool isBackwards);
  void EndMove();
  bool IsIntersectWithCart(const IGroceryItem& item) const;
  void SetItemsLeftText();
  // Locks the racks, plays the finish voice and starts the countdown to the next scene.
  void SetNextScene();
  void OnCartedAnim();
  void RandomMaxItem();
  void CheckBGMovement(float dt, bool isBackwards);
  // The scroll limits and the wide-screen squeeze for the root's width; `keepScroll` keeps the wall the
  // same share of the way along (a resize), else it goes to its start.
  void LayOut(bool keepScroll);

  int RemainingItem() const { return m_remainingItem; }
  float MoveLimitX() const { return m_moveLimitX; }
  const std::string& MaxItemSound() const { return m_maxItemSound; }
  bool IsPicking() const { return m_isPicking; }
  bool IsLeaving() const { return m_timerNextScene.has_value(); }
  const std::vector<platform::Ref<QGRGroceryRack>>& Racks() const { return m_racks; }

  // --- configuration ---------------------------------------------------------------------------------
  platform::NodeRef m_bgGroup;    // the scrolling shelf wall
  platform::NodeRef m_dragLayer;  // a dragged grocery moves under it
  bool m_isUsingFg = false;
  platform::NodeRef m_fgGroup;
  bool m_isUsingParalax = false;
  platform::NodeRef m_backLayer;
  float m_paralaxRatio = 0.6f;  // back layer step over wall step
  platform::NodeRef m_cart;
  platform::Ref<platform::TextLabel> m_textItemLeft;
  int m_maxItem = 5;  // cart quota, and copies per rack
  bool m_isRandomMaxItem = false;
  std::vector<randomMaxItem> m_randomMaxItem;
  std::string m_aisleId;
  bool m_isUsingResetTween = false;
  bool m_isUsingGetTween = false;
  bool m_isUsingUsingStoreSound = false;
  std::string m_startSound;
  float m_delayShopSound = 0.0f;  // seconds before the quota voice, with the store sound
  std::string m_customFinishSound;
  bool m_ignoreAspectRatioScaling = false;

 protected:
  Orvane::Tween::CTweenChainer* Tweener() const;
  // Plays a registered tween, then `then`; a tween the owner lacks runs `then` at once, so no state waits
  // forever on a missing animation.
  void PlayThen(const std::string& id, std::function<void()> then);
  void PlaySfx(const std::string& name, float delay);

  platform::Ref<QGRSystem> m_system;
  int m_remainingItem = 0;
  platform::Ref<Orvane::Audio::SfxManager> m_sfxManager;
  float m_moveLimitX = 0.0f;  // half the width by which the wall exceeds the screen
  float m_layoutWidth = 0.0f;  // the root's width the limits were computed for
  bool m_squeezed = false;     // the wall is squeezed for a very wide screen
  platform::Ref<QGRAisleData> m_aisleData;

 private:
  std::vector<platform::Ref<QGRGroceryRack>> m_racks;
  std::vector<platform::Ref<QGRGroceryArrow>> m_arrows;
  platform::Ref<QRGCustomerMover> m_customerMover;
  std::optional<Orvane::Chrono::Timer> m_timerNextScene;
  std::optional<platform::RandomGenerator> m_rand;
  bool m_isMoving = false;
  bool m_isPicking = false;
  std::string m_maxItemSound;
};

// Free shopping: a fixed or drawn quota, then the scanner or the cashier.
class QGRGroceryMode : public QGRGroceryModeBase {
 public:
  void VisitFields(platform::FieldVisitor& v) override;

  void OnCarted() override;
  int GetInitialRemainingItem() override { return m_maxItem; }
  std::string GetNextSceneId() override;
  std::string GetStartShopSoundId() override;
  void SceneExits(std::vector<std::string>& out) const override;

  platform::Ref<Orvane::Pretend::PtdObject> m_ladyGoodJob;  // shown when the quota is full
  PostGroceryMode m_postGroceryMode = PostGroceryMode::Scanner;

 private:
  // The one place that names the scene after the quota: loaded at the end, and the scene graph's exit.
  const char* NextScene() const;
};

// Empties the cart on an event.
class QGRGroceryClean : public Orvane::Pretend::PtdComponentActive {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void InitComponent(Orvane::Core::ISceneStarter* sceneStarter,
                     Orvane::Pretend::IGameController* gameController) override;
  bool OnReceiveEvent(const Orvane::Pretend::BaseSenderEv& ev, Orvane::Pretend::EventScope scope) override;

  Orvane::Pretend::BaseReceiverEv m_onClearGroceryData;

 private:
  platform::Ref<QGRSystem> m_system;
};

}  // namespace Quillberry::Supermarket
