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

void PtdLayerController::IndexChildrenOf(const platform::Node* parent) {
  if (!parent || m_siblingIndex.count(parent)) return;
  m_siblingIndex[parent] = -1;  // the parent itself marks its children as indexed
  const auto& children = parent->Children();
  for (size_t i = 0; i < children.size(); ++i) m_siblingIndex[children[i].get()] = static_cast<int>(i);
}

void PtdLayerController::SortExisting() {
  std::erase_if(m_layerables, [](const platform::Ref<ILayerable>& h) { return !h.get(); });
  m_siblingIndex.clear();
  for (const platform::Ref<ILayerable>& h : m_layerables)
    if (const platform::Node* node = ObjectNode(h.get())) IndexChildrenOf(node->Parent());

  // Keys are read once and compared strictly (a comparator that never says "equal" breaks the sort).
  // Equal pivots put the later sibling first, so that the moves below keep their drawing order.
  m_sortScratch.clear();
  m_sortScratch.reserve(m_layerables.size());
  for (const platform::Ref<ILayerable>& h : m_layerables) {
    const platform::Node* node = ObjectNode(h.get());
    const auto found = node ? m_siblingIndex.find(node) : m_siblingIndex.end();
    const float pivot = h.get()->Pivot();
    m_sortScratch.push_back({std::isnan(pivot) ? 0.0f : pivot, found == m_siblingIndex.end() ? 0 : found->second, h});
  }
  std::stable_sort(m_sortScratch.begin(), m_sortScratch.end(), [](const SortKey& a, const SortKey& b) {
    if (a.pivot != b.pivot) return a.pivot < b.pivot;
    return a.siblingIndex > b.siblingIndex;
  });
  for (size_t i = 0; i < m_sortScratch.size(); ++i) m_layerables[i] = m_sortScratch[i].layerable;
  m_sortScratch.clear();

  // From the highest pivot to the lowest, each free layerable goes to the end of its siblings, so the lowest
  // footprint is drawn in front. Per parent, the leading moves that would leave a node where it already
  // is are skipped: the result is the same, without moving every node on every landing.
  for (auto& [parent, seq] : m_moves) seq.clear();
  for (size_t i = m_layerables.size(); i-- > 0;) {
    ILayerable* l = m_layerables[i].get();
    platform::Node* node = l && IsFree(l) ? ObjectNode(l) : nullptr;
    if (!node) continue;
    platform::Node* parent = node->Parent();
    auto group = std::find_if(m_moves.begin(), m_moves.end(), [parent](const auto& m) { return m.first == parent; });
    if (group == m_moves.end()) group = m_moves.insert(m_moves.end(), {parent, {}});
    group->second.push_back(l);
  }
  for (auto& [parent, seq] : m_moves) {
    if (seq.empty()) continue;
    size_t skip = 0;
    if (parent) {
      const auto& children = parent->Children();
      // The moved nodes at the end of the sibling list, after every node that stays.
      size_t tailStart = children.size();
      const auto inSeq = [this](const platform::Node* n) { return m_seqNodes.count(n) > 0; };
      const auto indexOf = [this](const platform::Node* n) {
        const auto it = m_siblingIndex.find(n);
        return it == m_siblingIndex.end() ? -1 : it->second;
      };
      // A node listed twice (two layerables on one object) takes the plain pass.
      bool unique = true;
      m_seqNodes.clear();
      for (ILayerable* l : seq) unique = m_seqNodes.insert(ObjectNode(l)).second && unique;
      if (unique && seq.size() <= children.size()) {
        // Nodes at the end that are all to be moved: scanning back stops at the first node that stays.
        size_t movedAtEnd = 0;
        while (tailStart > 0 && movedAtEnd < seq.size() && inSeq(children[tailStart - 1].get())) {
          --tailStart;
          ++movedAtEnd;
        }
        int last = -1;
        while (skip < seq.size()) {
          const int at = indexOf(ObjectNode(seq[skip]));
          if (at < static_cast<int>(tailStart) || at <= last) break;
          last = at;
          ++skip;
        }
      }
    }
    for (size_t i = skip; i < seq.size(); ++i) seq[i]->SortLayer();
  }
}

std::vector<ILayerable*> PtdLayerController::Layerables() const {
  std::vector<ILayerable*> out;
  for (const platform::Ref<ILayerable>& h : m_layerables)
    if (ILayerable* l = h.get()) out.push_back(l);
  return out;
}

}  // namespace Orvane::Pretend
