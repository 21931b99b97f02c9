/*
 * Handles the menu's buttons, opening sound and particles, and the tap on the more-games sign. The
 * sound setting lives in the supermarket system; the menu flips it there and then redraws its
 * button from it. The menu button and the sign share OpenMoreGamesLink.
 */
#include "supermarket/lobby/menu.h"

#include "audio/sfx_manager.h"
#include "platform/node.h"
#include "platform/runtime.h"
#include "supermarket/system/constants.h"
#include "supermarket/system/qgr_system.h"
#include "supermarket/system/util.h"

namespace Quillberry::Supermarket {

void OpenMoreGamesLink() {
  QGRSystem* system = QGRSystem::Find();
  platform::Runtime* rt = platform::Runtime::Current();
  if (!system || !rt) return;
  if (system->MoreGamesLink().empty()) {
    Util::Log(platform::LogLevel::Warning, "more games : no store link is set");
    return;
  }
  rt->Links().Open(system->MoreGamesLink());
}

void QGRMenu::VisitFields(platform::FieldVisitor& v) {
  Component::VisitFields(v);
  platform::Visit(v, "m_soundOffBtn", m_soundOffBtn);
  platform::Visit(v, "m_defaultPlayScene", m_defaultPlayScene);
  platform::Visit(v, "m_menuParticle", m_menuParticle);
}

// The button is drawn first so that it shows the stored sound setting from the start. The
// particles have to be initialised before they are started, and they get no game controller here.
void QGRMenu::StartSceneController(Orvane::Core::ISceneStarter* sceneStarter) {
  RenderSoundBtn();
  if (QGRSystem* system = QGRSystem::Find())
    if (Orvane::Audio::SfxManager* sfx = system->SfxManager()) sfx->PlaySound(Constants::SfxOpening);
  if (Orvane::Pretend::PtdParticleController* particles = m_menuParticle.get()) {
    particles->InitComponent(sceneStarter, nullptr);
    particles->OnParticleStart();
  }
}

void QGRMenu::UpdateSceneController(float dt) {
  // The menu passes the frame time on itself, since it also initialised the particles by hand.
  if (Orvane::Pretend::PtdParticleController* particles = m_menuParticle.get()) particles->UpdateComponent(dt);
}

void QGRMenu::ToGame() {
  platform::Runtime* rt = platform::Runtime::Current();
  if (!rt) return;
  // Without a scene name the menu stays open and logs a warning.
  if (m_defaultPlayScene.empty()) {
    Util::Log(platform::LogLevel::Warning, "menu : no play scene is set");
    return;
  }
  rt->Scenes().LoadScene(m_defaultPlayScene);
}

void QGRMenu::OnMoreGames1() { OpenMoreGamesLink(); }

void QGRMenu::ToggleSound() {
  QGRSystem* system = QGRSystem::Find();
  if (!system) return;
  // The new value is written to the system before the redraw, because RenderSoundBtn reads it back
  // from there.
  system->SetSoundOn(!system->IsSoundOn());
  RenderSoundBtn();
}

void QGRMenu::RenderSoundBtn() {
  QGRSystem* system = QGRSystem::Find();
  platform::Node* off = m_soundOffBtn.get();
  if (system && off) off->SetActive(!system->IsSoundOn());
}

void QGRMoreGames::InitComponent(Orvane::Core::ISceneStarter* sceneStarter,
                                 Orvane::Pretend::IGameController* gameController) {
  PtdComponentBase::InitComponent(sceneStarter, gameController);
  platform::Node* node = GetNode();
  if (!node) return;
  // The component owns the handler, so the tap wiring lasts as long as the component; another
  // InitComponent replaces the handler rather than adding a second one. The listener captures
  // nothing and so depends on no object's lifetime.
  m_tapHandler = std::make_unique<Orvane::UI::CGestureHandler>(node);
  m_tapHandler->SetTappable();
  m_tapHandler->OnTapListeners.Add([](platform::Vec2) { OpenMoreGamesLink(); });
}

}  // namespace Quillberry::Supermarket
