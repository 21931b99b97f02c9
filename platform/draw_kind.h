// What a component is to the drawing, known once per component type, so a walk over the trees casts nothing.
#pragma once

#include <array>
#include <cstdint>
#include <typeinfo>
#include <utility>
#include <vector>

namespace platform {

class Component;

enum class DrawKind : uint8_t { Other, Image, Text, AlphaGroup, Mask };

class DrawKinds {
 public:
  // Types derived from a drawn component count as it.
  DrawKind Of(const Component& c);

 private:
  // Every type seen, and a direct-mapped cache of them in front.
  std::vector<std::pair<const std::type_info*, DrawKind>> m_kinds;
  std::array<std::pair<const std::type_info*, DrawKind>, 64> m_cache{};
};

}  // namespace platform
