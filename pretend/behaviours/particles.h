// Sprite particles animated by the game: a controller owns a fixed set of particle nodes copied from one
// template and plays confetti, dust, splash, spread or twinkle runs on events; a circular controller turns a
// ring of pictures around its centre; PtdShowGameParticle borrows a free controller of the scene's pool.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/sfx_manager.h"
#include "platform/components/image.h"
#include "platform/fields.h"
#include "platform/handle.h"
#include "platform/random.h"
#include "pretend/runtime/component_base.h"
#include "pretend/runtime/events.h"
#include "util/timer.h"

namespace Orvane::Tween {
class CTweenMove;
}

namespace Orvane::Pretend {

class PtdParticleController;

class IParticle {
 public:
  virtual ~IParticle() = default;
  virtual void InitParticle(PtdParticleController* controller, platform::Node* area) = 0;
  virtual void UpdateParticle(float dt) = 0;
  virtual void ResetParticle() = 0;
  virtual void OnInitTimerShow() = 0;
  virtual void OnShow() = 0;
  virtual void OnHide() = 0;
};

// Draw range of a particle property; time ranges are in hundredths of a second.
struct ParticleRangeCustomization {
  int min = 0;
  int max = 0;
  ParticleRangeCustomization() = default;
  ParticleRangeCustomization(int minRange, int maxRange) : min(minRange), max(maxRange) {}
  bool IsUnset() const { return min == 0 && max == 0; }
  void VisitFields(platform::FieldVisitor& v);
};

// One particle: waits its show delay, fades in, moves, fades out, then waits again (loop) or is done.
class PtdParticle : public IParticle {
 public:
  void InitParticle(PtdParticleController* controller, platform::Node* area) override;
  void UpdateParticle(float dt) override;
  virtual void UpdateMove(float dt) { (void)dt; }
  virtual void UpdateShow(float dt);
  virtual void UpdateHide(float dt);
  virtual void UpdateTimer(float dt);
  void OnHide() override;
  void OnInitTimerShow() override;
  void OnShow() override;
  virtual void OnDone();
  void ResetParticle() override {}

  // The kind's default, or the controller's range when that is not 0 to 0.
  void SetShowDelay(ParticleRangeCustomization defaultRange);
  void SetSpeed(ParticleRangeCustomization defaultRangeSpeedX, ParticleRangeCustomization defaultRangeSpeedY);

  void BindNode(platform::Node* node);
  platform::Node* GetNode() const { return m_node.get(); }
  platform::Image* GetImage() const { return m_image.get(); }
  bool IsPlaying() const { return m_isPlaying; }
  bool IsShowing() const { return m_isShowing; }
  bool IsHiding() const { return m_isHiding; }
  bool IsWaiting() const { return m_timer.has_value() && !m_isPlaying; }
  float SpeedX() const { return m_speedX; }
  float SpeedY() const { return m_speedY; }

 protected:
  // Uniform integer in [min, max); min when max equals min.
  int Draw(int min, int maxExcl);
  int Draw(ParticleRangeCustomization r) { return Draw(r.min, r.max); }
  // -1 or 1 with equal chance.
  int Sign() { return Draw(1, 3) == 1 ? -1 : 1; }
  float Alpha() const;
  void SetAlpha(float a);
  platform::Vec2 AreaSize() const;

  platform::Ref<platform::Node> m_area;
  platform::Ref<platform::Node> m_node;
  platform::Ref<platform::Image> m_image;
  std::optional<platform::RandomGenerator> m_rand;
  std::optional<Chrono::Timer> m_timer;
  PtdParticleController* m_controller = nullptr;  // owns this particle
  bool m_isPlaying = false;
  bool m_isShowing = false;
  bool m_isHiding = false;
  float m_speedX = 0.0f;  // canvas units per second
  float m_speedY = 0.0f;
  float m_speedR = 0.0f;    // degrees per second
  float m_alphaInc = 0.0f;  // alpha per second
  ParticleRangeCustomization m_showDelay;
  ParticleRangeCustomization m_speedXRange;
  ParticleRangeCustomization m_speedYRange;
};

class PtdConfetti : public PtdParticle {
 public:
  void InitParticle(PtdParticleController* controller, platform::Node* area) override;
  void ResetParticle() override;
  void UpdateMove(float dt) override;
  void OnShow() override;

 private:
  void SetXTargetAndSpeed();
  float m_targetX = 0.0f;
};

class PtdDust : public PtdParticle {
 public:
  void InitParticle(PtdParticleController* controller, platform::Node* area) override;
  void ResetParticle() override;
  void UpdateMove(float dt) override;
  void OnShow() override;

 private:
  float m_speedDistance = 0.0f;  // added to the y speed each frame
};

class PtdSplash : public PtdParticle {
 public:
  void InitParticle(PtdParticleController* controller, platform::Node* area) override;
  void ResetParticle() override;
  void UpdateMove(float dt) override;
  void OnShow() override;

 private:
  float m_gravity = 0.0f;  // taken from the y speed each frame
};

class PtdSpread : public PtdParticle {
 public:
  PtdSpread();
  ~PtdSpread() override;
  void InitParticle(PtdParticleController* controller, platform::Node* area) override;
  void ResetParticle() override;
  void UpdateMove(float dt) override;
  void OnDone() override;

 private:
  std::unique_ptr<Tween::CTweenMove> m_tweenMove;
  float m_targetX = 0.0f;
  float m_targetY = 0.0f;
  std::vector<Tween::CTweenMove*> m_tweens;  // the running flight, if any
};

class PtdTwinkle : public PtdParticle {
 public:
  void InitParticle(PtdParticleController* controller, platform::Node* area) override;
  void ResetParticle() override;
  void UpdateMove(float dt) override;

