/*
 * Moves nodes in two independent ways. A movable turns its reference nodes into a list of
 * positions once, at initialisation, then gives each child of its own node a unit with its own
 * progress along that list and advances the units every update. The object mover acts once after
 * scene start: it waits a frame, reads the main area's size and sets each listed node against one
 * edge. Bad path data disables a movable, while an unusable correction only leaves a node flush
 * with its edge.
 */
#include "pretend/runtime/mover.h"

#include <cmath>

#include "platform/node.h"
#include "platform/runtime.h"

namespace Orvane::Pretend {

namespace {

void Warn(const std::string& text) {
  if (platform::Runtime* rt = platform::Runtime::Current()) rt->GetLog().Warning(text);
}

// Zero is accepted and simply stands still; negative, infinite and NaN speeds are refused.
bool IsUsableSpeed(float speed) { return std::isfinite(speed) && speed >= 0.0f; }

}  // namespace

// --- movable -----------------------------------------------------------------------------------------------

MovableUnit::MovableUnit(platform::Node* node, const std::vector<platform::Vec2>& points, float speed, bool shouldLoop)
    : m_rectNode(node ? node->Handle() : platform::NodeRef()), m_pathway(points, speed), m_shouldLoop(shouldLoop) {
  // Progress is taken from where the node already stands, so children spread along the path keep
  // their spacing roughly instead of all starting at the first point.
  if (node) m_pathway.SetProgress(node->AnchoredPosition());
}

void MovableUnit::Move(float dt) {
  platform::Node* node = m_rectNode.get();
  if (!node) return;
  if (m_pathway.Moving(dt, false))
    node->SetAnchoredPosition(m_pathway.Cur());
  else if (m_shouldLoop)
    m_pathway.Reset();
  else
    node->SetAnchoredPosition(m_pathway.Cur());  // exactly on the last point, whatever the rounding of the steps
}

void PtdMovable::VisitFields(platform::FieldVisitor& v) {
  PtdComponentBase::VisitFields(v);
  platform::Visit(v, "m_pointReferences", m_pointReferences, platform::Required);
  platform::Visit(v, "m_speed", m_speed, platform::AtLeast(0));
  platform::Visit(v, "m_shouldLoop", m_shouldLoop);
}

void PtdMovable::Validate(std::vector<std::string>& problems) const {
  // An empty list or an unset point is reported by the field table; a lone point is not a path either.
  if (m_pointReferences.size() == 1) problems.push_back("m_pointReferences has 1 point; a path needs at least 2");
}

void PtdMovable::InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) {
  PtdComponentBase::InitComponent(sceneStarter, gameController);
  // Emptied first, so that initialising again does not append a second copy of the path.
  m_points.clear();
  bool missing = false;
  for (const platform::NodeRef& ref : m_pointReferences) {
    // Positions are captured by value, so moving a reference node later does not bend the path.
    // They are applied to the children as anchored positions, with no conversion between parents.
    if (const platform::Node* n = ref.get())
      m_points.push_back(n->AnchoredPosition());
    else
      missing = true;
  }
  m_canMove = false;
  if (!IsUsableSpeed(m_speed))
    Warn("movable " + PrintableName() + " has m_speed " + std::to_string(m_speed) + "; it does not move");
  else if (missing)
    Warn("movable " + PrintableName() + " has a point that is not set; it does not move");
  else if (m_points.size() < 2)
    Warn("movable " + PrintableName() + " has " + std::to_string(m_points.size()) +
         (m_points.size() == 1 ? " path point" : " path points") + "; a path needs at least 2, so it does not move");
  else
    m_canMove = true;
}

void PtdMovable::UpdateComponent(float dt) {
  if (!m_canMove) return;
  platform::Node* node = GetNode();
  if (!node) return;
  // The stored count starts at 0, so the first update with children builds the units. A rebuild
  // renews every unit, and each finds its progress again from its node's current position.
  if (node->ChildCount() != m_childCount) {
    m_childCount = node->ChildCount();
    m_children.clear();
    m_children.reserve(m_childCount);
    for (const auto& child : node->Children()) m_children.emplace_back(child.get(), m_points, m_speed, m_shouldLoop);
    return;
  }
  for (MovableUnit& unit : m_children) unit.Move(dt);
}

