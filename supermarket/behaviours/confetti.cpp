/*
 * Builds a set of falling pieces from one template node and runs them between a start and a stop
 * event. InitComponent makes the pieces, hides them and places them above the area; the start
 * event shows them, UpdateComponent then moves them, and the stop event puts them back and hides
 * them. The pieces share the controller's random generator, and their positions are reckoned from
 * the middle of the area.
 */
#include "supermarket/behaviours/confetti.h"

#include <cmath>
#include <string>

#include "platform/components/image.h"
#include "platform/node.h"
#include "platform/runtime.h"
#include "supermarket/system/util.h"

namespace Quillberry::Supermarket {

using Orvane::Pretend::BaseSenderEv;
using Orvane::Pretend::EventScope;

namespace {
int Round(float v) { return static_cast<int>(std::lround(v)); }
}  // namespace

void QGRConfetti::InitConfetti(platform::Node* area) {
  m_area = area ? area->Handle() : platform::NodeRef();
  if (platform::Node* node = m_node.get()) node->SetActive(false);
  Reset();
}

// For an 800 by 600 area, w is 400 and hh is 300, so x lands between -399 and 399 and y between
// 330 and 899, at least 30 units above the top edge. Without a node, an area or a generator the
// piece keeps its old state.
void QGRConfetti::Reset() {
  platform::Node* node = m_node.get();
  platform::Node* area = m_area.get();
  if (!node || !area || !m_rand) return;
  const platform::Vec2 size = area->Size();
  const int w = Round(size.x * 0.5f);
  const int h = Round(size.y);
  const int hh = Round(size.y * 0.5f);
  float x = static_cast<float>(m_rand->Range(0, w));
  if (m_rand->Range(0, 2) == 0) x = -x;
  const float y = static_cast<float>(m_rand->Range(30, h) + hh);
  node->SetAnchoredPosition({x, y});
  m_speed = static_cast<float>(m_rand->Range(70, 400));
  m_speedR = static_cast<float>(m_rand->Range(100, 200));
  if (m_rand->Range(0, 2) == 0) m_speedR = -m_speedR;
  node->SetLocalRotation(0.0f);
  // Comes after the node is placed, because the drift target is measured from the node's current
  // x.
  SetXTargetAndSpeed();
}

// Offset and speed change sign together, so the drift heads for its target: from x 100, an offset
// of -450 at speed -30 gives a target of -350, reached after 15 seconds.
void QGRConfetti::SetXTargetAndSpeed() {
  platform::Node* node = m_node.get();
  if (!node || !m_rand) return;
  float offset = static_cast<float>(m_rand->Range(300, 600));
  m_speedX = static_cast<float>(m_rand->Range(20, 50));
  if (m_rand->Range(0, 2) == 0) {
    offset = -offset;
    m_speedX = -m_speedX;
  }
  m_targetX = node->AnchoredPosition().x + offset;
}

void QGRConfetti::UpdateConfetti(float dt) {
  platform::Node* node = m_node.get();
  platform::Node* area = m_area.get();
  if (!node || !area) return;
  platform::Vec2 pos = node->AnchoredPosition();
  pos.y -= m_speed * dt;
  node->SetLocalRotation(node->LocalRotation() + m_speedR * dt);
  const float nextX = pos.x + m_speedX * dt;
  // The sign of the drift decides which side counts as past the target. At x 98 with speed 40 and
  // dt 0.1, nextX is 102, so a target of 100 is passed and x is held at 100.
  const bool passed = m_speedX >= 0.0f ? nextX > m_targetX : nextX < m_targetX;
  pos.x = passed ? m_targetX : nextX;
  node->SetAnchoredPosition(pos);
  if (passed) SetXTargetAndSpeed();
  // Stays last, since Reset replaces the position and target set above. For an area 600 high the
  // limit is -330.
  if (pos.y < -(area->Size().y * 0.5f) - 30.0f) Reset();
}

void QGRConfettiController::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_sprites", m_sprites);
  platform::Visit(v, "m_template", m_template);
  platform::Visit(v, "m_onStartConfettiEv", m_onStartConfettiEv);
  platform::Visit(v, "m_onStopConfettiEv", m_onStopConfettiEv);
  platform::Visit(v, "m_area", m_area, platform::Required);
  platform::Visit(v, "m_total", m_total, platform::Range{0, 500});
}

void QGRConfettiController::InitComponent(Orvane::Core::ISceneStarter* sceneStarter,
                                          Orvane::Pretend::IGameController* gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  platform::Runtime* rt = platform::Runtime::Current();
  if (rt) m_rand = rt->Random().NewGenerator();
  m_confetties.clear();
  platform::Node* tmpl = m_template.get();
  platform::Node* self = GetNode();
  if (m_total <= 0) return;
  if (!tmpl || !self || !rt) {
    Util::Log(platform::LogLevel::Warning, "confetti : no template piece, nothing to throw");
    return;
  }
  m_confetties.reserve(static_cast<size_t>(m_total));
  for (int i = 0; i < m_total; ++i) {
    // Piece 0 is the template node itself, so a total of 1 makes no copy.
    platform::Node* piece = i == 0 ? tmpl : rt->Instantiate(*tmpl, self);
    if (!piece) continue;
    piece->SetName("confetti" + std::to_string(i));
    if (i == 0 && piece->Parent() != self) piece->SetParent(self, false);
    if (auto* image = piece->GetComponent<platform::Image>(); image && !m_sprites.empty()) {
      image->SetSprite(m_sprites[static_cast<size_t>(m_rand.Range(0, static_cast<int>(m_sprites.size())))]);
      image->SetNativeSize();
    }
    // The piece keeps the address of m_rand, so this controller must stay in place for as long as
    // its pieces are used.
    m_confetties.emplace_back(piece, &m_rand);
  }
  // Pointers into the vector are stable from here on.
  for (QGRConfetti& c : m_confetties) c.InitConfetti(m_area.get());
}

bool QGRConfettiController::OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) {
  const bool activated = PtdComponentActive::OnReceiveEvent(ev, scope);
  if (!IsActive() || m_confetties.empty()) return activated;
  if (m_onStartConfettiEv.Matches(ev, scope, false)) {
    m_isAnimated = true;
    for (QGRConfetti& c : m_confetties)
      if (platform::Node* n = c.Node()) n->SetActive(true);
    return true;
  }
  if (m_onStopConfettiEv.Matches(ev, scope, false)) {
    m_isAnimated = false;
    for (QGRConfetti& c : m_confetties) {
      // Resetting before hiding lets the next start begin above the area instead of in mid-fall.
      c.Reset();
      if (platform::Node* n = c.Node()) n->SetActive(false);
    }
    return true;
  }
  return activated;
}

void QGRConfettiController::UpdateComponent(float dt) {
  if (!IsActive() || !m_isAnimated) return;
  for (QGRConfetti& c : m_confetties) c.UpdateConfetti(dt);
}

}  // namespace Quillberry::Supermarket
