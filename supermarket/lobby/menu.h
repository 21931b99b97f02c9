// The menu scene's controller (play, the sound switch, more games, the opening sound and the menu's
// particles) and the tappable more-games sign of the lobby.
#pragma once

#include <memory>
#include <string>

#include "kernel/scene_controller.h"
#include "platform/component.h"
#include "platform/fields.h"
#include "platform/handle.h"
#include "platform/scene_exits.h"
#include "pretend/behaviours/particles.h"
#include "pretend/runtime/component_base.h"
#include "ui/gesture_handler.h"

namespace Quillberry::Supermarket {

class QGRMenu : public platform::Component, public Orvane::Core::ISceneController, public platform::ISceneExits {
 public:
  void SceneExits(std::vector<std::string>& out) const override { out.push_back(m_defaultPlayScene); }
  void VisitFields(platform::FieldVisitor& v) override;
  void InitSceneController(Orvane::Core::ISceneStarter* sceneStarter) override { (void)sceneStarter; }
  void StartSceneController(Orvane::Core::ISceneStarter* sceneStarter) override;
  void UpdateSceneController(float dt) override;

  // Bound to the menu's buttons.
  void ToGame();
  void OnMoreGames1();
  void ToggleSound();
  // The sound-off look is visible exactly while sound is off.
  void RenderSoundBtn();

  platform::NodeRef m_soundOffBtn;
  std::string m_defaultPlayScene;
  platform::Ref<Orvane::Pretend::PtdParticleController> m_menuParticle;  // optional
};

// A tap opens the store page of the maker's other games.
class QGRMoreGames : public Orvane::Pretend::PtdComponentBase {
 public:
  void InitComponent(Orvane::Core::ISceneStarter* sceneStarter, Orvane::Pretend::IGameController* gameController) override;

 private:
  std::unique_ptr<Orvane::UI::CGestureHandler> m_tapHandler;
};

// Opens the more-games link of the supermarket system; logs when there is none.
void OpenMoreGamesLink();

}  // namespace Quillberry::Supermarket