 private:
  float m_posX = 0.0f;
  float m_posY = 0.0f;
  float m_speed = 0.0f;  // alpha per frame
};

class PtdParticleController : public PtdComponentActive, public IUpdateableComponent {
 public:
  enum class ParticleType { Confetti = 0, Dust = 1, Splash = 2, Spread = 3, Twinkle = 4 };
  friend constexpr std::array<const char*, 5> FieldEnumNames(ParticleType) {
    return {"Confetti", "Dust", "Splash", "Spread", "Twinkle"};
  }

  // Gives every particle a new picture from an inclusive range of sprite indices.
  struct LimitSpriteSelectionEv : BaseReceiverEv {
    int m_limitStart = 0;
    int m_limitEnd = 0;
    void VisitFields(platform::FieldVisitor& v);
  };

  PtdParticleController();
  ~PtdParticleController() override;

  void VisitFields(platform::FieldVisitor& v) override;
  void InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) override;
  bool OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) override;
  void UpdateComponent(float dt) override;

  // Starts a run unless one is in progress.
  void OnParticleStart();
  // Counts one finished particle; the last one ends the run.
  void ParticlesDone();
  std::vector<PtdParticle*> GetParticles() const;
  // Gives the image being set up a picture drawn from [min, max) of the sprites, at its native size.
  void SetImage(int min, int max);
  // Makes the particle of the configured kind.
  std::unique_ptr<PtdParticle> AddParticleScript() const;

  bool IsAnimated() const { return m_isAnimated; }
  bool IsLoop() const { return m_isLoop; }
  int Total() const { return m_total; }
  int TotalDone() const { return m_totalDone; }
  ParticleRangeCustomization ShowDelay() const { return m_showDelay; }
  ParticleRangeCustomization SpeedXRange() const { return m_speedXRange; }
  ParticleRangeCustomization SpeedYRange() const { return m_speedYRange; }
  // Warning flag shared by the particles, so a bad range is reported once per controller.
  bool* RangeWarned() { return &m_rangeWarned; }

  ParticleType m_type = ParticleType::Confetti;
  std::vector<platform::SpriteRef> m_sprites;
  platform::NodeRef m_template;
  BaseReceiverEv m_onStartParticleEv;
  BaseReceiverEv m_onStopParticleEv;
  std::vector<LimitSpriteSelectionEv> m_limitSpriteSelectionEvs;
  platform::NodeRef m_area;
  bool m_isLoop = false;
  int m_total = 0;
  float m_nativeSizeRatio = 0.0f;  // above 0: multiplies each picture's native size
  ParticleRangeCustomization m_showDelay;        // hundredths of a second
  ParticleRangeCustomization m_speedXRange;      // canvas units per second
  ParticleRangeCustomization m_speedYRange;

 private:
  int m_totalDone = 0;
  std::vector<std::unique_ptr<PtdParticle>> m_particles;
  std::optional<platform::RandomGenerator> m_rand;
  bool m_isAnimated = false;
  platform::Image* m_image = nullptr;  // only during SetImage calls
  bool m_rangeWarned = false;
};

class PtdCircularParticle {
 public:
  void InitParticle(platform::Node* node, float angle, float radius, float speed);
  void OnStart();
  void OnStop();
  void UpdateParticle(float dt);
  platform::Node* GetNode() const { return m_node.get(); }
  float Angle() const { return m_angle; }
  bool IsAnimating() const { return m_isAnimating; }

 private:
  void Place();
  platform::Ref<platform::Node> m_node;
  platform::Ref<platform::Image> m_image;
  platform::Vec2 m_originalPos;
  float m_angle = 0.0f;   // radians
  float m_radius = 0.0f;  // canvas units
  float m_speed = 0.0f;   // radians per second
  bool m_isAnimating = false;
};

class PtdCircularParticleController : public PtdComponentActive, public IUpdateableComponent {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) override;
  bool OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) override;
  void UpdateComponent(float dt) override;

  void OnParticleStart();
  void OnParticleStop();
  std::vector<PtdCircularParticle*> GetParticles() const;
  // A random sprite of [min, max) at its native size, tinted with its colour when that is not white.
  void SetImage(int min, int max);
  bool IsAnimated() const { return m_isAnimated; }

  std::vector<platform::SpriteRef> m_sprites;
  std::vector<platform::Color> m_colors;  // parallel to the sprites
  platform::NodeRef m_template;
  std::vector<BaseReceiverEv> m_onStartParticleEv;
  std::vector<BaseReceiverEv> m_onStopParticleEv;
  platform::NodeRef m_area;
  int m_total = 0;
  float m_nativeSizeRatio = 0.0f;
  float m_speed = 0.0f;  // radians per second; 0 means 3

 private:
  std::vector<std::unique_ptr<PtdCircularParticle>> m_particles;
  std::optional<platform::RandomGenerator> m_rand;
  bool m_isAnimated = false;
  int m_totalColor = -1;
  platform::Image* m_image = nullptr;  // only during SetImage calls
  bool m_rangeWarned = false;
};

// Plays a free controller of the scene's particle pool at its own place.
class PtdShowGameParticle : public PtdComponentActive {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) override;
  void OnStartGame() override;
  bool OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) override;
  // Index of the first pool controller whose node is inactive, or -1.
  int GetAvailable() const;

  std::vector<BaseReceiverEv> m_onShowGameParticleEvs;
  platform::NodeRef m_particleArea;
  std::string m_particleSfx;

 private:
  platform::Ref<Audio::SfxManager> m_sfxManager;
  std::vector<platform::Ref<PtdParticleController>> m_gameParticles;
};

}  // namespace Orvane::Pretend
