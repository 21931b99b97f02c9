/*
 * Carries a dropped object from release to rest, with the state split between the controller's
 * lists and flags on the gravitable. A drop raises the fall flag and enlists the gravitable, and
 * each update then runs one of two phases on it. Until a landing has begun, the object takes a
 * fall step and is tested against the surfaces and the screen bottom. After that, HasGrounded is
 * polled until the bounce and the sideways pull are over; then the flag is cleared and the object
 * reported. A grab clears the flag early.
 */
#include "pretend/runtime/ground.h"

#include <algorithm>

#include "platform/node.h"
#include "platform/runtime.h"
#include "pretend/runtime/game_controller_interface.h"
#include "pretend/runtime/object.h"
#include "util/rect_ext.h"

namespace Orvane::Pretend {

namespace {

void Warn(const std::string& text) {
  if (platform::Runtime* rt = platform::Runtime::Current()) rt->GetLog().Warning(text);
}

IGravityable* FirstGravityable(PtdObject* obj) {
  return obj ? obj->ComponentSystem().GetComponent<IGravityable>() : nullptr;
}

}  // namespace

// --- gravitable --------------------------------------------------------------------------------------------

void PtdGravityable::VisitFields(platform::FieldVisitor& v) {
  PtdComponentBase::VisitFields(v);
  platform::Visit(v, "m_useOtherArea", m_useOtherArea);
  platform::Visit(v, "m_otherArea", m_otherArea);
}

void PtdGravityable::InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) {
  PtdComponentBase::InitComponent(sceneStarter, gameController);
  // The generated area is used only on request, and an empty result falls back to the node that
  // moves, so GroundBound still has a rectangle to test.
  m_groundArea = m_useOtherArea ? m_otherArea.Generate().m_area : platform::NodeRef();
  if (!m_groundArea) {
    platform::Node* own = GroundedArea();
    m_groundArea = own ? own->Handle() : platform::NodeRef();
  }
  m_speed = m_initialSpeed;
}

platform::Node* PtdGravityable::GroundedArea() const {
  PtdObject* owner = Owner();
  if (platform::Node* n = owner ? owner->RootNode() : nullptr) return n;
  return GetNode();
}

platform::Rect PtdGravityable::GroundBound() const {
  const platform::Node* area = m_groundArea.get();
  return area ? RectNodeExtensions::RectAgainstRoot(*area) : platform::Rect{};
}

// Raising the flag keeps speed and landing state as they are, so a repeated call during a fall
// does not restart it.
void PtdGravityable::SetShouldFall(bool fall) {
  m_shouldFall = fall;
  if (!fall) {
    m_beganLanded = false;
    m_speed = m_initialSpeed;
  }
}

void PtdGravityable::SetBeganLanded(bool landed) {
  m_beganLanded = landed;
  platform::Node* node = GroundedArea();
  if (!node) return;
  const float y = node->AnchoredPosition().y;
  // This test comes before the bounce and ignores the landing speed: an object under the screen
  // edge is pushed up however slowly it fell.
  if (RectNodeExtensions::IsOutOfHeight(*node, {0.0f, -m_minDistanceFromBottom})) {
    m_shouldBounce = true;
    m_posY = RectNodeExtensions::AnchoredPosFromRoot(*node, {0.0f, -1.0f}, {0.0f, m_minDistanceFromBottom}).y;
    // Negative speed is upward, so min picks the faster push. A gap of 100 units gives -700, while
    // a gap of 20 gives only -140 and is replaced by -500.
    m_speed = std::min((m_posY - y) * -7.0f, -m_minSpeedToPushUp);
  } else if (m_beganLanded && m_speed >= m_minSpeedToBounce) {
    m_shouldBounce = true;
    // A third of the landing speed is turned upward: 900 becomes -300. Falls start at 120 and gain
    // 60 a step, so 900 is first reached on the 13th step.
    m_speed = m_speed / -3.0f;
    m_posY = y;
  }
}

void PtdGravityable::OnFalling(float dt) {
  // Speed grows before the move, so the first step of a fresh fall runs at 180, which is 3 units
  // down when dt is 1/60.
  m_speed += m_gravitySpeed;
  if (platform::Node* node = GroundedArea()) RectNodeExtensions::AddPosY(*node, -m_speed * dt);
}

bool PtdGravityable::HasGrounded(float dt) {
  platform::Node* node = GroundedArea();
  // With no node there is nothing left to settle; answering true lets the controller finish the
  // entry instead of polling it forever.
  if (!node) return true;
  bool result = true;
  if (m_shouldBounce) {
    m_speed += m_gravitySpeed;
    float y = node->AnchoredPosition().y - m_speed * dt;
    // The bounce ends only on the way down. A push-up starts below m_posY, so without the speed
    // test it would snap to its rest height on the first step. A bounce begun at -300 rises for
    // four steps and, with equal steps, is back at m_posY about five steps later.
    if (m_speed > 0.0f && y <= m_posY) {
      m_shouldBounce = false;
      m_speed = 0.0f;
      y = m_posY;
    }
    RectNodeExtensions::SetY(*node, y);
    result = false;
  }
  // An object at least as wide as the screen can never be fully inside: it is not pulled back.
  const float screenWidth = RectNodeExtensions::CenterRootPoint(*node).x * 2.0f;
  if (node->Size().x < screenWidth && RectNodeExtensions::IsOutOfWidth(*node)) {
    const float x = node->AnchoredPosition().x;
    // A node left of centre (negative x) moves right and one on the other side moves left, about
    // 5.8 units a step at dt 1/60. The pull also runs during a bounce, and false keeps the
    // controller polling.
    RectNodeExtensions::AddPosX(*node, (-x >= 0.0f ? 1.0f : -1.0f) * dt * m_backSpeed);
    return false;
  }
  return result;
}

