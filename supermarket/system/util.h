// Price text of the displays and random drop positions, shared by the supermarket modes.
#pragma once

#include <string>
#include <string_view>

#include "platform/log.h"
#include "platform/math.h"
#include "platform/random.h"

namespace Quillberry::Supermarket {

struct Util {
  // Cents written as digits, shown as "$" and exactly `max` digits: missing digits become leading zeros,
  // digits beyond `max` are dropped, and above two digits a point goes before the last two.
  // ("5", 3) -> "$0.05"; ("50", 2) -> "$50"; (any, 0) -> "$".
  static std::string GetDisplayTotal(std::string_view total, int max);

  // A uniform point of the unit disc scaled by `area`, its y then divided by 5: an ellipse of half-width
  // area.x and half-height area.y / 5 around the centre.
  static platform::Vec2 GetRandomPos(platform::Vec2 area);
  static platform::Vec2 GetRandomPos(platform::Vec2 area, platform::RandomGenerator& random);

  // A line in the live runtime's log; nothing without a runtime.
  static void Log(platform::LogLevel level, std::string text);
};

}  // namespace Quillberry::Supermarket
