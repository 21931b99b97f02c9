// Free dragging of a node, brought to the front of its siblings when a drag starts; and a clipping mask
// that a node adds to itself when it starts.
#pragma once

#include <memory>

#include "platform/component.h"
#include "ui/gesture_handler.h"

namespace Orvane::UI {

class UIDraggable : public platform::Component {
 public:
  UIDraggable();
  ~UIDraggable() override;
  void Awake() override;

 private:
  std::unique_ptr<CGestureHandler> m_gestureHandler;
};

class UIMask : public platform::Component {
 public:
  void Start() override;
};

}  // namespace Orvane::UI
