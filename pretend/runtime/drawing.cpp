/*
 * Paints with the object being handled: the start of an interaction stores its drawer, each update
 * tests that drawer's tip against the retained canvases, and the end of the interaction drops the
 * drawer. The canvas list outlives single interactions, while at most one drawer is held at a
 * time.
 */
#include "pretend/runtime/drawing.h"

#include "platform/node.h"
#include "pretend/runtime/object.h"
#include "util/rect_ext.h"

namespace Orvane::Pretend {

void PtdDrawer::VisitFields(platform::FieldVisitor& v) {
  PtdComponentBase::VisitFields(v);
  platform::Visit(v, "m_drawArea", m_drawArea, platform::Required);
  platform::Visit(v, "m_color", m_color);
}

void PtdDrawingController::BeginInteraction(PtdObject* obj) {
  PtdDrawer* drawer = obj ? obj->ComponentSystem().GetComponent<PtdDrawer>() : nullptr;
  // The old drawer is replaced even when none is found, so handling an object without a drawer
  // also stops painting.
  m_drawer = drawer ? platform::Ref<PtdDrawer>(drawer) : platform::Ref<PtdDrawer>();
}

void PtdDrawingController::ProcessInteraction(PtdObject* obj) {
  (void)obj;
  m_drawer = platform::Ref<PtdDrawer>();
}

void PtdDrawingController::RetainComponent(IComponent* comp) {
  auto* canvas = dynamic_cast<ICanvas*>(comp);
  if (!canvas) return;
  // A canvas listed twice would get two marks per update.
  for (const platform::Ref<ICanvas>& h : m_canvases)
    if (h.get() == canvas) return;
  m_canvases.emplace_back(canvas);
}

namespace {

// World positions are screen pixels: the size takes the node's world scale too, or on a screen smaller than
// the authored one the paper would reach beyond its picture.
platform::Rect WorldRect(const platform::Node& node) {
  return RectExt::ScaledToScreen(RectNodeExtensions::RectWorldPos(node), node.WorldScale());
}

}  // namespace

void PtdDrawingController::UpdateController(float dt) {
  (void)dt;
  PtdDrawer* drawer = m_drawer.get();
  const platform::Node* tip = drawer ? drawer->m_drawArea.get() : nullptr;
  if (!tip) return;
  const platform::Rect tipRect = WorldRect(*tip);
  for (size_t i = 0; i < m_canvases.size(); ++i) {
    ICanvas* canvas = m_canvases[i].get();
    const platform::Node* area = canvas ? canvas->CanvasArea() : nullptr;
    // Only the rectangles are compared. The tip's position, where the mark goes, is not itself
    // tested against the canvas, so a touching edge is enough.
    if (!area || !RectExt::Intersects(WorldRect(*area), tipRect)) continue;
    canvas->Draw(tip->WorldPosition(), drawer->m_color);
  }
}

std::vector<ICanvas*> PtdDrawingController::Canvases() const {
  std::vector<ICanvas*> out;
  for (const platform::Ref<ICanvas>& h : m_canvases)
    if (ICanvas* c = h.get()) out.push_back(c);
  return out;
}

}  // namespace Orvane::Pretend
