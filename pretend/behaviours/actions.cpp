/*
 * Turns events into actions: playing or stopping sounds, showing and hiding nodes, changing scenes
 * and texts, calling engine services and resetting tweens. The event handlers share one pattern:
 * the base class sees the event first, an inactive component stops there, and otherwise the event
 * is matched against the configured ones and the action runs. InitComponent looks up the managers
 * and services that the handlers use later, and a missing one turns the action into a no-op.
 * UrlButton stands apart, driven by taps through Start and Update instead of by events.
 */
#include "pretend/behaviours/actions.h"

#include "kernel/engine.h"
#include "kernel/scene_controller.h"
#include "kernel/service_requests.h"
#include "platform/components/groups.h"
#include "platform/node.h"
#include "platform/runtime.h"
#include "pretend/behaviours/audio_lookup.h"
#include "pretend/runtime/object.h"
#include "pretend/runtime/system.h"
#include "tween/tweens.h"

namespace Orvane::Pretend {

namespace {

// Null when no runtime is current, so callers test the result before writing.
platform::Log* GetLog() {
  platform::Runtime* rt = platform::Runtime::Current();
  return rt ? &rt->GetLog() : nullptr;
}

// Returns the first element that accepts the event, so the order in the list decides when several
// would match. The pointer goes into the caller's vector and holds only while that vector is
// unchanged.
template <class T>
const T* FirstMatch(const std::vector<T>& evs, const BaseSenderEv& ev, EventScope scope) {
  for (const T& e : evs)
    if (e.Matches(ev, scope, false)) return &e;
  return nullptr;
}

// Prefers the engine of the scene starter and falls back to the global instance when there is no
// starter or it has no engine. The result can still be null.
Core::OrvEngine* EngineOf(Core::ISceneStarter* sceneStarter) {
  Core::OrvEngine* engine = sceneStarter ? sceneStarter->Engine() : nullptr;
  return engine ? engine : Core::OrvEngine::Instance();
}

// The engine system that serves T, or null (logged once per component kind and run).
template <class T>
T* FindService(Core::ISceneStarter* sceneStarter, const char* what, bool& warned) {
  Core::OrvEngine* engine = EngineOf(sceneStarter);
  T* found = engine ? engine->GetSystem<T>() : nullptr;
  // The flag belongs to the caller and is set even when there is no log to write to, so the
  // message is tried once only.
  if (!found && !warned) {
    warned = true;
    if (platform::Log* log = GetLog()) log->Info(std::string("no ") + what + " in this game; its requests are ignored");
  }
  return found;
}

// The tweener belongs to the owning object and is shared with whatever else plays on it. Null when
// the component has no owner or the owner has no tweener.
Tween::CTweenChainer* TweenerOf(const PtdComponentBase& c) {
  PtdObject* owner = c.Owner();
  return owner ? owner->Tweener() : nullptr;
}

}  // namespace

void AudioEv::VisitFields(platform::FieldVisitor& v) {
  BaseReceiverEv::VisitFields(v);
  platform::Visit(v, "m_sfxs", m_sfxs);
}

void NavigatorSceneEv::VisitFields(platform::FieldVisitor& v) {
  BaseReceiverEv::VisitFields(v);
  platform::Visit(v, "m_sceneId", m_sceneId);
  platform::Visit(v, "m_sfxs", m_sfxs);
}

void VisibilityEv::VisitFields(platform::FieldVisitor& v) {
  ActivatorEv::VisitFields(v);
  platform::Visit(v, "m_otherObject", m_otherObject);
}

void TweensStopEvent::VisitFields(platform::FieldVisitor& v) {
  BaseReceiverEv::VisitFields(v);
  platform::Visit(v, "m_onStoppedEv", m_onStoppedEv);
}

// --- sounds ------------------------------------------------------------------------------------------------

void PtdAudio::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_audioEvs", m_audioEvs);
}

void PtdAudio::InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_sfxManager = FindSfxManager(sceneStarter);
}

