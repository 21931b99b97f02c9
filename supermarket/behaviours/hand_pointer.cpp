/*
 * Runs a repeating glide and an optional pulse on one node, both stepped from UpdateHandPointer.
 * InitHandPointer has to come first, since the later calls reach the node through the handle it
 * stores. Show(false) drops both animations, so Move and Pulse must be called again after the hand
 * is shown.
 */
#include "supermarket/behaviours/hand_pointer.h"

#include "platform/node.h"

namespace Quillberry::Supermarket {

void QGRHandPointer::InitHandPointer() {
  if (platform::Node* n = GetNode()) m_node = n->Handle();
  Show(false);
}

QGRHandPointer& QGRHandPointer::Show(bool flag) {
  if (platform::Node* n = Own()) n->SetActive(flag);
  if (!flag) {
    m_lerper.reset();
    m_tweenPulse.reset();
    m_timerMoveDelay.reset();
  }
  return *this;
}

QGRHandPointer& QGRHandPointer::Pulse() {
  platform::Node* n = Own();
  if (!n) return *this;
  m_tweenPulse = std::make_unique<Orvane::Tween::CTweenScale>(
      n, platform::Vec2{m_pulseScale, m_pulseScale}, m_pulseDuration,
      Orvane::Tween::LoopData(-1, Orvane::Tween::Loop::Yoyo), 0.0f, Orvane::Tween::Easing::Linear,
      Orvane::Tween::TargetType::Node);
  m_tweenPulse->Play();
  return *this;
}

QGRHandPointer& QGRHandPointer::Move(platform::Vec2 from, platform::Vec2 to, float duration) {
  m_lerper.emplace(from, to, duration);
  m_timerMoveDelay.emplace(duration);
  return *this;
}

void QGRHandPointer::UpdateHandPointer(float dt) {
  if (m_lerper) {
    platform::Vec2 cur;
    if (m_lerper->IsLerping(dt, cur)) {
      if (platform::Node* n = Own()) n->SetWorldPosition(cur);
    } else if (m_timerMoveDelay && !m_timerMoveDelay->UpdateTimer(dt)) {
      // The timer runs only once the glide has ended, so a Move of 1.5 seconds glides for 1.5 and
      // rests for 1.5. Resetting it gives the next rest its full length.
      m_timerMoveDelay->Reset();
      m_lerper->Replay();
    }
  }
  if (m_tweenPulse) m_tweenPulse->UpdateTween(dt);
}

}  // namespace Quillberry::Supermarket
