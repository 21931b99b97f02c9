/*
 * Lets a node follow the pointer by connecting gesture swipes to its position and sibling order,
 * and gives a node a RectMask at start.
 */
#include "ui/draggable.h"

#include "platform/components/groups.h"
#include "platform/node.h"
#include "util/rect_ext.h"

namespace Orvane::UI {

UIDraggable::UIDraggable() = default;
UIDraggable::~UIDraggable() = default;

void UIDraggable::Awake() {
  platform::Node* node = GetNode();
  if (!node) return;
  m_gestureHandler = std::make_unique<CGestureHandler>(node);
  m_gestureHandler->SetDraggable();
  // The listeners capture this; they live in the handler that this component owns.
  m_gestureHandler->OnStartSwipeListeners.Add([this](const SwipeEventData&) {
    if (platform::Node* n = GetNode()) n->SetAsLastSibling();
  });
  m_gestureHandler->OnSwipingListeners.Add([this](const SwipeEventData& e) {
    if (platform::Node* n = GetNode()) RectNodeExtensions::SetScaledPos(*n, e.Delta);
  });
}

void UIMask::Start() {
  platform::Node* node = GetNode();
  // A mask already on the node is kept, so no second one is added.
  if (node && !node->GetComponent<platform::RectMask>()) node->AddComponent<platform::RectMask>();
}

}  // namespace Orvane::UI
