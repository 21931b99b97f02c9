// Small statics shared by the pretend-play runtime: tuning constants and the tagged trace hook.
#pragma once

#include <string_view>

#include "platform/math.h"

namespace Orvane::Pretend {

struct Constants {
  // Smallest width and height, in canvas units, to which a tap area is grown.
  static constexpr platform::Vec2 TapAreaThreshold{50.0f, 50.0f};
};

// Trace hook of the runtime; it writes nothing in this game.
struct Debugger {
  // Callers skip building trace texts while this is false.
  static constexpr bool IsTracing() { return false; }
  static void Log(std::string_view tag, std::string_view txt) {
    (void)tag;
    (void)txt;
  }
};

}  // namespace Orvane::Pretend