// The active check follows the base call, so a change the base makes to the active state already
// counts for this same event. The result is true on a match, and otherwise whatever the base
// returned.
bool PtdAudio::OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) {
  const bool activated = PtdComponentActive::OnReceiveEvent(ev, scope);
  if (!IsActive()) return activated;
  const AudioEv* hit = FirstMatch(m_audioEvs, ev, scope);
  if (!hit) return activated;
  // Without a sound manager nothing plays, but the event still counts as handled.
  if (Audio::SfxManager* sfx = m_sfxManager.get()) sfx->PlaySound(hit->m_sfxs);
  return true;
}

void PtdStopAllSfx::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_onStopAllSfx", m_onStopAllSfx);
  platform::Visit(v, "m_isFiltered", m_isFiltered);
  platform::Visit(v, "m_filteredSounds", m_filteredSounds);
}

void PtdStopAllSfx::InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_sfxManager = FindSfxManager(sceneStarter);
  Core::OrvEngine* engine = EngineOf(sceneStarter);
  m_ptdSystem = engine ? engine->GetSystem<PtdSystem>() : nullptr;
}

// Stops the playing channels except the background music and, when filtering is on, the sounds
// named in m_filteredSounds. With background "theme" and the filter holding "rain", channels
// theme, rain and click leave only click to be stopped.
bool PtdStopAllSfx::OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) {
  const bool activated = PtdComponentActive::OnReceiveEvent(ev, scope);
  if (!IsActive()) return activated;
  if (!m_onStopAllSfx.Matches(ev, scope, false)) return activated;
  Audio::SfxManager* sfx = m_sfxManager.get();
  if (!sfx) return true;
  const PtdSystem* system = m_ptdSystem.get();
  const std::string background = system ? system->GetCurrentBGM() : std::string();
  for (Audio::CSound* channel : sfx->Sources()) {
    const std::string name = channel->GetAudioName();
    // An empty background name means no music is known. Without that test, a channel with an empty
    // name would be taken for the music and spared.
    if (!background.empty() && name == background) continue;
    // The filter is a list of sounds to keep, not of sounds to stop.
    if (m_isFiltered) {
      bool kept = false;
      for (const std::string& s : m_filteredSounds) kept = kept || s == name;
      if (kept) continue;
    }
    channel->StopSoundImmediate();
  }
  return true;
}

// --- showing and hiding ------------------------------------------------------------------------------------

void PtdActivator::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_objectType", m_objectType);
  platform::Visit(v, "m_visibilityEv", m_visibilityEv);
}

bool PtdActivator::OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) {
  const bool activated = PtdComponentActive::OnReceiveEvent(ev, scope);
  if (!IsActive()) return activated;
  const VisibilityEv* hit = FirstMatch(m_visibilityEv, ev, scope);
  if (!hit) return activated;
  // An element without another object acts on the component's own node.
  platform::Node* target = hit->m_otherObject ? hit->m_otherObject.get() : GetNode();
  if (!target) return true;
  // In mask mode only the RectMask component is switched off and the node stays as it is; a target
  // without a mask is left alone.
  if (m_objectType == ObjectType::Mask) {
    // The mask goes off whatever the element's flag says.
    if (auto* mask = target->GetComponent<platform::RectMask>()) mask->SetEnabled(false);
  } else {
    target->SetActive(hit->m_flag);
  }
  return true;
}

void PtdToggleActive::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_toggleEvs", m_toggleEvs);
}

bool PtdToggleActive::OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) {
  const bool activated = PtdComponentActive::OnReceiveEvent(ev, scope);
  if (!IsActive()) return activated;
  if (!FirstMatch(m_toggleEvs, ev, scope)) return activated;
  PtdObject* owner = Owner();
  // The owning object's node is toggled, which need not be the node this component sits on. The
  // component's own node serves only when there is no owner.
  platform::Node* node = owner ? owner->GetNode() : GetNode();
  // Flips the node's own flag. ActiveInHierarchy would be false under an inactive parent whatever
  // that flag says, and the toggle could then only switch on.
  if (node) node->SetActive(!node->ActiveSelf());
  return true;
}

// --- scenes and texts --------------------------------------------------------------------------------------

void PtdNavigatorScene::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_navSceneEvs", m_navSceneEvs);
}