// --- object mover ------------------------------------------------------------------------------------------

void ObjectToMove::VisitFields(platform::FieldVisitor& v) {
  platform::Visit(v, "m_anchoredPosition", m_anchoredPosition);
  platform::Visit(v, "m_rect", m_rect, platform::Required);
  platform::Visit(v, "m_defaultSize", m_defaultSize);
  platform::Visit(v, "m_screenDifferenceRatio", m_screenDifferenceRatio);
}

void PtdObjectMover::VisitFields(platform::FieldVisitor& v) {
  platform::Component::VisitFields(v);
  platform::Visit(v, "m_mainArea", m_mainArea, platform::Required);
  platform::Visit(v, "m_objects", m_objects);
}

void PtdObjectMover::StartSceneController(Core::ISceneStarter* sceneStarter) {
  (void)sceneStarter;
  StartRoutine(InitObjectsPos());
}

// PlaceObjects reads the area's size only after the wait, so sizes set during the first frame are
// taken into account.
platform::Routine PtdObjectMover::InitObjectsPos() {
  co_await platform::NextFrame();
  PlaceObjects();
}

void PtdObjectMover::PlaceObjects() {
  const platform::Node* area = m_mainArea.get();
  if (!area) {
    Warn("object mover " + PrintableName() + " has no m_mainArea; nothing is placed");
    return;
  }
  const float W = area->Size().x;
  const float H = area->Size().y;
  for (size_t i = 0; i < m_objects.size(); ++i) {
    const ObjectToMove& o = m_objects[i];
    platform::Node* node = o.m_rect.get();
    if (!node) continue;
    const float r = o.m_screenDifferenceRatio;
    // An unusable default size or ratio turns off just the inward shift, which also keeps NaN out
    // of the node's position.
    const bool correct = o.m_defaultSize > 0.0f && std::isfinite(o.m_defaultSize) && std::isfinite(r);
    const bool horizontal = o.m_anchoredPosition == Position::right || o.m_anchoredPosition == Position::left;
    // The difference has no sign, so a smaller screen shifts a node the same way as a larger one,
    // and trunc ignores differences under one unit.
    const float d = std::fabs(std::trunc(o.m_defaultSize - (horizontal ? W : H)));
    platform::Vec2 p = node->AnchoredPosition();
    const int index = static_cast<int>(i);
    switch (o.m_anchoredPosition) {
      case Position::right:
        // Coordinates run from the area's centre. With W 2000 and a node 200 wide, x is 1000 - 100
        // = 900; a default size of 1600 and a ratio of 0.1 then take off 0.1 * 400, giving 860.
        // The left edge mirrors this to -860. Only the axis of the chosen edge changes.
        p.x = W * m_half - RectHalfX(index);
        if (correct) p.x -= r * d;
        break;
      case Position::top:
        p.y = H * m_half - RectHalfY(index);
        if (correct) p.y -= r * d;
        break;
      case Position::bottom:
        p.y = RectHalfY(index) - H * m_half;
        if (correct) p.y += r * d;
        break;
      case Position::left:
        p.x = RectHalfX(index) - W * m_half;
        if (correct) p.x += r * d;
        break;
      default:
        continue;  // an unknown edge leaves the node where it is
    }
    node->SetAnchoredPosition(p);
  }
}

// Half the width is the distance from a node's centre to its side, which keeps the whole node
// inside the edge. A bad index or an unset node gives 0.
float PtdObjectMover::RectHalfX(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_objects.size()) return 0.0f;
  const platform::Node* n = m_objects[static_cast<size_t>(index)].m_rect.get();
  return n ? n->Size().x * m_half : 0.0f;
}

// The vertical counterpart, used for the top and bottom edges, with the same fallback to 0.
float PtdObjectMover::RectHalfY(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_objects.size()) return 0.0f;
  const platform::Node* n = m_objects[static_cast<size_t>(index)].m_rect.get();
  return n ? n->Size().y * m_half : 0.0f;
}

}  // namespace Orvane::Pretend
