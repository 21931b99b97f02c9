// Full-screen panels the engine layer itself puts over the game (the grown-up gate in front of links, test
// adverts): a persistent root above every scene, built from plain rectangles, texts and buttons.
#pragma once

#include <functional>
#include <string>

#include "platform/component.h"
#include "platform/input.h"
#include "platform/math.h"

namespace platform {

class Node;
class Runtime;

// Calls its callback on a click of its node.
class OverlayButton : public Component, public IPointerHandler {
 public:
  void SetOnClick(std::function<void()> cb) { m_onClick = std::move(cb); }
  bool HandlesPointer(PointerEventType type) const override { return type == PointerEventType::Click && Enabled(); }
  void OnPointerEvent(const PointerEvent& ev) override;

 private:
  std::function<void()> m_onClick;
};

namespace overlay {

// A persistent root canvas of 1920x1080 reference units over everything drawn so far; a dimmed backdrop
// catches every touch, so nothing under the panel can be pressed.
Node* MakeRoot(Runtime& rt, const std::string& name, Color backdrop);
Node* AddRect(Node* parent, const std::string& name, Vec2 pos, Vec2 size, Color color);
Node* AddText(Node* parent, const std::string& name, const std::string& text, Vec2 pos, Vec2 size, float fontSize,
              Color color = Color(0, 0, 0, 1));
Node* AddButton(Node* parent, const std::string& name, const std::string& label, Vec2 pos, Vec2 size, Color color,
                std::function<void()> onClick, float fontSize = 56.0f);

}  // namespace overlay
}  // namespace platform
