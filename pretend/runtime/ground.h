// Ground and gravity: a dropped object with a gravitable falls until its footprint meets a groundable's
// area, bounces on a hard landing, is pushed back inside the screen and is reported done once it rests.
// Speeds are canvas units per second; the gravity step is per update, at the fixed 60 frames per second.
#pragma once

#include <vector>

#include "platform/fields.h"
#include "pretend/runtime/collision.h"
#include "pretend/runtime/component_base.h"
#include "pretend/runtime/component_controller.h"
#include "pretend/runtime/component_kinds.h"
#include "platform/handle.h"

namespace Orvane::Pretend {

class PtdGravityable : public PtdComponentBase, public IGravityable {
 public:
  static constexpr float m_initialSpeed = 120.0f;         // units per second at the start of every fall
  static constexpr float m_gravitySpeed = 60.0f;          // added to the speed at every step
  static constexpr float m_minSpeedToBounce = 900.0f;     // landing speed from which the object bounces
  static constexpr float m_minDistanceFromBottom = 10.0f;  // units kept above the screen bottom after a push-up
  static constexpr float m_minSpeedToPushUp = 500.0f;     // smallest upward speed of a push-up
  static constexpr float m_backSpeed = 350.0f;            // units per second back inside the screen width

  void VisitFields(platform::FieldVisitor& v) override;
  void InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) override;

  // The object's own node: the node that moves.
  platform::Node* GroundedArea() const override;
  platform::Rect GroundBound() const override;
  bool ShouldFall() const override { return m_shouldFall; }
  // Stopping a fall also forgets the landing and resets the speed.
  void SetShouldFall(bool fall) override;
  bool BeganLanded() const override { return m_beganLanded; }
  // Starts a push-up when the object is below the screen, or a bounce on a hard landing.
  void SetBeganLanded(bool landed) override;
  void OnFalling(float dt) override;
  // True once the object rests: no bounce running and inside the screen width.
  bool HasGrounded(float dt) override;

  float Speed() const { return m_speed; }
  bool IsBouncing() const { return m_shouldBounce; }
  float RestY() const { return m_posY; }

  bool m_useOtherArea = false;  // use a generated footprint instead of the object's own node
  RuntimeColliderData m_otherArea;

 private:
  platform::NodeRef m_groundArea;
  bool m_shouldFall = false;
  bool m_beganLanded = false;
  bool m_shouldBounce = false;
  float m_speed = m_initialSpeed;  // positive downward
  float m_posY = 0.0f;             // where a bounce comes to rest
};

class PtdGroundable : public PtdComponentBase, public IGroundable {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) override;
  // Whether the surface overlaps the gravitable's footprint; a surface without area stops nothing.
  bool IsGrounded(IGravityable* gravityable) override;

  platform::NodeRef m_groundArea;  // the surface rectangle
};

class PtdGroundController : public IComponentController {
 public:
  explicit PtdGroundController(IGameController* controller) : m_controller(controller) {}

  // A grab stops a running fall, so the object does not keep falling under the finger.
  void BeginInteraction(PtdObject* obj) override;
  // A drop starts the fall of the object's first gravitable.
  void ProcessInteraction(PtdObject* obj) override;
  // Keeps groundables; gravitables join when they are first dropped.
  void RetainComponent(IComponent* comp) override;
  // Another controller dealt with the object: its fall ends.
  void OnProcessedComponent(IComponent* comp) override;
  void UpdateController(float dt) override;
  void OnStartGame() override {}
  void OnExitGame() override {}

  std::vector<IGroundable*> Groundables() const;
  std::vector<IGravityable*> Gravityables() const;

 private:
  std::vector<platform::Ref<IGroundable>> m_groundables;
  std::vector<platform::Ref<IGravityable>> m_gravityables;
  IGameController* m_controller = nullptr;
};

}  // namespace Orvane::Pretend
