// The pieces of the rotten-item scene: a pulsing rotten item the child drags into the bin, and a shelf
// segment whose rotten items are drawn at random from its candidates.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/sfx_manager.h"
#include "platform/component.h"
#include "platform/fields.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "supermarket/behaviours/hand_pointer.h"
#include "tween/tweens.h"
#include "supermarket/data/drag_glide.h"
#include "ui/gesture_handler.h"
#include "util/lerp.h"

namespace Quillberry::Supermarket {

class QGRRottenMode;
class QGRRottenSegment;

class QGRRottenItem : public platform::Component {
 public:
  static constexpr float m_pulseScale = 1.05f;
  static constexpr float m_pulseDuration = 0.5f;    // seconds of one pulse half
  static constexpr float m_returnDuration = 0.3f;   // seconds of the glide back to the shelf
  static constexpr float m_trashDuration = 0.3f;    // seconds of the glide into the bin
  static constexpr float m_shrinkDuration = 0.2f;   // seconds of the shrink inside the bin
  static constexpr platform::Vec2 m_trashPos{0.0f, 50.0f};  // resting point in the bin's space

  // Keeps the segment, takes the shelf position, starts pulsing and listening to drags.
  void InitRottenItem(QGRRottenSegment* controller);
  void SetPulse(bool flag);
  void UpdateRottenItem(float dt);

  platform::Node* Node() const { return m_node.get(); }
  void SetNode(platform::Node* node) { m_node = node ? node->Handle() : platform::NodeRef(); }
  bool IsDraggable() const { return m_isDraggable; }
  bool IsPulsing() const { return m_tweenPulse != nullptr; }
  bool IsGliding() const { return m_drag.IsGliding(); }
  bool IsShrinking() const { return m_tweenScale != nullptr; }
  platform::Vec2 PosInit() const { return m_posInit; }

 private:
  void OnStartSwipe(const Orvane::UI::SwipeEventData& e);
  void OnSwiping(const Orvane::UI::SwipeEventData& e);
  void OnEndSwipe(const Orvane::UI::SwipeEventData& e);

  platform::Vec2 m_posInit;
  platform::Ref<QGRRottenSegment> m_controller;
  DragGlide m_drag;
  bool m_isDraggable = false;
  std::unique_ptr<Orvane::Tween::CTweenScale> m_tweenPulse;
  std::unique_ptr<Orvane::Tween::CTweenScale> m_tweenScale;
  platform::NodeRef m_node;
};

class QGRRottenSegment : public platform::Component {
 public:
  static constexpr float m_durationMovePointer = 1.0f;  // seconds of one hint glide

  void VisitFields(platform::FieldVisitor& v) override;

  // Hides every candidate, then shows the drawn rotten items and makes them draggable.
  void InitRottenSegment(Orvane::Audio::SfxManager* sfxManager, QGRRottenMode* controller,
                         platform::Node* trashArea, QGRHandPointer* pointer);
  // Whether the released item lies on the bin; a trashed item moves into the bin.
  bool IsItemTrashed(QGRRottenItem& item);
  void OnItemStartDrag(QGRRottenItem& item);
  // Shows the hand gliding from the first rotten item left to the bin.
  void MovePointer();
  void UpdateRottenSegment(float dt);

  std::vector<QGRRottenItem*> RemainingRottens() const;

  int m_maxItem = 0;  // candidates that are rotten in play
  std::vector<platform::Ref<QGRRottenItem>> m_rottenItems;

 private:
  std::vector<platform::Ref<QGRRottenItem>> m_remainingRottens;
  platform::Ref<QGRRottenMode> m_controller;
  platform::NodeRef m_trashArea;
  platform::Ref<QGRHandPointer> m_pointer;
  platform::Ref<Orvane::Audio::SfxManager> m_sfxManager;
};

}  // namespace Quillberry::Supermarket