void PtdNavigatorScene::Validate(std::vector<std::string>& problems) const {
  platform::Runtime* rt = platform::Runtime::Current();
  // The scene names can be checked only against a loaded build list. Without a runtime, or with an
  // empty list, just the missing ids are reported.
  const std::vector<std::string>* scenes = rt ? &rt->Scenes().BuildList() : nullptr;
  for (const NavigatorSceneEv& e : m_navSceneEvs) {
    if (e.m_sceneId.empty())
      problems.push_back("m_navSceneEvs: an element has no m_sceneId");
    else if (scenes && !scenes->empty() && rt->Scenes().BuildIndexOf(e.m_sceneId) < 0)
      problems.push_back("m_navSceneEvs: scene \"" + e.m_sceneId + "\" is not in the build list");
  }
}

void PtdNavigatorScene::InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_sfxManager = FindSfxManager(sceneStarter);
}

bool PtdNavigatorScene::OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) {
  const bool activated = PtdComponentActive::OnReceiveEvent(ev, scope);
  if (!IsActive()) return activated;
  const NavigatorSceneEv* hit = FirstMatch(m_navSceneEvs, ev, scope);
  if (!hit) return activated;
  // Works on a copy, so the sound and scene calls below do not depend on the list element staying
  // in place.
  const NavigatorSceneEv element = *hit;
  // The sound is started before the scene change is requested.
  if (!element.m_sfxs.empty())
    if (Audio::SfxManager* sfx = m_sfxManager.get()) sfx->PlaySound(element.m_sfxs);
  // An unknown scene is logged by the scene manager and the current scene keeps running.
  if (IGameController* controller = GameController()) controller->ToScene(element.m_sceneId);
  return true;
}

void PtdTextable::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_textEvs", m_textEvs);
  platform::Visit(v, "m_text", m_text, platform::Required);
  platform::Visit(v, "m_hasShowEv", m_hasShowEv);
  platform::Visit(v, "m_onShowEv", m_onShowEv);
}

bool PtdTextable::OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) {
  const bool activated = PtdComponentActive::OnReceiveEvent(ev, scope);
  if (!IsActive()) return activated;
  const TextEv* hit = FirstMatch(m_textEvs, ev, scope);
  if (!hit) return activated;
  // The label is changed before the follow-up event goes out, so its receivers find the new text
  // in place. The event is sent even when the label is gone.
  if (platform::TextLabel* label = m_text.get()) label->SetText(hit->m_text);
  if (m_hasShowEv) BroadcastEvent(m_onShowEv);
  return true;
}

// --- services ----------------------------------------------------------------------------------------------

void PtdShowCrossPromoPopUp::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_shouldShowPopUp", m_shouldShowPopUp);
}

void PtdShowCrossPromoPopUp::InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  // One flag for all instances of this class. The lookup itself is repeated for each instance, so
  // a service that appears later is still found.
  static bool warned = false;
  m_system = FindService<Core::ICrossPromoPopupService>(sceneStarter, "cross-promotion manager", warned);
}

bool PtdShowCrossPromoPopUp::OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) {
  const bool activated = PtdComponentActive::OnReceiveEvent(ev, scope);
  if (!IsActive()) return activated;
  if (!FirstMatch(m_shouldShowPopUp, ev, scope)) return activated;
  // The match alone marks the event as handled; a missing service only means that no popup is
  // asked for.
  if (m_system) m_system->ShowPopup(0.0f, true);
  return true;
}

void PtdShowRateGame::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_shouldShowRateGame", m_shouldShowRateGame);
  platform::Visit(v, "m_isCheckCounter", m_isCheckCounter);
}

void PtdShowRateGame::InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  static bool warned = false;
  m_system = FindService<Core::IRatePromptService>(sceneStarter, "rate prompt", warned);
}

bool PtdShowRateGame::OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) {
  const bool activated = PtdComponentActive::OnReceiveEvent(ev, scope);
  if (!IsActive()) return activated;
  if (!FirstMatch(m_shouldShowRateGame, ev, scope)) return activated;
  // The configured m_isCheckCounter is passed straight on, leaving its use to the rate prompt
  // service.
  if (m_system) m_system->Show(m_isCheckCounter);
  return true;
}

