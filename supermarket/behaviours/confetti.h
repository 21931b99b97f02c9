// Falling, spinning, drifting confetti, started and stopped by events: the pieces are copies of one
// template piece, each with its own speeds, reset above the area when it falls out at the bottom.
#pragma once

#include <vector>

#include "platform/assets.h"
#include "platform/fields.h"
#include "platform/handle.h"
#include "platform/node.h"
#include "platform/random.h"
#include "pretend/runtime/component_base.h"

namespace Quillberry::Supermarket {

class QGRConfetti {
 public:
  QGRConfetti(platform::Node* node, platform::RandomGenerator* rand) : m_node(node), m_rand(rand) {}
  // Hides the piece and puts it above the area.
  void InitConfetti(platform::Node* area);
  void Reset();
  void SetXTargetAndSpeed();
  void UpdateConfetti(float dt);
  platform::Node* Node() const { return m_node.get(); }

  float m_speed = 0.0f;    // fall, canvas units per second
  float m_speedX = 0.0f;   // sideways drift, canvas units per second
  float m_speedR = 0.0f;   // spin, degrees per second
  float m_targetX = 0.0f;  // x the piece drifts towards

 private:
  platform::NodeRef m_node;
  platform::NodeRef m_area;
  platform::RandomGenerator* m_rand;
};

class QGRConfettiController : public Orvane::Pretend::PtdComponentActive,
                              public Orvane::Pretend::IUpdateableComponent {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void InitComponent(Orvane::Core::ISceneStarter* sceneStarter, Orvane::Pretend::IGameController* gameController) override;
  bool OnReceiveEvent(const Orvane::Pretend::BaseSenderEv& ev, Orvane::Pretend::EventScope scope) override;
  void UpdateComponent(float dt) override;

  bool IsAnimated() const { return m_isAnimated; }
  const std::vector<QGRConfetti>& Confetties() const { return m_confetties; }

  std::vector<platform::SpriteRef> m_sprites;
  platform::NodeRef m_template;  // the first piece; the others are copies of it
  Orvane::Pretend::BaseReceiverEv m_onStartConfettiEv;
  Orvane::Pretend::BaseReceiverEv m_onStopConfettiEv;
  platform::NodeRef m_area;  // the area the confetti falls through
  int m_total = 0;           // number of pieces

 private:
  std::vector<QGRConfetti> m_confetties;
  platform::RandomGenerator m_rand{1};
  bool m_isAnimated = false;
};

}  // namespace Quillberry::Supermarket
