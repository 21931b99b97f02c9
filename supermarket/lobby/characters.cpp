/*
 * Places one customer and one cashier in a scene, picked by the two indices of the selected aisle.
 * InitSceneController reads the indices, Pick turns each into a template, and AddChar copies it
 * under its place and positions it. Each character is handled separately, so a missing place or an
 * empty list leaves out just that one.
 */
#include "supermarket/lobby/characters.h"

#include <string>

#include "platform/node.h"
#include "platform/runtime.h"
#include "supermarket/system/qgr_system.h"
#include "supermarket/system/util.h"

namespace Quillberry::Supermarket {

namespace {

// The template at `index`; an index the list does not have falls back to the first entry with a warning.
const platform::TemplateRef* Pick(const std::vector<platform::TemplateRef>& list, int index, const char* what) {
  // Null tells the caller to add nobody. Otherwise the result points into `list` and holds only
  // while the list is unchanged. With three entries, index 3 or -1 logs a warning and yields entry
  // 0.
  if (list.empty()) return nullptr;
  if (index < 0 || static_cast<size_t>(index) >= list.size()) {
    Util::Log(platform::LogLevel::Warning, std::string("characters : no ") + what + " " + std::to_string(index) +
                                               ", the first one stands in");
    index = 0;
  }
  return &list[static_cast<size_t>(index)];
}

}  // namespace

void QGRCharsSelector::VisitFields(platform::FieldVisitor& v) {
  Component::VisitFields(v);
  platform::Visit(v, "m_customers", m_customers);
  platform::Visit(v, "m_cashiers", m_cashiers);
  platform::Visit(v, "m_customerPlace", m_customerPlace);
  platform::Visit(v, "m_cashierPlace", m_cashierPlace);
  platform::Visit(v, "m_customerScale", m_customerScale);
  platform::Visit(v, "m_cashierScale", m_cashierScale);
  platform::Visit(v, "m_customerX", m_customerX);
  platform::Visit(v, "m_customerY", m_customerY);
  platform::Visit(v, "m_cashierX", m_cashierX);
  platform::Visit(v, "m_cashierY", m_cashierY);
}

void QGRCharsSelector::InitSceneController(Orvane::Core::ISceneStarter* sceneStarter) {
  (void)sceneStarter;
  // Both stay 0, the first entry of each list, when there is no system, no selected aisle or no
  // data for that aisle.
  int customer = 0;
  int cashier = 0;
  if (QGRSystem* system = QGRSystem::Find(); system && !system->SelectedAisle().empty()) {
    if (const QGRAisleData* aisle = system->GetAisleData(system->SelectedAisle())) {
      customer = aisle->m_customerIndex;
      cashier = aisle->m_cashierIndex;
    }
  }
  if (platform::Node* place = m_customerPlace.get())
    if (const platform::TemplateRef* t = Pick(m_customers, customer, "customer"))
      AddChar(*t, place, m_customerX, m_customerY, m_customerScale);
  if (platform::Node* place = m_cashierPlace.get())
    if (const platform::TemplateRef* t = Pick(m_cashiers, cashier, "cashier"))
      AddChar(*t, place, m_cashierX, m_cashierY, m_cashierScale);
}

platform::Node* QGRCharsSelector::AddChar(const platform::TemplateRef& character, platform::Node* place, float x,
                                          float y, float scale) {
  platform::Runtime* rt = platform::Runtime::Current();
  // Returns null without making a copy when the runtime, the place or the template is missing.
  if (!rt || !place || !character) return nullptr;
  platform::Node* copy = rt->Instantiate(character, place);
  if (!copy) return nullptr;
  if (scale > 0.0f) copy->SetLocalScale({scale, scale});
  // The anchors come before the position because the position is measured from them. With the
  // default customer values the character stands 950 units left of the corner and 15 below it.
  copy->SetAnchors({1.0f, 0.0f}, {1.0f, 0.0f});
  copy->SetAnchoredPosition({x, y});
  return copy;
}

}  // namespace Quillberry::Supermarket
