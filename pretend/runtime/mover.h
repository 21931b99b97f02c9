// Nodes that move by themselves: a movable walks every child of its node along a path of authored points
// (clouds, a toy car), and the object mover pins chosen nodes to the edges of a main area after the first
// frame, moving them inward on screens whose size differs from the authored one.
#pragma once

#include <array>
#include <vector>

#include "kernel/scene_controller.h"
#include "platform/component.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "pretend/runtime/component_base.h"
#include "util/waypoint.h"

namespace Orvane::Pretend {

// One child node walking the movable's path.
class MovableUnit {
 public:
  // Starts on the segment whose midpoint is nearest to the node.
  MovableUnit(platform::Node* node, const std::vector<platform::Vec2>& points, float speed, bool shouldLoop);
  // A looping unit goes back to the start after the end; a non-looping one stays at the end.
  void Move(float dt);

  platform::Node* RectNode() const { return m_rectNode.get(); }
  const CPathwayable& Pathway() const { return m_pathway; }

 private:
  platform::NodeRef m_rectNode;
  CPathwayable m_pathway;
  bool m_shouldLoop = false;
};

class PtdMovable : public PtdComponentBase, public IUpdateableComponent {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void Validate(std::vector<std::string>& problems) const override;
  // Captures the points; a path that cannot be walked is reported once and never moves.
  void InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) override;
  // Rebuilds the units when the child count changed (nothing moves in that frame), else moves them.
  void UpdateComponent(float dt) override;

  const std::vector<platform::Vec2>& Points() const { return m_points; }
  const std::vector<MovableUnit>& Units() const { return m_children; }

  std::vector<platform::NodeRef> m_pointReferences;  // the path's points, in order
  float m_speed = 0.3f;                              // segments per second, whatever their length
  bool m_shouldLoop = false;

 private:
  bool m_canMove = false;
  std::vector<platform::Vec2> m_points;
  std::vector<MovableUnit> m_children;
  size_t m_childCount = 0;
};

// The edge of the main area a node is pinned to.
enum class Position { right = 0, top = 1, bottom = 2, left = 3 };
constexpr std::array<const char*, 4> FieldEnumNames(Position) { return {"right", "top", "bottom", "left"}; }

struct ObjectToMove {
  Position m_anchoredPosition = Position::right;
  platform::NodeRef m_rect;
  float m_defaultSize = 0.0f;            // authored width (left/right) or height (top/bottom); 0 or less: no correction
  float m_screenDifferenceRatio = 0.0f;  // inward move per unit of size difference
  void VisitFields(platform::FieldVisitor& v);
};

class PtdObjectMover : public platform::Component, public Core::ISceneController {
 public:
  static constexpr float m_half = 0.5f;

  void VisitFields(platform::FieldVisitor& v) override;
  void InitSceneController(Core::ISceneStarter* sceneStarter) override { (void)sceneStarter; }
  // Places the nodes one frame later, once the layout has settled.
  void StartSceneController(Core::ISceneStarter* sceneStarter) override;
  void UpdateSceneController(float dt) override { (void)dt; }

  platform::Routine InitObjectsPos();
  // Places every entry against the main area's present size.
  void PlaceObjects();
  float RectHalfX(int index) const;
  float RectHalfY(int index) const;

  platform::NodeRef m_mainArea;
  std::vector<ObjectToMove> m_objects;  // in order
};

}  // namespace Orvane::Pretend
