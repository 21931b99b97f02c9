// Plain records to and from JSON through one member list per record:
//
//   struct RatePersisterData {
//     bool m_stopRateGame = false;
//     int m_counter = 0;
//     template <class V> void Members(V& v) { v("m_stopRateGame", m_stopRateGame); v("m_counter", m_counter); }
//   };
//
// Writing puts every member, in that order, into a JSON object. Reading starts from a record that holds its
// new-file values and overwrites only the members that are present with the right type; unknown members are
// ignored. Supported member types: bool, int, int64_t, float, double, std::string, enums (as integers),
// std::vector of any of these, and nested records. Nothing here throws.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace Orvane::Serialization {

using Json = nlohmann::ordered_json;

class JsonWriter;
class JsonReader;

template <class T>
concept JsonRecord = requires(T& t, JsonWriter& w, JsonReader& r) {
  t.Members(w);
  t.Members(r);
};

// A float as the shortest text that reads back to the same float: 1 for 1.0f, 0.7 for 0.7f. Integral values
// become JSON integers; infinities and NaN become null.
Json FloatToJson(float value);
Json DoubleToJson(double value);
// Compact text; invalid UTF-8 in strings is replaced rather than failing the whole write.
std::string DumpCompact(const Json& doc);
// Parses without throwing; a discarded value on malformed text.
Json ParseJson(std::string_view text);

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

}  // namespace detail

template <class T>
Json ToJsonValue(const T& value);
template <class T>
bool FromJsonValue(const Json& j, T& value);

class JsonWriter {
 public:
  template <class T>
  void operator()(const char* name, const T& value) {
    m_out[name] = ToJsonValue(value);
  }
  Json& Out() { return m_out; }

 private:
  Json m_out = Json::object();
};

class JsonReader {
 public:
  explicit JsonReader(const Json& in) : m_in(in) {}
  // A member that is missing or of the wrong type leaves the value as it was.
  template <class T>
  void operator()(const char* name, T& value) {
    auto it = m_in.find(name);
    if (it == m_in.end()) return;
    T decoded = value;
    if (FromJsonValue(*it, decoded)) value = std::move(decoded);
  }

 private:
  const Json& m_in;
};

template <JsonRecord T>
Json ToJson(const T& record) {
  JsonWriter w;
  // Members() is shared with the reader, so it is not const; the writer only reads.
  const_cast<T&>(record).Members(w);
  return std::move(w.Out());
}

// False (and the record unchanged) when `j` is not a JSON object.
template <JsonRecord T>
bool FromJson(const Json& j, T& record) {
  if (!j.is_object()) return false;
  JsonReader r(j);
  record.Members(r);
  return true;
}

template <class T>
Json ToJsonValue(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return Json(value);
  } else if constexpr (std::is_same_v<T, float>) {
    return FloatToJson(value);
  } else if constexpr (std::is_same_v<T, double>) {
    return DoubleToJson(value);
  } else if constexpr (std::is_enum_v<T>) {
    return Json(static_cast<int64_t>(value));
  } else if constexpr (std::is_integral_v<T>) {
    return Json(static_cast<int64_t>(value));
  } else if constexpr (std::is_same_v<T, std::string>) {
    return Json(value);
  } else if constexpr (detail::IsVector<T>::value) {
    Json arr = Json::array();
    for (const auto& e : value) arr.push_back(ToJsonValue(e));
    return arr;
  } else {
    static_assert(JsonRecord<T>, "member type has no JSON form");
    return ToJson(value);
  }
}

namespace detail {

template <class I>
bool IntegerFromJson(const Json& j, I& value) {
  if (j.is_number_unsigned()) {
    const auto u = j.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<I>::max())) return false;
    value = static_cast<I>(u);
    return true;
  }
  if (j.is_number_integer()) {
    const auto s = j.get<int64_t>();
    if (s < static_cast<int64_t>(std::numeric_limits<I>::min()) || s > static_cast<int64_t>(std::numeric_limits<I>::max()))
      return false;
    value = static_cast<I>(s);
    return true;
  }
  return false;
}

bool FloatFromJson(const Json& j, float& value);
bool DoubleFromJson(const Json& j, double& value);

}  // namespace detail

// False when the JSON value does not have the member's type (or range); the value is then unchanged. A list
// keeps its elements that decode and drops the others.
template <class T>
bool FromJsonValue(const Json& j, T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) return false;
    value = j.get<bool>();
    return true;
  } else if constexpr (std::is_same_v<T, float>) {
    return detail::FloatFromJson(j, value);
  } else if constexpr (std::is_same_v<T, double>) {
    return detail::DoubleFromJson(j, value);
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw{};
    if (!detail::IntegerFromJson(j, raw)) return false;
    value = static_cast<T>(raw);
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    return detail::IntegerFromJson(j, value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) return false;
    value = j.get_ref<const std::string&>();
    return true;
  } else if constexpr (detail::IsVector<T>::value) {
    if (!j.is_array()) return false;
    T out;
    out.reserve(j.size());
    for (const Json& e : j) {
      typename T::value_type element{};
      if (FromJsonValue(e, element)) out.push_back(std::move(element));
    }
    value = std::move(out);
    return true;
  } else {
    static_assert(JsonRecord<T>, "member type has no JSON form");
    return FromJson(j, value);
  }
}

}  // namespace Orvane::Serialization
