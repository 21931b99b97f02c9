// A row of units that slide into order when one of them is dragged past a neighbour.
#pragma once

#include <vector>

#include "platform/math.h"
#include "platform/node.h"

namespace Orvane::Generic {

class IArrangeable {
 public:
  virtual ~IArrangeable() = default;
  virtual int ArrangeIndex() const = 0;
  virtual void SetArrangeIndex(int index) = 0;
  virtual bool IsArranging() const = 0;
  virtual void SetIsArranging(bool arranging) = 0;
  virtual platform::Node* ArrangeNode() const = 0;
  virtual float DeltaArrange() const = 0;
  virtual void SetDeltaArrange(float delta) = 0;
};

// The units are borrowed: their owner keeps them alive as long as this row.
class CArrangeable {
 public:
  CArrangeable() = default;
  // The row's left edge is taken from the first unit.
  explicit CArrangeable(std::vector<IArrangeable*> units);

  // Centre of slot idx: the left edge plus the widths of the units before it plus half its own width.
  platform::Vec2 GetToPos(int idx) const;
  void OnArrangeStart(IArrangeable& unit);
  void OnArrangeEnd(IArrangeable& unit) { unit.SetIsArranging(true); }
  // Slides every arranging unit toward its slot; each slide lasts half a second.
  void UpdateArrangeable(float dt);

  const std::vector<IArrangeable*>& Units() const { return m_arrangeUnits; }
  platform::Vec2 AnchorPos() const { return m_anchorPos; }

 private:
  std::vector<IArrangeable*> m_arrangeUnits;
  platform::Vec2 m_anchorPos;
};

}  // namespace Orvane::Generic
