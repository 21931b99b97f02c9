// Screens of menu-like scenes: a screen manager (scene controller) with a view manager that shows and
// hides screens with the transition tweens found inside each screen, tells listeners about each phase, and
// keeps one screen up at a time or lets screens stack; navigator buttons switch screens with a sound.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "audio/audio_data.h"
#include "audio/sfx_manager.h"
#include "kernel/scene_controller.h"
#include "platform/component.h"
#include "platform/fields.h"
#include "tween/chainer.h"
#include "ui/gesture_handler.h"

namespace Orvane::UI {

// An animated show sends WillAppear then DidAppear, a hide WillDisappear then DidDisappear. The
// first of each pair goes out before the tweens play, the second from the tweener's callback.
enum class ViewState : int32_t { WillAppear = 0, DidAppear = 1, WillDisappear = 2, DidDisappear = 3 };

struct ViewData {
  std::string m_viewId;
  bool m_isDefault = false;  // shown when the manager starts
  ViewData() = default;
  ViewData(std::string id, bool isDefault) : m_viewId(std::move(id)), m_isDefault(isDefault) {}
  void VisitFields(platform::FieldVisitor& v);
};

struct ViewNavigatorData {
  std::string m_viewId;
  bool m_flag = true;  // true shows the screen, false hides it
  Audio::SfxData m_sfx;
  ViewNavigatorData() = default;
  ViewNavigatorData(std::string id, bool flag, Audio::SfxData sfx)
      : m_viewId(std::move(id)), m_flag(flag), m_sfx(std::move(sfx)) {}
  void VisitFields(platform::FieldVisitor& v);
};

// What the view manager needs from a screen. A switch request whose flag equals Visible() is
// refused, and Tweens() may mix tweens for both directions, as the manager picks them by id.
class IView {
 public:
  virtual ~IView() = default;
  virtual const ViewData& GetViewData() const = 0;
  virtual std::vector<Tween::ITween*> Tweens() const = 0;
  virtual bool Visible() const = 0;
  virtual void SetVisible(bool visible) = 0;
};

class IViewListener {
 public:
  virtual ~IViewListener() = default;
  virtual void OnChangeVisibility(const std::string& viewId, ViewState state) = 0;
};

class IViewManager {
 public:
  virtual ~IViewManager() = default;
  virtual bool IsTransitioning() const = 0;
  virtual void AddView(IView* view, bool isDefault) = 0;
  virtual void AddViewListener(IViewListener* listener) = 0;
  // Returns whether the switch was carried out or started; false for an unknown id, a view already
  // in that state, or a refusal during a transition.
  virtual bool SwitchView(const std::string& viewId, bool flag) = 0;
  virtual void OnSwitchedView(const std::string& viewId, ViewState state) = 0;
  virtual void UpdateViewManager(float dt) = 0;
};

class IViewComponent {
 public:
  virtual ~IViewComponent() = default;
  // Here a component registers itself through AddView or AddViewListener. CScreen and
  // ScreenNavigator keep viewManager as a plain pointer, so it must stay alive while they use it.
  virtual void Setup(Core::ISceneStarter* sceneStarter, IViewManager* viewManager) = 0;
};

// Joins both bases so that the screen manager can hold handles to these components and still call
// Setup on them.
class ViewComponent : public platform::Component, public IViewComponent {};

// A view or listener with a handle to the component it is, so a destroyed one is skipped.
template <class T>
struct CheckedView {
  platform::Ref<platform::Component> life;
  T* ptr = nullptr;
  // Tells a destroyed component from an object that never was one. The latter has no handle to
  // watch, so get() keeps returning its pointer and its owner must keep it alive.
  bool checked = false;
  T* get() const { return !checked || life ? ptr : nullptr; }
  static CheckedView Of(T* p) {
    CheckedView c;
    c.ptr = p;
    // A sideways cast from the interface to the component base of the same object. A null p gives
    // null here too, and get() then returns that null.
    if (auto* comp = dynamic_cast<platform::Component*>(p)) {
      c.life = platform::Ref<platform::Component>::FromRaw(comp);
      c.checked = true;
    }
    return c;
  }
};

class CViewManager : public IViewManager {
 public:
  CViewManager(Tween::TweenerType transitionType, bool isStackable, std::string showTweenId, std::string hideTweenId);

  void SetupViewComponents(Core::ISceneStarter* sceneStarter, const std::vector<IViewComponent*>& vcs);
  // Shows the default views, hides every other one at once.
  void StartView();

