#include "serialization/json_record.h"

#include <charconv>
#include <cmath>

#include "util/number_chars.h"

namespace Orvane::Serialization {

namespace {

// Shortest round-trip text of a number; integral texts become JSON integers so that 1.0f prints as 1.
template <class F>
Json ShortestNumber(F value) {
  if (!std::isfinite(value)) return Json(nullptr);
  if (value == 0 && std::signbit(value)) return Json(static_cast<double>(value));
  char buf[64];
  const auto [end, ec] = ShortestChars(buf, buf + sizeof buf, value);
  if (ec != std::errc()) return Json(static_cast<double>(value));
  const std::string_view text(buf, static_cast<size_t>(end - buf));
  if (text.find_first_of(".eE") == std::string_view::npos) {
    int64_t i = 0;
    const auto [p, iec] = std::from_chars(text.data(), text.data() + text.size(), i);
    if (iec == std::errc() && p == text.data() + text.size()) return Json(i);
  }
  // The double nearest to the short text prints as that text again.
  double d = 0.0;
  const auto [p, dec] = NumberFromChars(text.data(), text.data() + text.size(), d);
  if (dec != std::errc() || p != text.data() + text.size()) return Json(static_cast<double>(value));
  return Json(d);
}

}  // namespace

Json FloatToJson(float value) { return ShortestNumber(value); }

Json DoubleToJson(double value) { return ShortestNumber(value); }

std::string DumpCompact(const Json& doc) { return doc.dump(-1, ' ', false, Json::error_handler_t::replace); }

Json ParseJson(std::string_view text) { return Json::parse(text.begin(), text.end(), nullptr, false); }

namespace detail {

bool DoubleFromJson(const Json& j, double& value) {
  if (j.is_number_float()) {
    value = j.get<double>();
    return true;
  }
  if (j.is_number_unsigned()) {
    value = static_cast<double>(j.get<uint64_t>());
    return true;
  }
  if (j.is_number_integer()) {
    value = static_cast<double>(j.get<int64_t>());
    return true;
  }
  return false;
}

bool FloatFromJson(const Json& j, float& value) {
  double d = 0.0;
  if (!DoubleFromJson(j, d)) return false;
  if (!std::isfinite(d)) return false;
  // Beyond the largest float the conversion is undefined; up to half a step above it, text such as
  // 3.4028235e+38 still means the largest float.
  constexpr float kMax = std::numeric_limits<float>::max();
  const double roundsToMax = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
  if (std::fabs(d) > static_cast<double>(kMax)) {
    if (std::fabs(d) >= roundsToMax) return false;
    value = d < 0 ? -kMax : kMax;
    return true;
  }
  value = static_cast<float>(d);
  return true;
}

}  // namespace detail

}  // namespace Orvane::Serialization
