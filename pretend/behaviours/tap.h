// Touches other than dragging: a tappable that steps through a cycle of states, a pressable that reports
// presses and hold times, and a sticker board whose core places pooled pictures where its areas are tapped.
#pragma once

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "audio/audio_data.h"
#include "audio/sfx_manager.h"
#include "platform/components/image.h"
#include "platform/fields.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/random.h"
#include "pretend/behaviours/drag.h"
#include "pretend/behaviours/particles.h"
#include "pretend/behaviours/pictures.h"
#include "pretend/behaviours/puzzle_condition.h"
#include "pretend/runtime/component.h"
#include "pretend/runtime/component_base.h"
#include "util/timer.h"

namespace Orvane::Pretend {

// A state's event with the sounds that go with it.
struct TapSenderEv : BaseSenderEv {
  using BaseSenderEv::BaseSenderEv;
  std::vector<Audio::SfxData> m_sfxs;
  void VisitFields(platform::FieldVisitor& v);
};

// Keeps a gesture subscription of a component on its owner's handler and drops it with the component.
class GestureSubscription {
 public:
  GestureSubscription() = default;
  ~GestureSubscription();
  GestureSubscription(const GestureSubscription&) = delete;
  GestureSubscription& operator=(const GestureSubscription&) = delete;

  void Bind(PtdObject* owner);
  UI::CGestureHandler* Gestures() const;
  void KeepTap(uint64_t id) { m_tap = id; }
  void KeepPress(uint64_t start, uint64_t pressing, uint64_t end) {
    m_startPress = start;
    m_pressing = pressing;
    m_endPress = end;
  }
  void KeepSwipe(uint64_t start, uint64_t swiping, uint64_t end) {
    m_startSwipe = start;
    m_swiping = swiping;
    m_endSwipe = end;
  }
  void Reset();

 private:
  platform::Ref<PtdObject> m_owner;
  uint64_t m_tap = 0;
  uint64_t m_startSwipe = 0;
  uint64_t m_swiping = 0;
  uint64_t m_endSwipe = 0;
  uint64_t m_startPress = 0;
  uint64_t m_pressing = 0;
  uint64_t m_endPress = 0;
};

class PtdTappable : public PtdComponentActive, public IUpdateableComponent, public IPuzzleSolveCondition {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void Validate(std::vector<std::string>& problems) const override;
  void InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) override;
  // Restores the saved state without any event or sound.
  void OnLoaded() override;
  void UpdateComponent(float dt) override;

  void OnTap(platform::Vec2 screenPos);
  // Active and no pause running.
  bool IsTappable() const;
  bool HasSolved() const override { return m_isPuzzleable && m_idx == m_puzzleableIdx; }
  int Index() const { return m_idx; }

  std::vector<TapSenderEv> m_tapData;  // the cycle of states; entry i is sent when state i is entered
  int m_startIdx = 0;                  // values past the end mean the last state
  bool m_isPuzzleable = false;
  int m_puzzleableIdx = 0;
  bool m_hasNextTapDelay = false;
  float m_delayTapTime = 0.0f;  // seconds taps are ignored after a tap
  ResizeableImage m_tapArea;

 private:
  int m_idx = 0;
  bool m_warnedEmpty = false;
  platform::Ref<Audio::SfxManager> m_sfxManager;
  std::optional<Chrono::Timer> m_tapDelayTimer;
  GestureSubscription m_subscription;
};

class PtdPressable : public PtdComponentActive {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) override;

  void OnStartPress();
  void OnPressing(float dt);
  void OnEndPress();
  bool HasTimer() const { return m_timer.has_value(); }

  float m_duration = 0.0f;  // seconds of holding before m_exceedDurationEv
  bool m_hasStartPressEv = false;
  BaseSenderEv m_startPressEv;
  bool m_hasReleaseEv = false;
  BaseSenderEv m_releaseEv;
  bool m_hasExceedEv = false;
  BaseSenderEv m_exceedDurationEv;
  ResizeableImage m_tapArea;
  bool m_isAdditive = false;  // hold time adds up over presses and the time event fires once

 private:
  std::optional<Chrono::Timer> m_timer;
  GestureSubscription m_subscription;
};

class PtdTapCloneableCore;

// One area of a sticker board: a tap places the core's next picture here.
class PtdTapCloneable : public PtdComponentActive {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) override;

  void OnTap(platform::Vec2 screenPos);
  bool IsTappable() const { return IsActive(); }
  void InitController(PtdTapCloneableCore* controller);
  platform::Node* GetClonedArea() const { return m_clonedArea.get(); }
  platform::Node* GetRect() const { return m_node.get(); }
  PtdTapCloneableCore* Controller() const { return m_controller.get(); }

  platform::NodeRef m_clonedArea;  // where placed pictures go; defaults to the own node

 private:
  platform::Ref<PtdTapCloneableCore> m_controller;
  platform::NodeRef m_node;
  GestureSubscription m_subscription;
};

// The pool and the picture choice of a sticker board.
class PtdTapCloneableCore : public PtdComponentActive {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void Validate(std::vector<std::string>& problems) const override;
  void InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) override;
  bool OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) override;

  // Places the next free picture in `area`: at a screen position, or with isAutoPlace at a local position.
  void ClonedOnTarget(platform::Node* area, platform::Vec2 pos, bool isAutoPlace = false);
  void AutoPlace();

  int FreeCount() const { return static_cast<int>(m_items.size()); }
  int PlacedCount() const { return static_cast<int>(m_released.size()); }
  const platform::SpriteRef& SelectedSprite() const { return m_selectedSprite; }
  int ActiveIndexPlacement() const { return m_activeIndexPlacement; }

  std::vector<platform::Ref<PtdTapCloneable>> m_tapCloneable;
  bool m_isAutoPlacement = false;
  platform::Ref<platform::Image> m_reference;
  std::vector<std::string> m_spriteFolders;
  int m_maxCount = 0;  // size of the picture pool
  platform::Ref<PtdParticleController> m_particleController;
  std::vector<CloneableEv> m_cloneEvs;
  std::vector<BaseReceiverEv> m_undoEvs;
  BaseSenderEv m_spriteSelectedEv;
  bool m_hasClonedEv = false;
  BaseSenderEv m_clonedEv;
  bool m_hasUndoneEv = false;
  BaseSenderEv m_undoneEv;
  BaseSenderEv m_allReleasedEv;

 private:
  int RandomSide(float length);

  SpriteMap m_sprites;
  std::vector<platform::Ref<platform::Image>> m_items;
  std::vector<platform::Ref<platform::Image>> m_released;
  platform::SpriteRef m_selectedSprite;
  float m_selectedMaxSize = 0.0f;
  float m_nativeSizeRatio = 0.0f;
  int m_activeIndexPlacement = 0;
  std::optional<platform::RandomGenerator> m_rand;
  bool m_warnedRange = false;
};

}  // namespace Orvane::Pretend
