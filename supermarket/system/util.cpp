/*
 * Turns price digits into display text, picks points in a flattened disc and passes log lines to
 * the running runtime; no state is kept between calls.
 */
#include "supermarket/system/util.h"

#include "platform/runtime.h"
#include "util/math_ext.h"

namespace Quillberry::Supermarket {

void Util::Log(platform::LogLevel level, std::string text) {
  if (auto* rt = platform::Runtime::Current()) rt->GetLog().Write(level, std::move(text));
}

std::string Util::GetDisplayTotal(std::string_view total, int max) {
  std::string text;
  if (max > 0) {
    std::string digits;
    int zeros = 0;
    for (int i = 0; i < max; ++i) {
      if (static_cast<size_t>(i) < total.size())
        digits.push_back(total[static_cast<size_t>(i)]);
      else
        ++zeros;
    }
    // Padding goes in front and surplus digits are lost from the right: ("1234", 3) keeps "123"
    // and gives "$1.23", while ("7", 4) becomes "0007" and gives "$00.07".
    text = std::string(static_cast<size_t>(zeros), '0') + digits;
    if (max > 2) text.insert(text.size() - 2, ".");
  }
  return "$" + text;
}

platform::Vec2 Util::GetRandomPos(platform::Vec2 area) {
  // Named because the overload draws through a non-const reference.
  platform::RandomGenerator random = Orvane::MathExtensions::GetRandom();
  return GetRandomPos(area, random);
}

platform::Vec2 Util::GetRandomPos(platform::Vec2 area, platform::RandomGenerator& random) {
  platform::Vec2 p;
  // Rejection from the enclosing square keeps the point uniform over the disc.
  do {
    p = {random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
  } while (p.x * p.x + p.y * p.y > 1.0f);
  return {p.x * area.x, p.y * area.y / 5.0f};
}

}  // namespace Quillberry::Supermarket