void PtdRateGameCounter::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_onAddCount", m_onAddCount);
  platform::Visit(v, "m_onExceedMaxEv", m_onExceedMaxEv);
}

void PtdRateGameCounter::InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  // This flag is separate from the one in PtdShowRateGame, so a game without a rate prompt can log
  // the same line once for each of the two classes.
  static bool warned = false;
  m_system = FindService<Core::IRatePromptService>(sceneStarter, "rate prompt", warned);
}

bool PtdRateGameCounter::OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) {
  const bool activated = PtdComponentActive::OnReceiveEvent(ev, scope);
  if (!IsActive()) return activated;
  if (!FirstMatch(m_onAddCount, ev, scope)) return activated;
  // With no service there is no count to exceed, so m_onExceedMaxEv is never sent, though the
  // event is still handled.
  if (!m_system) return true;
  // Counting comes before the test, so the event that takes the counter over its limit is itself
  // the one that triggers the broadcast. Later events broadcast again for as long as
  // IsExceedCounter stays true.
  m_system->AddCount();
  if (m_system->IsExceedCounter()) BroadcastEvent(m_onExceedMaxEv);
  return true;
}

void PtdAdCounter::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_incrementEvs", m_incrementEvs);
}

void PtdAdCounter::InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  static bool warned = false;
  m_adManager = FindService<Core::IInterstitialService>(sceneStarter, "interstitial advert manager", warned);
}

bool PtdAdCounter::OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) {
  const bool activated = PtdComponentActive::OnReceiveEvent(ev, scope);
  if (!IsActive()) return activated;
  if (!FirstMatch(m_incrementEvs, ev, scope)) return activated;
  // A matching event is passed on as one increment; whether an advert follows is left to the
  // service.
  if (m_adManager) m_adManager->AddIntervalAndShow({});
  return true;
}

// --- rotation and tween reset ------------------------------------------------------------------------------

void PtdRotationMimic::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_mimicTarget", m_mimicTarget, platform::Required);
}

void PtdRotationMimic::InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  // Copies once at start, so the rotation already agrees before the first update.
  Mimic();
}

void PtdRotationMimic::UpdateComponent(float dt) {
  (void)dt;
  Mimic();
}

// Copies the rotation in world space, so the two nodes may have different parents. It is repeated
// on each update because nothing here signals when the target turns. If either node is missing,
// the rotation stays as it was.
void PtdRotationMimic::Mimic() {
  platform::Node* own = GetNode();
  platform::Node* target = m_mimicTarget.get();
  if (own && target) own->SetWorldRotation(target->WorldRotationRaw());
}

void PtdTweensController::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_tweensStopEvs", m_tweensStopEvs);
  platform::Visit(v, "m_tweenReset", m_tweenReset);
  platform::Visit(v, "m_StopSounds", m_StopSounds);
  platform::Visit(v, "m_soundsToStop", m_soundsToStop);
  platform::Visit(v, "m_tweensPriority", m_tweensPriority);
}

void PtdTweensController::InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_sfxManager = FindSfxManager(sceneStarter);
  // This private chainer plays the reset tween once at start with an empty callback, so no stopped
  // event is sent. Resets caused by events run on the owner's tweener instead, and UpdateComponent
  // drives only this private one.
  m_tweener = std::make_unique<Tween::CTweenChainer>();
  m_tweener->Add(GetNode(), true);
  m_tweener->PlayExistingTween({m_tweenReset}, [] {});
}

void PtdTweensController::UpdateComponent(float dt) {
  if (m_tweener) m_tweener->Update(dt);
}

