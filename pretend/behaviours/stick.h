// Where an object ends up once it belongs to another one: sticking to the collider area it was dropped on,
// attaching under a configured object on an event, and containers that line up or centre their children.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "pretend/runtime/component.h"
#include "pretend/runtime/component_base.h"
#include "pretend/runtime/data_provider.h"
#include "pretend/runtime/object.h"
#include "ui/gesture_handler.h"
#include "util/timer.h"

namespace Orvane::Tween {
class CTweenMove;
}

namespace Orvane::Pretend {

struct CollisionSenderEv;

struct StickableEv : BaseReceiverEv {
  bool m_centerToParent = false;
  platform::Vec2 m_offset;
  float m_duration = 0.0f;  // seconds of the glide
  StickableSenderEv m_onStickedEv;
  void VisitFields(platform::FieldVisitor& v);
};

struct AttachEv : BaseReceiverEv {
  platform::Ref<PtdObject> m_parent;
  platform::NodeRef m_parentArea;
  BaseSenderEv m_onAttachedEv;
  void VisitFields(platform::FieldVisitor& v);
};

// One child's linear glide from where it stood to its place; it keeps putting the child there afterwards.
class CAllignable {
 public:
  CAllignable(platform::Node* node, platform::Vec2 end, float time);
  void Arrange(float dt);
  platform::Node* Target() const { return m_node.get(); }
  platform::Vec2 Start() const { return m_start; }
  platform::Vec2 End() const { return m_end; }

 private:
  platform::NodeRef m_node;
  platform::Vec2 m_start;
  platform::Vec2 m_end;
  Chrono::Timer m_timer;
};

// Children one after another from a start position along one axis.
class CStacker {
 public:
  CStacker(const std::vector<platform::Node*>& nodes, platform::Vec2 startPos, UI::SwipeAxis axis, int direction,
           float spacing, float time);
  void Arrange(float dt);
  const std::vector<CAllignable>& Units() const { return m_units; }

 private:
  std::vector<CAllignable> m_units;
};

// Children in one row centred on the origin, sorted by their present x.
class CAlligner {
 public:
  CAlligner(const std::vector<platform::Node*>& nodes, float time, float spacing);
  void Arrange(float dt);
  const std::vector<CAllignable>& Units() const { return m_units; }
  // Half the node's height.
  static float GetY(const platform::Node& node);

 private:
  std::vector<CAllignable> m_units;
};

class PtdStickable : public PtdComponentActive, public IUpdateableComponent {
 public:
  PtdStickable();
  ~PtdStickable() override;
  void VisitFields(platform::FieldVisitor& v) override;
  // Never reported as handled.
  bool OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) override;
  void UpdateComponent(float dt) override;

  // False when the child cannot go under the area (it would go inside itself).
  bool DoStick(const StickableEv& ev, PtdObject* parent, platform::Node* parentArea, PtdObject* child,
               platform::Node* childArea);
  bool IsGliding() const { return m_tweenMove != nullptr; }

  std::vector<StickableEv> m_stickEvs;

 private:
  std::unique_ptr<Tween::CTweenMove> m_tweenMove;
};

class PtdAttachable : public PtdComponentActive, public IDataProvider<ParentAreaData> {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  bool OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) override;
  // The area of the attach event that placed this object, for its own saved record.
  std::optional<ParentAreaData> ProvideData(const SaveObjectData& data) override;

  std::vector<AttachEv> m_attachEvs;
};

class PtdStackable : public PtdComponentBase, public IUpdateableComponent {
 public:
  PtdStackable();
  ~PtdStackable() override;
  void VisitFields(platform::FieldVisitor& v) override;
  // Re-arranges when the number of children changed, else lets the arrangement take a step.
  void UpdateComponent(float dt) override;
  const CStacker* Stacker() const { return m_stacker.get(); }

  UI::SwipeAxis m_axis = UI::SwipeAxis::Horizontal;
  int m_direction = 1;     // multiplier of each child's size along the axis
  float m_spacing = 0.0f;  // added to every step
  platform::Vec2 m_startPos;
  float m_duration = 0.0f;  // seconds of the glide

 private:
  std::unique_ptr<CStacker> m_stacker;
  int m_childCount = 0;
};

class PtdAllignable : public PtdComponentBase, public IUpdateableComponent {
 public:
  PtdAllignable();
  ~PtdAllignable() override;
  void VisitFields(platform::FieldVisitor& v) override;
  void UpdateComponent(float dt) override;
  const CAlligner* Arranger() const { return m_arranger.get(); }

  float m_duration = 0.1f;  // seconds of the glide
  float m_spacing = 10.0f;

 private:
  std::unique_ptr<CAlligner> m_arranger;
  int m_childCount = 0;
};

// The children of a node, in child order.
std::vector<platform::Node*> ChildNodes(const platform::Node& node);

}  // namespace Orvane::Pretend
