// Depth order by footprint: a layerable object's footprint bottom decides its place among the layer group's
// children (lower on screen is drawn in front), re-sorted whenever another controller reports an object done.
#pragma once

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/fields.h"
#include "pretend/runtime/component_base.h"
#include "pretend/runtime/component_controller.h"
#include "pretend/runtime/component_kinds.h"
#include "platform/handle.h"

namespace Orvane::Pretend {

class PtdLayerable : public PtdComponentBase, public ILayerable {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) override;

  // Without an area the object's own node is its footprint.
  platform::Node* LayerArea() const override;
  // The y of the footprint's bottom edge in the object's parent space.
  float Pivot() const override;
  // Last among its siblings: drawn over them.
  void SortLayer() override;

  platform::NodeRef m_layerableArea;  // the footprint rectangle of the object

 private:
  platform::NodeRef m_layerArea;
};

class PtdLayerController : public IComponentController {
 public:
  explicit PtdLayerController(platform::Node* layerGroup);

  void BeginInteraction(PtdObject* obj) override { (void)obj; }
  void ProcessInteraction(PtdObject* obj) override { (void)obj; }
  void RetainComponent(IComponent* comp) override;
  // Remembers the latest report; an earlier one not yet handled is replaced.
  void OnProcessedComponent(IComponent* comp) override;
  // Re-sorts the remembered object once it is no longer in action.
  void UpdateController(float dt) override;
  // Moves free layerables under the layer group and sorts them.
  void OnStartGame() override;
  void OnExitGame() override {}

  // Puts the object under the layer group and sorts every layerable.
  void Sort(ILayerable* layerable);
  // Orders the free layerables' nodes by pivot, the lowest last (in front). Equal pivots keep their drawing
  // order.
  void SortExisting();

  // Live retained layerables, in their present order.
  std::vector<ILayerable*> Layerables() const;
  platform::Node* LayerGroup() const { return m_layerGroup.get(); }

 private:
  void MoveUnderGroup(ILayerable* layerable);
  void IndexChildrenOf(const platform::Node* parent);

  platform::NodeRef m_layerGroup;
  std::vector<platform::Ref<ILayerable>> m_layerables;
  platform::Ref<IComponent> m_processedComponent;
  bool m_hasProcessed = false;
  struct SortKey {
    float pivot;
    int siblingIndex;
    platform::Ref<ILayerable> layerable;
  };
  std::vector<SortKey> m_sortScratch;
  // Scratch of a sort, kept to reuse its storage: sibling index of each child of the parents involved,
  // and per parent the layerables in the order they are moved to the end.
  std::unordered_map<const platform::Node*, int> m_siblingIndex;
  std::vector<std::pair<platform::Node*, std::vector<ILayerable*>>> m_moves;
  std::unordered_set<const platform::Node*> m_seqNodes;
};

}  // namespace Orvane::Pretend