  bool IsTransitioning() const override { return m_tweener.IsPlaying(); }
  void AddView(IView* view, bool isDefault) override;
  void AddViewListener(IViewListener* listener) override;
  bool SwitchView(const std::string& viewId, bool flag) override;
  void OnSwitchedView(const std::string& viewId, ViewState state) override;
  // The tweener is advanced nowhere else. If these calls stop during a transition,
  // IsTransitioning() can stay true and a manager without stacking keeps refusing switches.
  void UpdateViewManager(float dt) override { m_tweener.Update(dt); }

  IView* FindView(const std::string& viewId) const;
  // Live shown views, latest last.
  std::vector<IView*> Showings() const;

 private:
  bool TryShow(IView* view, bool flag);
  void ShowView(IView* view, bool flag);

  template <class T>
  using Checked = CheckedView<T>;
  template <class T>
  static Checked<T> Check(T* p) { return CheckedView<T>::Of(p); }

  // The id is a copy made at registration, so changing a view's m_viewId afterwards does not
  // change the id it is found by.
  std::vector<std::pair<std::string, Checked<IView>>> m_views;  // registration order
  std::vector<Checked<IView>> m_showings;  // latest last
  std::vector<Checked<IViewListener>> m_viewListeners;
  Tween::CTweenChainer m_tweener;
  bool m_isStackable = false;
  std::string m_showTweenId;
  std::string m_hideTweenId;
};

class CScreenManager : public platform::Component, public Core::ISceneController {
 public:
  CScreenManager();
  ~CScreenManager() override;
  void VisitFields(platform::FieldVisitor& v) override;

  void InitSceneController(Core::ISceneStarter* sceneStarter) override;
  // Nothing is left to do: InitSceneController already sets up the components and shows the
  // default views.
  void StartSceneController(Core::ISceneStarter* sceneStarter) override { (void)sceneStarter; }
  void UpdateSceneController(float dt) override;

  void ShowScreen(const std::string& screenId, bool flag);
  // The sound in navData is not played here; ScreenNavigator plays its own after a successful
  // switch.
  void ShowScreen(const ViewNavigatorData& navData) { ShowScreen(navData.m_viewId, navData.m_flag); }
  // For buttons bound in scene files.
  void ShowScreenById(const std::string& screenId) { ShowScreen(screenId, true); }
  void HideScreenById(const std::string& screenId) { ShowScreen(screenId, false); }
  void AddScreenListener(IViewListener* listener);
  // Null until InitSceneController has run.
  CViewManager* ViewManager() const { return m_viewManager.get(); }

  Tween::TweenerType m_transitionType = Tween::TweenerType::Simultaneous;
  std::vector<platform::Ref<ViewComponent>> m_viewComponents;
  bool m_isStackable = false;
  // A tween found under a screen takes part in a show or hide when its id matches the one given
  // here; a screen without a match switches at once.
  std::string m_onShowTweenId = "onshowscreen";
  std::string m_onHideTweenId = "onhidescreen";

 private:
  std::unique_ptr<CViewManager> m_viewManager;
};

class CScreen : public ViewComponent, public IView {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void Setup(Core::ISceneStarter* sceneStarter, IViewManager* viewManager) override;
  const ViewData& GetViewData() const override { return m_data; }
  std::vector<Tween::ITween*> Tweens() const override;
  bool Visible() const override;
  void SetVisible(bool visible) override;

  ViewData m_data;

 private:
  IViewManager* m_viewManager = nullptr;  // owned by the scene's screen manager
  // Handles, because a tween can be destroyed before the screen; Tweens() leaves such ones out.
  std::vector<platform::Ref<Tween::ITween>> m_tweens;
};

class ScreenNavigator : public ViewComponent, public IViewListener {
 public:
  ScreenNavigator();
  ~ScreenNavigator() override;
  void VisitFields(platform::FieldVisitor& v) override;
  void Setup(Core::ISceneStarter* sceneStarter, IViewManager* viewManager) override;
  void OnTap(platform::Vec2 pos);
  void OnChangeVisibility(const std::string& viewId, ViewState state) override;

  ViewNavigatorData m_data;
  // Nodes switched on and off with the screen named in m_data. When empty, the navigator does not
  // register as a listener.
  std::vector<platform::NodeRef> m_listeners;

 private:
  IViewManager* m_viewManager = nullptr;
  std::unique_ptr<CGestureHandler> m_tapHandler;
  platform::Ref<Audio::SfxManager> m_sfxManager;
};

}  // namespace Orvane::UI
