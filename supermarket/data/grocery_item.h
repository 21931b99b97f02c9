// The contract between a grocery mode and the groceries on its racks, and the base of a rack grocery that
// the child drags into the cart.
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
#include "supermarket/data/drag_glide.h"
#include "ui/gesture_handler.h"
#include "util/lerp.h"

namespace Quillberry::Supermarket {

// A grocery on a rack, as its mode sees it.
class IGroceryItem {
 public:
  virtual ~IGroceryItem() = default;
  virtual const std::string& Id() const = 0;
  // Tested against the cart when the grocery is released.
  virtual platform::Rect Rect() const = 0;
  virtual platform::SpriteRef Sprite() const = 0;
};

// The mode that owns the racks.
class IGroceryMode {
 public:
  virtual ~IGroceryMode() = default;
  // Whether the released grocery is accepted into the cart; an accepted one is also counted there.
  virtual bool IsInCart(IGroceryItem& item) = 0;
  // The node under which a grocery moves while it is dragged.
  virtual platform::Node* DragLayer() = 0;
  // A grocery still on its rack was tapped (it wiggles by itself).
  virtual void OnGroceryTapped(IGroceryItem& item) { (void)item; }
};

// A rack grocery: follows drags while draggable, and on release either stays in the cart or glides back to
// its rack spot.
class QGRGroceryItemBase : public platform::Component, public IGroceryItem {
 public:
  static constexpr float kCartMaxSize = 70.0f;     // canvas units, larger side of a carted grocery
  static constexpr float kReturnDuration = 0.3f;   // seconds of the glide back to the rack

  const std::string& Id() const override { return m_id; }
  void SetId(std::string id) { m_id = std::move(id); }
  // Centred on the node's world position, the node's own size times 8.
  platform::Rect Rect() const override;
  platform::SpriteRef Sprite() const override;
  virtual void OnCarted() = 0;

  bool IsDraggable() const { return m_isDraggable; }
  void SetDraggable(bool draggable) { m_isDraggable = draggable; }

  // Remembers the mode, rack and cart, takes the rack position and starts listening to drags.
  void InitItem(IGroceryMode* controller, platform::Node* parent, platform::Node* cart, std::string id);
  // Advances a running glide.
  void UpdateItem(float dt);
  bool IsGliding() const { return m_drag.IsGliding(); }

 protected:
  virtual void OnStartSwipe(const Orvane::UI::SwipeEventData& e);
  virtual void OnSwiping(const Orvane::UI::SwipeEventData& e);
  virtual void OnEndSwipe(const Orvane::UI::SwipeEventData& e);

  DragGlide m_drag;
  platform::NodeRef m_node;
  platform::Vec2 m_posInit;
  platform::NodeRef m_cart;

 private:
  platform::Ref<IGroceryMode> m_controller;
  platform::NodeRef m_parent;
  std::vector<platform::Ref<platform::Image>> m_childrenImages;
  platform::Ref<platform::Image> m_image;
  std::string m_id;
  bool m_isDraggable = false;
};

}  // namespace Quillberry::Supermarket
