// A tween: animates one property of one node through its segments when advanced by its owner each frame.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/handle.h"

namespace Orvane::Tween {

using OnCompleteCallback = std::function<void()>;

class ITween {
 public:
  virtual ~ITween() = default;
  // Ids compare ignoring letter case.
  virtual const std::string& TweenId() const = 0;
  virtual bool IsPlaying() const = 0;
  // Builds the tween from its configuration; called again each time a chainer adds it.
  virtual void Setup() = 0;
  // Starts from the target's present values.
  virtual void Play() = 0;
  // Stops where it is, without completion.
  virtual void Stop() = 0;
  // Jumps to the final values and stops, without completion.
  virtual void FastForward() = 0;
  // Advances by dt; false once the tween is no longer running.
  virtual bool UpdateTween(float dt) = 0;
};

// A tween kept across frames by a chainer or a chunk: a checked handle, empty once the tween is freed. Tween
// components and code-built tweens owned by a shared pointer can be held; any other tween gives an empty one.
using TweenHandle = platform::Ref<ITween>;

}  // namespace Orvane::Tween
