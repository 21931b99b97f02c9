// Dragging: the object follows the finger (optionally kept inside a border or covering an inner area), and
// the variants that glide back on release, judge a drop on one target, lock onto the first touched target,
// count rubs over receivers, or count touches of one target.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/audio_data.h"
#include "audio/sfx_manager.h"
#include "platform/components/image.h"
#include "platform/fields.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/routine.h"
#include "pretend/runtime/component.h"
#include "pretend/runtime/component_base.h"
#include "pretend/runtime/object.h"
#include "ui/gesture_handler.h"

namespace Orvane::Tween {
class CTweenMove;
}

namespace Orvane::Pretend {

// A touch-area image sized after a reference image, never smaller than the tap-area threshold.
struct ResizeableImage {
  platform::Ref<platform::Image> m_reference;
  platform::Ref<platform::Image> m_target;

  // Does nothing unless both images exist.
  void Resize() const;
  void VisitFields(platform::FieldVisitor& v);
};

class PtdDraggable : public PtdComponentActive {
 public:
  PtdDraggable();
  ~PtdDraggable() override;
  void VisitFields(platform::FieldVisitor& v) override;

  // Resizes the touch area, takes the sound manager and subscribes to the owner's swipes.
  void InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) override;

  virtual void OnStartSwipe(const UI::SwipeEventData& e);
  virtual void OnSwiping(const UI::SwipeEventData& e);
  virtual void OnEndSwipe(const UI::SwipeEventData& e);

  // Active, and the owner is not being handled already.
  bool CanStartDrag() const;
  bool HasDragged() const { return m_hasDragged; }
  platform::Node* DragTarget() const { return m_dragTarget.get(); }

  bool m_hasBeginEv = false;
  BaseSenderEv m_beginEv;
  bool m_hasEndEv = false;
  BaseSenderEv m_endEv;
  Audio::SfxData m_beginDragSfx;
  Audio::SfxData m_endDragSfx;
  ResizeableImage m_tapArea;
  bool m_parentRemains = false;   // false: the object moves under the main root while dragged
  bool m_siblingRemains = false;  // false: the object is drawn on top while dragged
  bool m_onlyHorizontalMove = false;
  platform::NodeRef m_innerLimitArea;  // optional: the dragged node always covers this area
  bool m_isUsingBorder = false;
  platform::NodeRef m_border;  // in the same parent space as the dragged node

 protected:
  void PlaySfx(const Audio::SfxData& sfx) const;
  void PlaySfx(const std::vector<Audio::SfxData>& sfxs) const;
  Audio::SfxManager* SfxManager() const;
  // At most one correction a move: the first edge that is crossed.
  void CheckBorder(platform::Node& node) const;
  void CheckInnerLimit(platform::Node& node) const;

  bool m_hasDragged = false;
  platform::Ref<Audio::SfxManager> m_sfxManager;
  platform::NodeRef m_dragTarget;

 private:
  void Unsubscribe();
  struct Subscription;
  std::unique_ptr<Subscription> m_subscription;
};

// On release the object glides back to where it came from.
class PtdDragSnapBack : public PtdDraggable, public IUpdateableComponent {
 public:
  PtdDragSnapBack();
  ~PtdDragSnapBack() override;
  void VisitFields(platform::FieldVisitor& v) override;

  void InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) override;
  bool OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) override;
  void OnStartSwipe(const UI::SwipeEventData& e) override;
  void OnSwiping(const UI::SwipeEventData& e) override;
  void OnEndSwipe(const UI::SwipeEventData& e) override;
  void UpdateComponent(float dt) override;

  // The owner's present parent object and anchored position become the origin.
  void TakeOrigin();
  // Back under the origin parent, then a linear glide to the origin; skipped without an origin parent.
  void SnapBack();
  bool IsGliding() const { return static_cast<bool>(m_snapBackTween); }
  bool IsSwipeLocked() const { return m_lockSwipe; }
  platform::Vec2 OriginPos() const { return m_originPos; }

  platform::NodeRef m_checkArea;  // defaults to the owner's node
  float m_snapBackDuration = 0.3f;  // seconds of the glide back to the origin
  BaseReceiverEv m_setDefaultEv;
  BaseReceiverEv m_snapBackEv;
  BaseSenderEv m_successDropEv;

 protected:
  platform::Routine DelaySnapBack();
  platform::Node* CheckArea() const;

  bool m_lockSwipe = false;
  platform::Ref<PtdObject> m_originParent;
  platform::Vec2 m_originPos;
  std::unique_ptr<Tween::CTweenMove> m_snapBackTween;
};

