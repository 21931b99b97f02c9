// Surfaces that manage many small images or a moving strip: a drawing canvas painted dot by dot from a
// fixed pool, a stamp surface that leaves a picture at each tap, and a container that scrolls when swiped,
// also from the objects inside it while they still belong to it.
#pragma once

#include <memory>
#include <vector>

#include "platform/components/image.h"
#include "platform/fields.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "pretend/runtime/component_base.h"
#include "pretend/runtime/drawing.h"
#include "pretend/runtime/events.h"
#include "ui/gesture_handler.h"
#include "ui/scrollable.h"

namespace Orvane::Pretend {

class PtdCanvas : public PtdComponentBase, public ICanvas {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) override;
  platform::Node* CanvasArea() const override { return m_canvasArea.get(); }
  // False when some dot, shown or hidden, already stands at this world point.
  bool CanDraw(platform::Vec2 worldPos) const;
  // Shows the next dot at the point; a full canvas reuses its first dot (recycling) or its last one.
  void Draw(platform::Vec2 worldPos, platform::Color color) override;
  // Wipes the canvas: every dot hidden, drawing starts again from the first.
  void Clear();
  std::vector<platform::Image*> Dots() const;
  int CurrentIndex() const { return m_curIdx; }

  platform::NodeRef m_canvasArea;
  platform::Ref<platform::Image> m_reference;
  platform::Vec2 m_size{10, 10};  // canvas units of every dot
  int m_maxCapacity = 0;
  bool m_isRecycleable = false;

 private:
  std::vector<platform::Ref<platform::Image>> m_renderers;
  int m_curIdx = 0;
};

class PtdRenderer : public PtdComponentActive {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) override;
  // The first matching flush hides every stamp.
  bool OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) override;
  // Leaves a stamp at the screen position; at the cap the oldest stamp moves there instead.
  void OnTap(platform::Vec2 pos);
  size_t ShownCount() const { return m_showings.size(); }
  size_t StampCount() const { return m_showings.size() + m_renderers.size(); }

  platform::Ref<platform::Image> m_reference;
  platform::NodeRef m_parentArea;
  std::vector<RendererEv> m_flushEvs;
  bool m_hasRenderedEv = false;
  BaseSenderEv m_onRenderedEv;
  int m_maxStamps = 500;  // shown at once; beyond it the oldest is reused

 private:
  std::vector<platform::Ref<platform::Node>> m_renderers;  // free, used from the back
  std::vector<platform::Ref<platform::Node>> m_showings;   // oldest first
};

class PtdScrollable;

// An object inside a scrollable container whose swipes also scroll it, while its parent object stays the one
// it had when the cell was made.
class ScrollableCell {
 public:
  ScrollableCell(PtdScrollable* container, PtdObject* object);
  ~ScrollableCell();
  ScrollableCell(const ScrollableCell&) = delete;
  ScrollableCell& operator=(const ScrollableCell&) = delete;

  void UpdateCell();
  void AddListeners();
  void RemoveListeners();
  bool IsListenerAdded() const { return m_isListenerAdded; }
  void SetIsListenerAdded(bool added) { m_isListenerAdded = added; }
  PtdObject* Object() const { return m_object.get(); }

 private:
  PtdScrollable* m_container;  // owns this cell
  platform::Ref<PtdObject> m_object;
  platform::Ref<PtdObject> m_parent;
  bool m_isListenerAdded = false;
  uint64_t m_startId = 0;
  uint64_t m_swipeId = 0;
  uint64_t m_endId = 0;
};

class PtdScrollable : public PtdComponentBase, public IUpdateableComponent {
 public:
  PtdScrollable();
  ~PtdScrollable() override;
  void VisitFields(platform::FieldVisitor& v) override;
  void InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) override;
  void UpdateComponent(float dt) override;

  UI::CScrollable* Scrollable() const { return m_scrollable.get(); }
  const std::vector<std::unique_ptr<ScrollableCell>>& Cells() const { return m_cells; }

  UI::SwipeAxis m_axis = UI::SwipeAxis::Horizontal;
  platform::Vec2 m_limit;  // lowest (x) and highest (y) position on the axis
  bool m_isChildBlock = false;  // the objects inside do not scroll the container

 private:
  std::vector<std::unique_ptr<ScrollableCell>> m_cells;
  std::unique_ptr<UI::CGestureHandler> m_gestureHandler;
  std::unique_ptr<UI::CScrollable> m_scrollable;
};

}  // namespace Orvane::Pretend
