#include "pretend/runtime/layer.h"

#include <algorithm>
#include <cmath>

#include "platform/node.h"
#include "pretend/runtime/object.h"

namespace Orvane::Pretend {

namespace {

platform::Node* ObjectNode(const IComponent* comp) {
  PtdObject* owner = comp ? comp->Owner() : nullptr;
  return owner ? owner->RootNode() : nullptr;
}

bool IsFree(const IComponent* comp) {
  PtdObject* owner = comp ? comp->Owner() : nullptr;
  return owner && !owner->Parent();
}

}  // namespace

// --- layerable ---------------------------------------------------------------------------------------------

void PtdLayerable::VisitFields(platform::FieldVisitor& v) {
  PtdComponentBase::VisitFields(v);
  platform::Visit(v, "m_layerableArea", m_layerableArea, platform::Required);
}

void PtdLayerable::InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) {
  PtdComponentBase::InitComponent(sceneStarter, gameController);
  m_layerArea = m_layerableArea;
}

platform::Node* PtdLayerable::LayerArea() const {
  if (platform::Node* area = m_layerArea.get()) return area;
  return ObjectNode(this);
}

float PtdLayerable::Pivot() const {
  const platform::Node* node = ObjectNode(this);
  if (!node) return 0.0f;
  const platform::Node* area = LayerArea();
  return node->AnchoredPosition().y - (area ? area->Size().y / 2.0f : 0.0f);
}

void PtdLayerable::SortLayer() {
  if (platform::Node* node = ObjectNode(this)) node->SetAsLastSibling();
}

// --- controller --------------------------------------------------------------------------------------------

PtdLayerController::PtdLayerController(platform::Node* layerGroup)
    : m_layerGroup(layerGroup ? layerGroup->Handle() : platform::NodeRef()) {}

void PtdLayerController::RetainComponent(IComponent* comp) {
  auto* layerable = dynamic_cast<ILayerable*>(comp);
  if (!layerable) return;
  for (const platform::Ref<ILayerable>& h : m_layerables)
    if (h.get() == layerable) return;
  m_layerables.emplace_back(layerable);
}

void PtdLayerController::OnProcessedComponent(IComponent* comp) {
  if (!comp) return;
  m_processedComponent = platform::Ref<IComponent>(comp);
  m_hasProcessed = true;
}

void PtdLayerController::UpdateController(float dt) {
  (void)dt;
  if (!m_hasProcessed) return;
  IComponent* comp = m_processedComponent.get();
  PtdObject* owner = comp ? comp->Owner() : nullptr;
  if (owner && owner->IsInAction()) return;
  if (owner && !owner->Parent())
    if (ILayerable* layerable = owner->ComponentSystem().GetComponent<ILayerable>()) Sort(layerable);
  m_processedComponent = platform::Ref<IComponent>();
  m_hasProcessed = false;
}

void PtdLayerController::OnStartGame() {
  for (const platform::Ref<ILayerable>& h : m_layerables)
    if (ILayerable* l = h.get(); l && IsFree(l)) MoveUnderGroup(l);
  SortExisting();
}

void PtdLayerController::MoveUnderGroup(ILayerable* layerable) {
  platform::Node* group = m_layerGroup.get();
  platform::Node* node = ObjectNode(layerable);
  // Without a group the object stays where it is rather than leaving the scene tree.
  if (!group || !node || node->Parent() == group) return;
  node->SetParent(group, false);
}

void PtdLayerController::Sort(ILayerable* layerable) {
  if (layerable) MoveUnderGroup(layerable);
  SortExisting();
}

void PtdLayerController::SortExisting() {
  std::erase_if(m_layerables, [](const platform::Ref<ILayerable>& h) { return !h.get(); });
  // Keys are read once and compared strictly (a comparator that never says "equal" breaks the sort).
  // Equal pivots put the later sibling first, so that the pass below keeps their drawing order.
  m_sortScratch.clear();
  m_sortScratch.reserve(m_layerables.size());
  for (const platform::Ref<ILayerable>& h : m_layerables) {
    const platform::Node* node = ObjectNode(h.get());
    const float pivot = h.get()->Pivot();
    m_sortScratch.push_back({std::isnan(pivot) ? 0.0f : pivot, node ? node->SiblingIndex() : 0, h});
  }
  std::stable_sort(m_sortScratch.begin(), m_sortScratch.end(), [](const SortKey& a, const SortKey& b) {
    if (a.pivot != b.pivot) return a.pivot < b.pivot;
    return a.siblingIndex > b.siblingIndex;
  });
  for (size_t i = 0; i < m_sortScratch.size(); ++i) m_layerables[i] = m_sortScratch[i].layerable;
  for (size_t i = m_layerables.size(); i-- > 0;)
    if (ILayerable* l = m_layerables[i].get(); l && IsFree(l)) l->SortLayer();
  m_sortScratch.clear();
}

std::vector<ILayerable*> PtdLayerController::Layerables() const {
  std::vector<ILayerable*> out;
  for (const platform::Ref<ILayerable>& h : m_layerables)
    if (ILayerable* l = h.get()) out.push_back(l);
  return out;
}

}  // namespace Orvane::Pretend
