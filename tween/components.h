// Tween components: animations authored on nodes in scene files. They do nothing on their own; a chainer
// collects them (calling Setup) and plays them by id. TweenChainer is the stand-alone player of a subtree.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/component.h"
#include "platform/components/image.h"
#include "tween/chainer.h"
#include "tween/tweens.h"

namespace Orvane::Tween {

// Shared behaviour of the six typed tween components: everything is forwarded to the inner tween that
// Setup builds from the editor fields (nothing runs before Setup).
class TweenComponentBase : public platform::Component, public ITween {
 public:
  const std::string& TweenId() const override { return m_tweenData.m_id; }
  bool IsPlaying() const override { return m_tween && m_tween->IsPlaying(); }
  void Play() override {
    if (m_tween) m_tween->Play();
  }
  void Stop() override {
    if (m_tween) m_tween->Stop();
  }
  void FastForward() override {
    if (m_tween) m_tween->FastForward();
  }
  bool UpdateTween(float dt) override { return m_tween && m_tween->UpdateTween(dt); }

  // The inner tween, or null before Setup.
  ITween* Inner() const { return m_tween.get(); }

  TweenCommonData m_tweenData;
  TargetType m_type = TargetType::Image;
  LoopData m_loopData;

 protected:
  platform::Node* TweenObject() const { return m_tweenData.GetTweenObject(GetNode()); }
  std::unique_ptr<ITween> m_tween;
};

class TweenMove : public TweenComponentBase {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void Setup() override;
  std::vector<MoveData> m_moveData;
};

class TweenFade : public TweenComponentBase {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void Setup() override;
  std::vector<FadeData> m_fadeData;
  bool m_shouldFlipOnStart = false;  // jump to the far side of the last alpha before fading
};

class TweenScale : public TweenComponentBase {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void Setup() override;
  std::vector<ScaleData> m_scaleData;
};

class TweenRotation : public TweenComponentBase {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void Setup() override;
  std::vector<RotationData> m_rotationData;
};

class TweenColor : public TweenComponentBase {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void Setup() override;
  std::vector<ColorData> m_colorData;
};

class TweenNumber : public TweenComponentBase {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void Setup() override;
  NumberData m_numData;
};

struct SpriteAnimData {
  platform::SpriteRef m_sprite;
  float m_duration = 0.0f;  // seconds this frame is shown
  float m_maxSize = 0.0f;   // > 0: native size, limited so that the larger side is at most this

  void VisitFields(platform::FieldVisitor& v);
};

// A flip-book: shows each clip's sprite for its duration, on the image of its node (or the other target),
// optionally moving the image to a position per clip. It is its own tween target.
class TweenSpriteAnim : public platform::Component, public ITween, public ITweenTarget<TweenAnimData> {
 public:
  void VisitFields(platform::FieldVisitor& v) override;

  const std::string& TweenId() const override { return m_tweenData.m_id; }
  bool IsPlaying() const override { return m_tween && m_tween->IsPlaying(); }
  void Setup() override;
  // One linear segment per clip, 0 to 1 over its duration, no delay.
  void Play() override;
  void Stop() override;
  void FastForward() override;
  bool UpdateTween(float dt) override;
  void Replay();

  TweenAnimData& GetTargetData(TweenAnimData& data) override;
  // Shows clip data.CurIdx.
  void SetTargetData(const TweenAnimData& data) override;
  bool HasTarget() const override { return m_image.get() != nullptr; }

  TweenCommonData m_tweenData;
  std::vector<SpriteAnimData> m_clips;
  std::vector<platform::Vec2> m_clipPositions;  // anchored position per clip; may be shorter than m_clips
  LoopData m_loopData;

 private:
  std::unique_ptr<CTween<TweenAnimData>> m_tween;
  platform::Ref<platform::Image> m_image;
};

// Plays the tween components of its node and all descendants (inactive ones included): the ids of
// m_playOnCreate when it starts, then any id on request.
class TweenChainer : public platform::Component {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void Start() override;
  void Update(float dt) override;

  // No callback.
  void Play(const std::string& tweenId);
  void Stop();
  void FastForward();
  // Jumps the running animation to its end (no callbacks) and plays the m_playOnCreate ids as one chunk.
  void Replay();
  // Null until started.
  CTweenChainer* Tweener() const { return m_tweener.get(); }

  TweenerType m_tweenerType = TweenerType::Simultaneous;
  std::vector<std::string> m_playOnCreate;

 private:
  std::unique_ptr<CTweenChainer> m_tweener;
};

}  // namespace Orvane::Tween
