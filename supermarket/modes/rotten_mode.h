// Clearing spoiled food: the child drags the pulsing rotten items of the current shelf segment into the
// bin; a clear segment glides the wall on to the next, and the last one loads the done scene.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "audio/sfx_manager.h"
#include "platform/fields.h"
#include "platform/handle.h"
#include "platform/scene_exits.h"
#include "pretend/runtime/component.h"
#include "pretend/runtime/component_base.h"
#include "supermarket/behaviours/hand_pointer.h"
#include "supermarket/modes/rotten_parts.h"
#include "util/lerp.h"

namespace Orvane::Tween {
class CTweenChainer;
}

namespace Quillberry::Supermarket {

class QGRRottenMode : public Orvane::Pretend::PtdComponentBase,
                      public Orvane::Pretend::IUpdateableComponent,
                      public platform::ISceneExits {
 public:
  void SceneExits(std::vector<std::string>& out) const override { out.push_back(m_toSceneOnDone); }
  static constexpr float m_durationMoveBg = 1.0f;  // seconds of the wall glide between segments
  static constexpr float m_delayVoice = 0.5f;      // seconds before the opening voice
  static constexpr const char* m_tweenNext = "next";

  void VisitFields(platform::FieldVisitor& v) override;
  void Validate(std::vector<std::string>& problems) const override;

  void InitComponent(Orvane::Core::ISceneStarter* sceneStarter,
                     Orvane::Pretend::IGameController* gameController) override;
  void UpdateComponent(float dt) override;
  void OnSegmentDone();

  // The segment in play, or null once every segment is clear.
  QGRRottenSegment* CurrentSegment() const;
  size_t SegmentsLeft() const { return m_queueSegments.size(); }
  float MoveLimitX() const { return m_moveLimitX; }
  bool IsWallGliding() const { return m_lerperBg.has_value(); }

  // --- configuration ---------------------------------------------------------------------------------
  platform::NodeRef m_bgGroup;    // the shelf wall
  platform::NodeRef m_trashArea;  // the bin: drop target and new parent of trashed items
  std::vector<platform::Ref<QGRRottenSegment>> m_segments;  // in play order
  platform::Ref<QGRHandPointer> m_handPointer;
  std::string m_toSceneOnDone;
  float m_segmentMovementRatio = 1.0f;  // the wall glides to x = -(move limit x this ratio)

 private:
  Orvane::Tween::CTweenChainer* Tweener() const;
  void PlaySfx(const std::string& name, float delay);

  platform::Ref<Orvane::Audio::SfxManager> m_sfxManager;
  std::deque<platform::Ref<QGRRottenSegment>> m_queueSegments;  // front: the segment in play
  std::optional<Orvane::Generic::CLerp> m_lerperBg;
  float m_moveLimitX = 0.0f;  // half the width by which the wall exceeds the screen
};

}  // namespace Quillberry::Supermarket
