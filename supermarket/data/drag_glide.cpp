/*
 * Wires swipes and taps on a node to callbacks, and plays two separate animations: a glide to a
 * position and a wiggle after a tap. Both advance only through Step, which returns true just on
 * the call where a glide ends. Listen creates the gesture handler, so it has to come before
 * ListenTap.
 */
#include "supermarket/data/drag_glide.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_system.h"
#include "audio/sfx_manager.h"
#include "platform/node.h"
#include "util/rect_ext.h"

namespace Quillberry::Supermarket {

void DragGlide::Listen(platform::Component& owner, platform::Node& node, SwipeCall start, SwipeCall swiping,
                       SwipeCall end) {
  m_gestures.reset();  // unhooks an earlier wiring first
  m_gestures = std::make_unique<Orvane::UI::CGestureHandler>(&node);
  m_gestures->SetDraggable();
  // Ties each callback to the owner's lifetime and lets a caller pass an empty one for a stage it
  // doesn't need.
  const auto guarded = [&owner](SwipeCall call) {
    return platform::WhileAlive(&owner, [call = std::move(call)](const Orvane::UI::SwipeEventData& e) {
      if (call) call(e);
    });
  };
  m_gestures->OnStartSwipeListeners.Add(guarded(std::move(start)));
  m_gestures->OnSwipingListeners.Add(guarded(std::move(swiping)));
  m_gestures->OnEndSwipeListeners.Add(guarded(std::move(end)));
}

void DragGlide::ListenTap(platform::Component& owner, std::function<void()> tapped) {
  if (!m_gestures) return;
  m_gestures->SetTappable();
  platform::Node* node = owner.GetNode();
  const platform::NodeRef target = node ? node->Handle() : platform::NodeRef();
  // The callback keeps a plain pointer to this object, which must therefore stay in place while
  // taps can still arrive.
  m_gestures->OnTapListeners.Add(platform::WhileAlive(&owner, [this, target, tapped = std::move(tapped)](platform::Vec2) {
    m_wiggleNode = target;
    m_wiggleLeft = kWiggleDuration;
    if (tapped) {
      tapped();
    } else if (auto* sfx = Orvane::Audio::FindAudioManager<Orvane::Audio::SfxManager>()) {
      sfx->PlaySound(kTapSound);
    }
  }));
}

void DragGlide::Follow(platform::Node& node, const Orvane::UI::SwipeEventData& e) {
  Orvane::RectNodeExtensions::SetScaledPos(node, e.Delta);
}

void DragGlide::Glide(platform::Node& node, platform::Vec2 from, platform::Vec2 to, float duration) {
  m_node = node.Handle();
  m_lerp.emplace(from, to, duration);
}

// Starting from the node's present position avoids a jump when it was left somewhere by a drag.
void DragGlide::GlideTo(platform::Node& node, platform::Vec2 to, float duration) {
  Glide(node, node.AnchoredPosition(), to, duration);
}

bool DragGlide::Step(float dt) {
  if (m_wiggleLeft > 0.0f) {
    m_wiggleLeft = std::max(0.0f, m_wiggleLeft - dt);
    const float t = kWiggleDuration - m_wiggleLeft;
    // One swing takes 0.15 seconds and shrinks with the time left: halfway through the wiggle its
    // peak is half of kWiggleDegrees. The last step sets 0 outright, so no tilt remains.
    const float swing = kWiggleDegrees * (m_wiggleLeft / kWiggleDuration) * std::sin(t * 2.0f * 3.14159265f / 0.15f);
    if (platform::Node* node = m_wiggleNode.get()) node->SetLocalRotation(m_wiggleLeft > 0.0f ? swing : 0.0f);
  }
  if (!m_lerp) return false;
  platform::Vec2 cur;
  if (m_lerp->IsLerping(dt, cur)) {
    if (platform::Node* node = m_node.get()) node->SetAnchoredPosition(cur);
    return false;
  }
  // Dropping the glide makes its end reported once; later steps return false until a new one
  // starts.
  m_lerp.reset();
  return true;
}

}  // namespace Quillberry::Supermarket
