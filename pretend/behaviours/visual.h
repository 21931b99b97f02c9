// Visual actions: events that play or stop tweens of the owner's tween chain, with sounds (PtdAudioVisual,
// which also remembers the last tween it played across scene visits) or without (PtdVisual).
#pragma once

#include <string>
#include <vector>

#include "audio/audio_data.h"
#include "audio/sfx_manager.h"
#include "platform/fields.h"
#include "platform/handle.h"
#include "pretend/runtime/component_base.h"
#include "pretend/runtime/events.h"

namespace Orvane::Pretend {

// A tween of the owner's chain, to play or to stop.
struct TweenableData {
  std::string m_tweenId;
  bool m_shouldStop = false;
  void VisitFields(platform::FieldVisitor& v);
};

struct VisualEv : BaseReceiverEv {
  std::vector<TweenableData> m_data;
  TweenSenderEv m_onDoneTweenEv;
  void VisitFields(platform::FieldVisitor& v);
};

struct AudioVisualEv : BaseReceiverEv {
  TweenableData m_tween;
  std::vector<Audio::SfxData> m_sfxs;
  TweenSenderEv m_onDoneTweenEv;
  void VisitFields(platform::FieldVisitor& v);
};

class PtdAudioVisual : public PtdComponentActive {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  // Takes the sound manager and plays the start tweens.
  void InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) override;
  // The first matching element plays (or stops) its tween, then its sounds.
  bool OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) override;
  // Shows the end state of the last tween played on an earlier visit, without its done event.
  void OnLoaded() override;

  std::vector<AudioVisualEv> m_audioVisualEvs;
  std::vector<std::string> m_onStartTweenIds;

 private:
  platform::Ref<Audio::SfxManager> m_sfxManager;
};

class PtdVisual : public PtdComponentActive {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  // The first matching element stops its stop-tweens and plays the others that are not playing, as one group.
  bool OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) override;

  std::vector<VisualEv> m_visualEvs;
};

}  // namespace Orvane::Pretend
