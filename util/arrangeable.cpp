/*
 * Keeps a row of units of differing widths in index order while one of them is moved.
 * OnArrangeStart swaps that unit's index with a neighbour it has passed and marks the neighbour;
 * UpdateArrangeable then slides marked units toward the place GetToPos computes. GetToPos takes an
 * arrange index as a position in the list, so the list must stay sorted by that index.
 */
#include "util/arrangeable.h"

#include <algorithm>

namespace Orvane::Generic {

namespace {

float UnitWidth(const IArrangeable* unit) {
  const platform::Node* node = unit ? unit->ArrangeNode() : nullptr;
  return node ? node->Size().x : 0.0f;
}

}  // namespace

CArrangeable::CArrangeable(std::vector<IArrangeable*> units) : m_arrangeUnits(std::move(units)) {
  // The other methods dereference the units without a check, so nulls are removed here.
  std::erase(m_arrangeUnits, nullptr);
  if (m_arrangeUnits.empty()) return;
  if (const platform::Node* first = m_arrangeUnits.front()->ArrangeNode()) {
    const platform::Vec2 p = first->AnchoredPosition();
    // Left edge of the row, taking the first unit's position as its centre.
    m_anchorPos = {p.x - first->Size().x * 0.5f, p.y};
  }
}

platform::Vec2 CArrangeable::GetToPos(int idx) const {
  float x = m_anchorPos.x;
  const int count = static_cast<int>(m_arrangeUnits.size());
  // Widths 100, 60 and 40 from a left edge at 0: index 1 gives 100 + 30 = 130, index 2 gives 160 +
  // 20 = 180.
  for (int i = 0; i < idx && i < count; ++i) x += UnitWidth(m_arrangeUnits[static_cast<size_t>(i)]);
  if (idx >= 0 && idx < count) x += UnitWidth(m_arrangeUnits[static_cast<size_t>(idx)]) * 0.5f;
  return {x, m_anchorPos.y};
}

void CArrangeable::OnArrangeStart(IArrangeable& unit) {
  const platform::Node* node = unit.ArrangeNode();
  const int idx = unit.ArrangeIndex();
  const int count = static_cast<int>(m_arrangeUnits.size());
  for (int neighbourIdx : {idx - 1, idx + 1}) {
    if (!node || neighbourIdx < 0 || neighbourIdx >= count) continue;
    IArrangeable* neighbour = m_arrangeUnits[static_cast<size_t>(neighbourIdx)];
    if (neighbour == &unit || neighbour->IsArranging() || !neighbour->ArrangeNode()) continue;
    const float ux = node->AnchoredPosition().x;
    const float nx = neighbour->ArrangeNode()->AnchoredPosition().x;
    // Read again for each neighbour, since the first pass may have swapped it.
    const int ui = unit.ArrangeIndex();
    const int ni = neighbour->ArrangeIndex();
    if ((ux > nx && ui < ni) || (ux < nx && ui > ni)) {
      unit.SetArrangeIndex(ni);
      neighbour->SetArrangeIndex(ui);
      neighbour->SetIsArranging(true);
    }
  }
  // Sorted only after both neighbours are done, because the loop finds them by list position.
  std::stable_sort(m_arrangeUnits.begin(), m_arrangeUnits.end(),
                   [](const IArrangeable* a, const IArrangeable* b) { return a->ArrangeIndex() < b->ArrangeIndex(); });
}

void CArrangeable::UpdateArrangeable(float dt) {
  for (IArrangeable* unit : m_arrangeUnits) {
    if (!unit->IsArranging()) continue;
    unit->SetDeltaArrange(unit->DeltaArrange() + 2.0f * dt);
    if (unit->DeltaArrange() >= 1.0f) {
      unit->SetIsArranging(false);
      unit->SetDeltaArrange(0.0f);
      continue;
    }
    if (platform::Node* node = unit->ArrangeNode()) {
      const platform::Vec2 to = GetToPos(unit->ArrangeIndex());
      // Starts from the current position, so progress is a share of the remaining way: with dt
      // 0.1, a distance of 100 shrinks to 80, then 48.
      node->SetAnchoredPosition(platform::Vec2::Lerp(node->AnchoredPosition(), to, unit->DeltaArrange()));
    }
  }
}

}  // namespace Orvane::Generic