// Meant to be dropped on one target: a hit sends a success event, a miss a failure event and glides back.
class PtdDragDrop : public PtdDraggable, public IUpdateableComponent {
 public:
  PtdDragDrop();
  ~PtdDragDrop() override;
  void VisitFields(platform::FieldVisitor& v) override;

  void InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) override;
  void OnEndSwipe(const UI::SwipeEventData& e) override;
  void UpdateComponent(float dt) override;

  bool IsGliding() const { return static_cast<bool>(m_snapBackTween); }

  platform::NodeRef m_dropTarget;
  float m_snapBackDuration = 0.3f;  // seconds; -1 or less: a miss does not glide back
  bool m_hasSuccessDropEv = false;
  BaseSenderEv m_successDropEv;
  bool m_hasFailDropEv = false;
  BaseSenderEv m_failedDropEv;
  bool m_snapBackOnSuccess = false;

 private:
  void JudgeDrop();
  void Glide();

  platform::Ref<PtdObject> m_originParent;
  platform::Vec2 m_originPos;
  std::unique_ptr<Tween::CTweenMove> m_snapBackTween;
};

// While dragged, locks onto the first of its targets it touches and sends an event naming that target.
class PtdDragCol : public PtdDragSnapBack {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void OnStartSwipe(const UI::SwipeEventData& e) override;
  void OnSwiping(const UI::SwipeEventData& e) override;

  std::vector<platform::NodeRef> m_dropTargets;  // checked in list order
};

class PtdDragCounter;

// A spot that counts the rubs of a drag counter, one per play of its count tween.
class PtdDragCounterReceiver : public PtdComponentActive {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) override;

  // Whether this rub counted.
  bool IncCounter(const std::string& tweenName, PtdDragCounter* dragCounter);
  platform::Node* Rect() const { return m_rect.get(); }
  int Counter() const { return m_counter; }
  bool IsPlaying() const { return m_isPlaying; }

  BaseSenderEv m_evExceedCounter;
  int m_maxCounter = 0;

 private:
  platform::NodeRef m_rect;
  int m_counter = 0;
  bool m_isPlaying = false;
};

// Rubbing over receivers counts on each; when every receiver is done, so is the counter.
class PtdDragCounter : public PtdDragSnapBack {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) override;
  void OnSwiping(const UI::SwipeEventData& e) override;
  void OnEndSwipe(const UI::SwipeEventData& e) override;

  // A receiver reached its maximum.
  void OnCounterDone();
  bool IsDone() const { return m_done; }
  int CounterDone() const { return m_counterDone; }

  BaseSenderEv m_onAllCounterDoneEv;
  std::vector<platform::Ref<PtdDragCounterReceiver>> m_targets;
  std::string m_tweenCount;  // tween each receiver plays per count
  std::vector<Audio::SfxData> m_sfxs;

 private:
  int m_counterDone = 0;
  bool m_done = false;
};

// While dragged, each touch of one target object plays a tween on it and counts up to a maximum.
class PtdDragStay : public PtdDraggable {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  bool OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) override;
  void OnSwiping(const UI::SwipeEventData& e) override;

  int Counter() const { return m_counter; }

  platform::Ref<PtdObject> m_target;
  std::string m_onCollidingTweenId;
  int m_maxCount = 0;
  bool m_hasExceedMaxEv = false;
  BaseSenderEv m_onExceedMaxEv;
  bool m_hasCounterEv = false;
  BaseSenderEv m_onIncrementedEv;
  bool m_hasResetCounterEv = false;
  BaseReceiverEv m_onResetCounterEv;  // consulted whatever m_hasResetCounterEv says

 private:
  int m_counter = 0;
};

}  // namespace Orvane::Pretend
