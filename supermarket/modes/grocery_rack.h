// A rack of identical groceries stacked on one spot of the shelf wall, and the rack grocery that settles
// into the cart basket once accepted.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/handle.h"
#include "supermarket/data/grocery_item.h"

namespace platform {
class Node;
}

namespace Quillberry::Supermarket {

class QGRGroceryModeBase;

class QGRGroceryItem : public QGRGroceryItemBase {
 public:
  static constexpr float kCartedGlide = 0.3f;  // seconds from the drop point to a spot in the basket

  // Glides to a random spot of the basket: a third of the cart's width, half its height.
  void OnCarted() override;
};

class QGRGroceryRack : public platform::Component {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void Validate(std::vector<std::string>& problems) const override;

  // The template itself plus copies on the same spot, `maxItem` groceries in all.
  void InitRack(QGRGroceryModeBase* controller, platform::Node* cart, int maxItem);
  void UpdateRack(float dt);
  // No grocery of the rack can be dragged any more.
  void SetDone();
  std::vector<QGRGroceryItem*> Items() const;

  platform::Ref<QGRGroceryItem> m_template;  // the grocery already placed on the rack
  std::string m_id;                                    // grocery id of the aisle

 private:
  std::vector<platform::Ref<QGRGroceryItem>> m_items;
};

}  // namespace Quillberry::Supermarket
