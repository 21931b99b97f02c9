/*
 * Runs the screens of a scene: the manager component builds a view manager and hands it to the
 * listed components, where screens register as views and navigators may register as listeners.
 * Once all are set up, the default views are shown. A tap then goes from the navigator to
 * SwitchView, through TryShow, which decides whether the request is allowed, to ShowView, which
 * picks tweens by id and plays them. The view manager needs regular updates for these tweens to
 * advance, and a screen hidden with tweens stays active until their callback.
 */
#include "ui/views.h"

#include "audio/audio_system.h"
#include "kernel/engine.h"
#include "platform/node.h"
#include "platform/runtime.h"
#include "tween/components.h"
#include "util/string_ext.h"

namespace Orvane::UI {

namespace {

void LogError(const std::string& text) {
  if (platform::Runtime* rt = platform::Runtime::Current()) rt->GetLog().Error(text);
}

}  // namespace

void ViewData::VisitFields(platform::FieldVisitor& v) {
  platform::Visit(v, "m_viewId", m_viewId);
  platform::Visit(v, "m_isDefault", m_isDefault);
}

void ViewNavigatorData::VisitFields(platform::FieldVisitor& v) {
  platform::Visit(v, "m_viewId", m_viewId);
  platform::Visit(v, "m_flag", m_flag);
  platform::Visit(v, "m_sfx", m_sfx);
}

// --- view manager ------------------------------------------------------------------------------------------

CViewManager::CViewManager(Tween::TweenerType transitionType, bool isStackable, std::string showTweenId,
                           std::string hideTweenId)
    : m_tweener(transitionType),
      m_isStackable(isStackable),
      m_showTweenId(std::move(showTweenId)),
      m_hideTweenId(std::move(hideTweenId)) {}

void CViewManager::SetupViewComponents(Core::ISceneStarter* sceneStarter, const std::vector<IViewComponent*>& vcs) {
  // Every component registers before the first view is shown, so a listener late in the list does
  // not miss the start of a default view's transition.
  for (IViewComponent* vc : vcs)
    if (vc) vc->Setup(sceneStarter, this);
  StartView();
}

void CViewManager::StartView() {
  for (size_t i = 0; i < m_views.size(); ++i) {
    IView* view = m_views[i].second.get();
    if (!view) continue;
    // Goes straight to ShowView, past the checks in TryShow, so several default views come up
    // together even when stacking is off.
    if (view->GetViewData().m_isDefault)
      ShowView(view, true);
    else
      view->SetVisible(false);
  }
}

void CViewManager::AddView(IView* view, bool isDefault) {
  (void)isDefault;  // StartView reads the view's own flag
  if (!view) return;
  const std::string& id = view->GetViewData().m_viewId;
  // The first view under an id wins. A rejected one is not entered in the list, and its tweens are
  // not set up.
  if (FindView(id)) {
    LogError("view id \"" + id + "\" is registered twice; the second view is ignored");
    return;
  }
  m_views.emplace_back(id, Check(view));
  for (Tween::ITween* t : view->Tweens()) t->Setup();
}

void CViewManager::AddViewListener(IViewListener* listener) {
  if (!listener) return;
  for (const auto& l : m_viewListeners)
    if (l.ptr == listener) return;
  m_viewListeners.push_back(Check(listener));
}

// Null means either an unknown id or a view destroyed since it registered; SwitchView answers
// false to both.
IView* CViewManager::FindView(const std::string& viewId) const {
  for (const auto& [id, view] : m_views)
    if (id == viewId) return view.get();
  return nullptr;
}

std::vector<IView*> CViewManager::Showings() const {
  std::vector<IView*> out;
  for (const auto& v : m_showings)
    if (IView* view = v.get()) out.push_back(view);
  return out;
}

bool CViewManager::SwitchView(const std::string& viewId, bool flag) {
  IView* view = FindView(viewId);
  return view ? TryShow(view, flag) : false;
}

void CViewManager::OnSwitchedView(const std::string& viewId, ViewState state) {
  // By index: a listener may add another one.
  for (size_t i = 0; i < m_viewListeners.size(); ++i)
    if (IViewListener* l = m_viewListeners[i].get()) l->OnChangeVisibility(viewId, state);
}

bool CViewManager::TryShow(IView* view, bool flag) {
  if (view->Visible() == flag) return false;
  const bool transitioning = IsTransitioning();
  // Without stacking, requests made during a transition are dropped, not queued.
  if (transitioning && !m_isStackable) return false;
  // Going from A to B without stacking hides A first. Destroyed views are dropped from the end
  // beforehand, so the back entry is one that can still be hidden.
  if (!transitioning && !m_isStackable && flag) {
    while (!m_showings.empty() && !m_showings.back().get()) m_showings.pop_back();
    if (!m_showings.empty()) ShowView(m_showings.back().get(), false);
  }
  ShowView(view, flag);
  return true;
}

void CViewManager::ShowView(IView* view, bool flag) {
  const std::string& wanted = flag ? m_showTweenId : m_hideTweenId;
  std::vector<Tween::ITween*> picked;
  for (Tween::ITween* t : view->Tweens())
    if (StringExt::IsEqual(t->TweenId(), wanted)) picked.push_back(t);
  if (picked.empty()) {
    view->SetVisible(flag);
  } else {
    // Made visible before its tweens play, so that the appearing animation can be seen; hiding
    // waits for the callback for the same reason.
    if (flag) view->SetVisible(true);
    // The id is copied and the view kept in a checked handle, because the callback may run frames
    // later, when the view may be gone.
    const std::string id = view->GetViewData().m_viewId;
    OnSwitchedView(id, flag ? ViewState::WillAppear : ViewState::WillDisappear);
    const Checked<IView> held = Check(view);
    m_tweener.PlayOnly(picked, [this, held, id, flag] {
      OnSwitchedView(id, flag ? ViewState::DidAppear : ViewState::DidDisappear);
      if (!flag)
        if (IView* v = held.get()) v->SetVisible(false);
    });
  }
  if (flag)
    m_showings.push_back(Check(view));
  else if (!m_showings.empty())
    m_showings.pop_back();
}

// --- screen manager ----------------------------------------------------------------------------------------

CScreenManager::CScreenManager() = default;
CScreenManager::~CScreenManager() = default;

void CScreenManager::VisitFields(platform::FieldVisitor& v) {
  platform::Component::VisitFields(v);
  platform::Visit(v, "m_transitionType", m_transitionType);
  platform::Visit(v, "m_viewComponents", m_viewComponents, platform::Required);
  platform::Visit(v, "m_isStackable", m_isStackable);
  platform::Visit(v, "m_onShowTweenId", m_onShowTweenId);
  platform::Visit(v, "m_onHideTweenId", m_onHideTweenId);
}

void CScreenManager::InitSceneController(Core::ISceneStarter* sceneStarter) {
  // The settings are copied into the manager here, so the fields have to be loaded first and later
  // edits to them do not reach it. Until this runs, ShowScreen and AddScreenListener do nothing.
  m_viewManager = std::make_unique<CViewManager>(m_transitionType, m_isStackable, m_onShowTweenId, m_onHideTweenId);
  std::vector<IViewComponent*> vcs;
  for (const auto& ref : m_viewComponents)
    if (ViewComponent* vc = ref.get()) vcs.push_back(vc);
  m_viewManager->SetupViewComponents(sceneStarter, vcs);
}

void CScreenManager::UpdateSceneController(float dt) {
  if (m_viewManager) m_viewManager->UpdateViewManager(dt);
}

void CScreenManager::ShowScreen(const std::string& screenId, bool flag) {
  if (m_viewManager) m_viewManager->SwitchView(screenId, flag);
}

void CScreenManager::AddScreenListener(IViewListener* listener) {
  if (m_viewManager) m_viewManager->AddViewListener(listener);
}

// --- screen ------------------------------------------------------------------------------------------------

void CScreen::VisitFields(platform::FieldVisitor& v) {
  ViewComponent::VisitFields(v);
  platform::Visit(v, "m_data", m_data);
}

void CScreen::Setup(Core::ISceneStarter* sceneStarter, IViewManager* viewManager) {
  (void)sceneStarter;
  m_viewManager = viewManager;
  // Cleared so that a second Setup does not list tweens twice. The list must be filled before
  // AddView, which asks for Tweens() and sets each one up.
  m_tweens.clear();
  if (platform::Node* node = GetNode())
    for (Tween::ITween* t : node->GetComponentsInChildren<Tween::ITween>(true)) m_tweens.emplace_back(t);
  if (viewManager) viewManager->AddView(this, m_data.m_isDefault);
}

std::vector<Tween::ITween*> CScreen::Tweens() const {
  std::vector<Tween::ITween*> out;
  for (const auto& t : m_tweens)
    if (Tween::ITween* tween = t.get()) out.push_back(tween);
  return out;
}

bool CScreen::Visible() const {
  platform::Node* node = GetNode();
  return node && node->ActiveSelf();
}

void CScreen::SetVisible(bool visible) {
  if (platform::Node* node = GetNode()) node->SetActive(visible);
}

// --- navigator ---------------------------------------------------------------------------------------------

ScreenNavigator::ScreenNavigator() = default;
ScreenNavigator::~ScreenNavigator() = default;

void ScreenNavigator::VisitFields(platform::FieldVisitor& v) {
  ViewComponent::VisitFields(v);
  platform::Visit(v, "m_data", m_data);
  platform::Visit(v, "m_listeners", m_listeners);
}

void ScreenNavigator::Setup(Core::ISceneStarter* sceneStarter, IViewManager* viewManager) {
  Core::OrvEngine* engine = sceneStarter ? sceneStarter->Engine() : nullptr;
  // Falls back to the global engine instance when the starter gives none. If no audio is found,
  // the button still switches screens, just without a sound.
  if (!engine) engine = Core::OrvEngine::Instance();
  Audio::AudioSystem* audio = engine ? engine->GetSystem<Audio::AudioSystem>() : nullptr;
  m_sfxManager = audio ? audio->GetManager<Audio::SfxManager>() : nullptr;
  m_viewManager = viewManager;
  if (platform::Node* node = GetNode()) {
    m_tapHandler = std::make_unique<CGestureHandler>(node);
    m_tapHandler->SetTappable();
    m_tapHandler->OnTapListeners.Add([this](platform::Vec2 pos) { OnTap(pos); });
  }
  if (!m_listeners.empty() && viewManager) viewManager->AddViewListener(this);
}

void ScreenNavigator::OnTap(platform::Vec2 pos) {
  (void)pos;
  // The switch has to succeed before the sound plays, so a tap stays silent when the screen is
  // already in the wanted state or a transition blocks it.
  if (!m_viewManager || !m_viewManager->SwitchView(m_data.m_viewId, m_data.m_flag)) return;
  if (Audio::SfxManager* sfx = m_sfxManager.get()) sfx->PlaySound(m_data.m_sfx);
}

void ScreenNavigator::OnChangeVisibility(const std::string& viewId, ViewState state) {
  if (viewId != m_data.m_viewId) return;
  // The nodes turn on when the screen starts to appear and off as soon as it starts to leave, not
  // when it is gone. m_flag plays no part, so a hide button's nodes follow the same rule.
  const bool on = state == ViewState::WillAppear || state == ViewState::DidAppear;
  for (const auto& n : m_listeners)
    if (platform::Node* node = n.get()) node->SetActive(on);
}

}  // namespace Orvane::UI