// Stops the owner's tweens, plays the reset tween and then broadcasts the matching element's
// follow-up event. m_isReseting spans the time between the start and OnResetDone, so a second
// reset cannot begin in the middle of the first.
bool PtdTweensController::OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) {
  const bool activated = PtdComponentActive::OnReceiveEvent(ev, scope);
  if (!IsActive()) return activated;
  Tween::CTweenChainer* tweener = TweenerOf(*this);
  // While a priority tween plays, stop events are ignored, not queued: the event is not even
  // matched, and the base result is returned.
  if (tweener && !m_tweensPriority.empty() && tweener->IsTweensPlaying(m_tweensPriority)) return activated;
  const TweensStopEvent* hit = FirstMatch(m_tweensStopEvs, ev, scope);
  if (!hit) return activated;
  // Stored before the running-reset check, so the latest match wins. If event A starts a reset and
  // event B matches before it ends, only B's follow-up is broadcast, once.
  m_afterResetEv = hit->m_onStoppedEv;
  if (m_isReseting) return true;
  if (m_StopSounds)
    if (Audio::SfxManager* sfx = m_sfxManager.get())
      for (const std::string& clip : m_soundsToStop) sfx->StopAudioByName(clip, false);
  // Set before any path that can reach OnResetDone. Setting it later would overwrite the cleared
  // flag when the reset finishes at once, and block further resets.
  m_isReseting = true;
  if (!tweener) {
    // With no tweener there is nothing to stop or play, so the follow-up event goes out
    // immediately.
    OnResetDone();
    return true;
  }
  // The running tweens are stopped first, so they do not work against the reset tween. WhileAlive
  // ties the callback below to this component, since the owner's tweener is a separate object that
  // may still hold it.
  tweener->Stop();
  // A reset tween that does not exist must not leave the controller locked: finish at once.
  if (!tweener->PlayExistingTween({m_tweenReset}, platform::WhileAlive(this, [this] { OnResetDone(); })))
    OnResetDone();
  return true;
}

void PtdTweensController::OnResetDone() {
  // The flag is cleared before the broadcast, so a receiver that sends another stop event can
  // start a new reset.
  m_isReseting = false;
  // Broadcasting may lead back into OnReceiveEvent, which overwrites m_afterResetEv; the copy
  // keeps the event being sent unchanged.
  const OnStoppedSenderEv ev = m_afterResetEv;
  BroadcastEvent(ev);
}

// --- link button -------------------------------------------------------------------------------------------

UrlButton::UrlButton() = default;
UrlButton::~UrlButton() = default;

void UrlButton::VisitFields(platform::FieldVisitor& v) {
  platform::Component::VisitFields(v);
  platform::Visit(v, "LinkAndroid", LinkAndroid);
  platform::Visit(v, "LinkIOS", LinkIOS);
}

// Sets up tap handling and a repeating scale pulse. Without a node it leaves both unset, and
// Update then has nothing to drive.
void UrlButton::Start() {
  platform::Node* node = GetNode();
  if (!node) return;
  m_tapHandler = std::make_unique<UI::CGestureHandler>(node);
  m_tapHandler->SetTappable();
  // The listener captures this, so WhileAlive keeps it from running after the button is gone.
  m_tapHandler->OnTapListeners.Add(platform::WhileAlive(this, [this](platform::Vec2) { OnTap(); }));
  m_tweener = std::make_unique<Tween::CTweenChainer>(Tween::TweenerType::Simultaneous);
  // PlayOnly receives a bare pointer, so m_pulse has to keep the tween alive while m_tweener plays
  // it. Yoyo runs the scale back and forth between its start and 1.1 instead of jumping back.
  m_pulse = std::make_shared<Tween::CTweenScale>(node, platform::Vec2{1.1f, 1.1f}, 1.0f,
                                                 Tween::LoopData(-1, Tween::Loop::Yoyo), 0.0f, Tween::Easing::OutQuad,
                                                 Tween::TargetType::Node);
  m_tweener->PlayOnly({m_pulse.get()}, {});
}

void UrlButton::Update(float dt) {
  // Null until Start has run with a node.
  if (m_tweener) m_tweener->Update(dt);
}

void UrlButton::OnTap() {
  platform::Runtime* rt = platform::Runtime::Current();
  if (!rt) return;
  // A link that is refused or fails to open leaves only a warning, and the button goes on
  // responding to taps.
  if (!rt->Links().Open(LinkAndroid)) rt->GetLog().Warning("url button could not open its link");
}

}  // namespace Orvane::Pretend