// --- groundable --------------------------------------------------------------------------------------------

void PtdGroundable::VisitFields(platform::FieldVisitor& v) {
  PtdComponentBase::VisitFields(v);
  platform::Visit(v, "m_groundArea", m_groundArea, platform::Required);
}

void PtdGroundable::InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) {
  PtdComponentBase::InitComponent(sceneStarter, gameController);
  if (!m_groundArea) Warn("groundable " + PrintableName() + " has no m_groundArea; it stops no fall");
}

bool PtdGroundable::IsGrounded(IGravityable* gravityable) {
  const platform::Node* area = m_groundArea.get();
  if (!area || !gravityable) return false;
  // Both rectangles are measured against the root, so surface and footprint may sit under
  // different parents.
  return RectExt::Intersects(RectNodeExtensions::RectAgainstRoot(*area), gravityable->GroundBound());
}

// --- controller --------------------------------------------------------------------------------------------

void PtdGroundController::BeginInteraction(PtdObject* obj) {
  // The entry stays in m_gravityables; UpdateController passes over it while the flag is down.
  if (IGravityable* g = FirstGravityable(obj); g && g->ShouldFall()) g->SetShouldFall(false);
}

void PtdGroundController::ProcessInteraction(PtdObject* obj) {
  IGravityable* g = FirstGravityable(obj);
  if (!g) return;
  g->SetShouldFall(true);
  // PtdLayerController holds back its re-sort while this flag is set, so depth order changes only
  // after the object has come to rest.
  obj->SetIsInAction(true);
  for (const platform::Ref<IGravityable>& h : m_gravityables)
    if (h.get() == g) return;
  m_gravityables.emplace_back(g);
}

void PtdGroundController::RetainComponent(IComponent* comp) {
  auto* ground = dynamic_cast<IGroundable*>(comp);
  if (!ground) return;
  for (const platform::Ref<IGroundable>& h : m_groundables)
    if (h.get() == ground) return;
  m_groundables.emplace_back(ground);
}

void PtdGroundController::OnProcessedComponent(IComponent* comp) {
  // The gravitable is looked up through the owner, so a report about another component of the same
  // object ends the fall too.
  IGravityable* g = FirstGravityable(comp ? comp->Owner() : nullptr);
  if (!g) return;
  g->SetShouldFall(false);
  std::erase_if(m_gravityables, [g](const platform::Ref<IGravityable>& h) { return h.get() == g; });
}

void PtdGroundController::UpdateController(float dt) {
  std::erase_if(m_gravityables, [](const platform::Ref<IGravityable>& h) { return !h.get(); });
  // Reports sent below may remove entries: walk by index over the entries present now.
  for (size_t i = 0; i < m_gravityables.size(); ++i) {
    IGravityable* g = m_gravityables[i].get();
    if (!g || !g->ShouldFall()) continue;
    PtdObject* owner = g->Owner();
    if (g->BeganLanded()) {
      // Landing is polled from the update after it began, since the fall branch below only sets
      // the flag.
      if (!g->HasGrounded(dt)) continue;
      g->SetShouldFall(false);
      if (owner) owner->SetIsInAction(false);
      if (m_controller) m_controller->OnComponentProcessed(this, g);
      continue;
    }
    // The step comes first, so surfaces are tested against the object's new position.
    g->OnFalling(dt);
    bool landed = false;
    for (const platform::Ref<IGroundable>& h : m_groundables) {
      IGroundable* ground = h.get();
      if (ground && ground->IsGrounded(g)) {
        g->SetBeganLanded(true);
        landed = true;
        break;
      }
    }
    // Below the screen with nothing under it: take the push-up back to the bottom of the screen.
    platform::Node* node = g->GroundedArea();
    const platform::Vec2 offset{0.0f, -PtdGravityable::m_minDistanceFromBottom};
    // The y test limits this to nodes below y 10, so an object out above the top edge goes on
    // falling. SetBeganLanded repeats the height test with the same offset and therefore takes its
    // push-up branch.
    if (!landed && node && node->AnchoredPosition().y + offset.y < 0.0f &&
        RectNodeExtensions::IsOutOfHeight(*node, offset))
      g->SetBeganLanded(true);
  }
}

// UpdateController prunes only gravitables, so empty surface entries can remain in the list and
// are filtered out here.
std::vector<IGroundable*> PtdGroundController::Groundables() const {
  std::vector<IGroundable*> out;
  for (const platform::Ref<IGroundable>& h : m_groundables)
    if (IGroundable* g = h.get()) out.push_back(g);
  return out;
}

std::vector<IGravityable*> PtdGroundController::Gravityables() const {
  std::vector<IGravityable*> out;
  for (const platform::Ref<IGravityable>& h : m_gravityables)
    if (IGravityable* g = h.get()) out.push_back(g);
  return out;
}

}  // namespace Orvane::Pretend
