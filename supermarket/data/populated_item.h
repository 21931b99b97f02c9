// The base of a grocery made from the cart in a later scene (scanner belt, bag): dragged once, then run
// through a short sequence of glides chained by its subclass.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/assets.h"
#include "platform/component.h"
#include "platform/components/image.h"
#include "platform/fields.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "supermarket/data/aisle_data.h"
#include "supermarket/data/drag_glide.h"
#include "ui/gesture_handler.h"
#include "util/lerp.h"

namespace Quillberry::Supermarket {

// A mode that makes one item for each cart entry.
class IPopulateable {
 public:
  virtual ~IPopulateable() = default;
  virtual void PopulateItems(const GroceryItemData& itemData) = 0;
};

class QGRPopulatedItem : public platform::Component {
 public:
  void VisitFields(platform::FieldVisitor& v) override;

  // Shows `sprite` at half its natural size, places the item at `pos` and starts listening to drags. The
  // controller is kept by each subclass.
  virtual void InitPopulatedItem(IPopulateable* controller, const std::string& id, platform::SpriteRef sprite,
                                 platform::Vec2 pos);
  // Advances a running glide; on the frame after it arrived the glide is dropped and CheckStateDone runs.
  virtual void UpdatePopulateItem(float dt);
  // Centred on the node's world position, the node's own size times 8.
  platform::Rect Rect() const;

  const std::string& Id() const { return m_id; }
  void SetId(std::string id) { m_id = std::move(id); }
  bool IsGliding() const { return m_drag.IsGliding(); }

  platform::Ref<platform::Image> m_content;  // the picture child of the item

 protected:
  virtual void OnStartSwipe(const Orvane::UI::SwipeEventData& e) = 0;
  virtual void OnSwiping(const Orvane::UI::SwipeEventData& e) = 0;
  virtual void OnEndSwipe(const Orvane::UI::SwipeEventData& e) = 0;
  virtual void CheckStateDone() = 0;

  platform::NodeRef m_node;
  platform::NodeRef m_contentRect;
  DragGlide m_drag;
  platform::Vec2 m_posInit;
  platform::Vec2 m_nativeSize;  // half the picture's natural size, the size the item ends at
  bool m_isDraggable = false;

 private:
  std::string m_id;
};

}  // namespace Quillberry::Supermarket
