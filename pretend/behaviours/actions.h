// Small actions on events: play or stop sounds, show, hide or toggle nodes, set a text, go to another
// scene, ask the services for a prompt, an advert or the cross-promotion popup, follow another node's
// rotation, reset tweens; and a plain link button.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_data.h"
#include "audio/sfx_manager.h"
#include "platform/component.h"
#include "platform/components/image.h"
#include "platform/fields.h"
#include "platform/handle.h"
#include "platform/scene_exits.h"
#include "pretend/runtime/component_base.h"
#include "pretend/runtime/events.h"
#include "pretend/runtime/system.h"
#include "tween/chainer.h"
#include "ui/gesture_handler.h"

namespace Orvane::Core {
class ICrossPromoPopupService;
class IRatePromptService;
class IInterstitialService;
}  // namespace Orvane::Core

namespace Orvane::Pretend {

struct AudioEv : BaseReceiverEv {
  std::vector<Audio::SfxData> m_sfxs;
  void VisitFields(platform::FieldVisitor& v);
};

struct NavigatorSceneEv : BaseReceiverEv {
  std::string m_sceneId;
  std::vector<Audio::SfxData> m_sfxs;
  void VisitFields(platform::FieldVisitor& v);
};

struct VisibilityEv : ActivatorEv {
  platform::NodeRef m_otherObject;  // the owner's node when empty
  void VisitFields(platform::FieldVisitor& v);
};

struct OnStoppedSenderEv : BaseSenderEv {
  using BaseSenderEv::BaseSenderEv;
};

struct TweensStopEvent : BaseReceiverEv {
  OnStoppedSenderEv m_onStoppedEv;
  void VisitFields(platform::FieldVisitor& v);
};

class PtdAudio : public PtdComponentActive {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) override;
  bool OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) override;

  std::vector<AudioEv> m_audioEvs;

 private:
  platform::Ref<Audio::SfxManager> m_sfxManager;
};

class PtdStopAllSfx : public PtdComponentActive {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) override;
  // Stops every sound-effect channel but the background clip's (and, filtered, the listed sounds).
  bool OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) override;

  BaseReceiverEv m_onStopAllSfx;
  bool m_isFiltered = false;
  std::vector<std::string> m_filteredSounds;  // clips that keep playing when filtered

 private:
  platform::Ref<Audio::SfxManager> m_sfxManager;
  platform::Ref<PtdSystem> m_ptdSystem;
};

class PtdActivator : public PtdComponentActive {
 public:
  enum class ObjectType { Node = 0, Mask = 1 };
  friend constexpr std::array<const char*, 2> FieldEnumNames(ObjectType) { return {"Node", "Mask"}; }

  void VisitFields(platform::FieldVisitor& v) override;
  // Node: sets the target's active flag; Mask: switches the target's clipping mask off.
  bool OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) override;

  ObjectType m_objectType = ObjectType::Node;
  std::vector<VisibilityEv> m_visibilityEv;
};

class PtdToggleActive : public PtdComponentActive {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  bool OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) override;

  std::vector<BaseReceiverEv> m_toggleEvs;
};

class PtdNavigatorScene : public PtdComponentActive, public platform::ISceneExits {
 public:
  void SceneExits(std::vector<std::string>& out) const override {
    for (const auto& ev : m_navSceneEvs) out.push_back(ev.m_sceneId);
  }
  void VisitFields(platform::FieldVisitor& v) override;
  void InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) override;
  // Plays the element's sounds, then leaves through the game controller, which saves the scene first.
  bool OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) override;
  // Every scene id must name a scene of the build list.
  void Validate(std::vector<std::string>& problems) const override;

  std::vector<NavigatorSceneEv> m_navSceneEvs;

 private:
  platform::Ref<Audio::SfxManager> m_sfxManager;
};

class PtdTextable : public PtdComponentActive {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  bool OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) override;

  std::vector<TextEv> m_textEvs;
  platform::Ref<platform::TextLabel> m_text;
  bool m_hasShowEv = false;
  BaseSenderEv m_onShowEv;
};

class PtdShowCrossPromoPopUp : public PtdComponentActive {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) override;
  bool OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) override;

  std::vector<BaseReceiverEv> m_shouldShowPopUp;

 private:
  Core::ICrossPromoPopupService* m_system = nullptr;  // an engine system, alive for the run
};

class PtdShowRateGame : public PtdComponentActive {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) override;
  bool OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) override;

  std::vector<BaseReceiverEv> m_shouldShowRateGame;
  bool m_isCheckCounter = false;

 private:
  Core::IRatePromptService* m_system = nullptr;
};

class PtdRateGameCounter : public PtdComponentActive {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) override;
  bool OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) override;

  std::vector<BaseReceiverEv> m_onAddCount;
  BaseSenderEv m_onExceedMaxEv;

 private:
  Core::IRatePromptService* m_system = nullptr;
};

class PtdAdCounter : public PtdComponentActive {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) override;
  bool OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) override;

  std::vector<BaseReceiverEv> m_incrementEvs;

 private:
  Core::IInterstitialService* m_adManager = nullptr;
};

class PtdRotationMimic : public PtdComponentActive, public IUpdateableComponent {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) override;
  void UpdateComponent(float dt) override;

  platform::NodeRef m_mimicTarget;

 private:
  void Mimic();
};

class PtdTweensController : public PtdComponentActive, public IUpdateableComponent {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) override;
  void UpdateComponent(float dt) override;
  // Ignored while a priority tween plays; otherwise stops the owner's tweens and plays the reset tween, then
  // sends the stopped event of the last element that asked during the reset.
  bool OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) override;
  bool IsReseting() const { return m_isReseting; }

  std::vector<TweensStopEvent> m_tweensStopEvs;
  std::string m_tweenReset;
  bool m_StopSounds = false;
  std::vector<std::string> m_soundsToStop;
  std::vector<std::string> m_tweensPriority;

 private:
  void OnResetDone();
  std::unique_ptr<Tween::CTweenChainer> m_tweener;
  OnStoppedSenderEv m_afterResetEv;
  platform::Ref<Audio::SfxManager> m_sfxManager;
  bool m_isReseting = false;
};

// A tappable node that opens its link through the platform's link opener, and gently pulses.
class UrlButton : public platform::Component {
 public:
  UrlButton();
  ~UrlButton() override;
  void VisitFields(platform::FieldVisitor& v) override;
  void Start() override;
  void Update(float dt) override;
  void OnTap();

  std::string LinkAndroid;
  std::string LinkIOS;  // configuration only

 private:
  std::unique_ptr<UI::CGestureHandler> m_tapHandler;
  std::unique_ptr<Tween::CTweenChainer> m_tweener;
  std::shared_ptr<Tween::ITween> m_pulse;
};

}  // namespace Orvane::Pretend
