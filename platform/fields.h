// The field table of a component: each component lists its editor fields once, in VisitFields, and the
// scene loader, the template copier and the content validator all walk that one list with a visitor.
//
// An entry may carry a check that content must pass. `--validate` reports a value that fails it with the
// file, node and field; a scene load logs it as an error and keeps the code default for that field.
//
//   // Enumerations name their values once, next to the enum (found by argument-dependent lookup);
//   // content may write the name or the number, values are 0 .. N-1 in the order listed:
//   enum class PostGroceryMode { Scanner = 0, Cashier = 1 };
//   constexpr std::array<const char*, 2> FieldEnumNames(PostGroceryMode) { return {"Scanner", "Cashier"}; }
//
//   void QGRGroceryMode::VisitFields(platform::FieldVisitor& v) {
//     QGRGroceryModeBase::VisitFields(v);
//     platform::Visit(v, "m_postGroceryMode", m_postGroceryMode);             // enum: range-checked
//     platform::Visit(v, "m_maxItem", m_maxItem, platform::Range{1, 99});      // inclusive; NaN refused
//     platform::Visit(v, "m_ratio", m_ratio, platform::AtLeast(0));
//     platform::Visit(v, "m_cart", m_cart, platform::Required);                // must name a target
//     platform::Visit(v, "m_segments", m_segments, platform::Required);        // a list: one entry or more, none empty
//   }
//
// Every float field refuses values that are not finite. References (nodes, components, pictures and
// templates) take Required; ints, floats and lists of them take a Range.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/assets.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace platform {

class Node;
class Component;
class FieldVisitor;

using NodeRef = Ref<Node>;

// Checks an entry adds to a field.
struct FieldSpec {
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
  // A reference must name a target; a list must have an entry or more, each naming a target.
  bool required = false;
  bool Ranged() const { return min > -std::numeric_limits<double>::infinity() || max < std::numeric_limits<double>::infinity(); }
};

// Inclusive bounds of a number field.
struct Range {
  double min;
  double max;
};
constexpr Range AtLeast(double min) { return {min, std::numeric_limits<double>::infinity()}; }
constexpr Range AtMost(double max) { return {-std::numeric_limits<double>::infinity(), max}; }

struct RequiredMark {};
inline constexpr RequiredMark Required{};

// Integer view of an enumeration field, with the names of its values 0 .. names.size()-1.
struct EnumAccess {
  int value = 0;
  std::span<const char* const> names;
};

// Type-erased view of a list field.
class ListAccess {
 public:
  virtual ~ListAccess() = default;
  virtual size_t Size() const = 0;
  virtual void Resize(size_t n) = 0;
  // Visits element i as an unnamed field.
  virtual void VisitElement(size_t i, FieldVisitor& v) = 0;
};

// Type-erased view of a nested value record (a struct with VisitFields).
class RecordAccess {
 public:
  virtual ~RecordAccess() = default;
  virtual void VisitFields(FieldVisitor& v) = 0;
};

// Visits fields by name. An empty name means "the current value" (a list element).
class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void Field(const char* name, bool& v, const FieldSpec& checks) = 0;
  virtual void Field(const char* name, int& v, const FieldSpec& checks) = 0;
  virtual void Field(const char* name, float& v, const FieldSpec& checks) = 0;
  virtual void Field(const char* name, std::string& v, const FieldSpec& checks) = 0;
  virtual void Field(const char* name, Vec2& v, const FieldSpec& checks) = 0;
  virtual void Field(const char* name, Color& v, const FieldSpec& checks) = 0;
  virtual void Field(const char* name, EnumAccess& v, const FieldSpec& checks) = 0;
  virtual void Field(const char* name, NodeRef& v, const FieldSpec& checks) = 0;
  virtual void Field(const char* name, ComponentRefBase& v, const FieldSpec& checks) = 0;
  virtual void Field(const char* name, SpriteRef& v, const FieldSpec& checks) = 0;
  virtual void Field(const char* name, TemplateRef& v, const FieldSpec& checks) = 0;
  virtual void Field(const char* name, ListAccess& v, const FieldSpec& checks) = 0;
  virtual void Field(const char* name, RecordAccess& v, const FieldSpec& checks) = 0;
};

namespace detail {

template <class T>
void VisitWith(FieldVisitor& v, const char* name, T& value, const FieldSpec& checks);

template <class T>
concept HasEnumNames = std::is_enum_v<T> && requires(T t) {
  { FieldEnumNames(t) };
};

template <class T>
concept HasVisitFields = requires(T& t, FieldVisitor& v) { t.VisitFields(v); };

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
class VectorAccess final : public ListAccess {
 public:
  VectorAccess(std::vector<T>& vec, const FieldSpec& checks) : m_vec(vec), m_spec(checks) {}
  size_t Size() const override { return m_vec.size(); }
  void Resize(size_t n) override { m_vec.resize(n); }
  // Elements carry the list's checks.
  void VisitElement(size_t i, FieldVisitor& v) override { VisitWith(v, "", m_vec[i], m_spec); }

 private:
  std::vector<T>& m_vec;
  FieldSpec m_spec;
};

template <class T>
struct ElementOf {
  using type = T;
};
template <class T, class A>
struct ElementOf<std::vector<T, A>> {
  using type = typename ElementOf<T>::type;
};

template <class T>
constexpr bool IsReference = std::is_same_v<T, NodeRef> || std::is_base_of_v<ComponentRefBase, T> ||
                             std::is_same_v<T, SpriteRef> || std::is_same_v<T, TemplateRef>;

template <class T>
class RecordAccessImpl final : public RecordAccess {
 public:
  explicit RecordAccessImpl(T& rec) : m_rec(rec) {}
  void VisitFields(FieldVisitor& v) override { m_rec.VisitFields(v); }

 private:
  T& m_rec;
};

// Routes one field to the visitor by its C++ type: primitives, enums, lists, nested records, references.
template <class T>
void VisitWith(FieldVisitor& v, const char* name, T& value, const FieldSpec& checks) {
  if constexpr (std::is_enum_v<T>) {
    static_assert(HasEnumNames<T>, "an enum field needs FieldEnumNames(T) next to its enum (see the top of fields.h)");
    const auto names = FieldEnumNames(value);
    EnumAccess e{static_cast<int>(value), std::span<const char* const>(names.data(), names.size())};
    v.Field(name, e, checks);
    value = static_cast<T>(e.value);
  } else if constexpr (IsVector<T>::value) {
    VectorAccess<typename T::value_type> access(value, checks);
    v.Field(name, access, checks);
  } else if constexpr (std::is_base_of_v<ComponentRefBase, T>) {
    value.BindFieldView();
    v.Field(name, static_cast<ComponentRefBase&>(value), checks);
  } else if constexpr (HasVisitFields<T>) {
    RecordAccessImpl<T> access(value);
    v.Field(name, access, checks);
  } else {
    v.Field(name, value, checks);
  }
}

}  // namespace detail

// One field without checks beyond its kind.
template <class T>
void Visit(FieldVisitor& v, const char* name, T& value) {
  detail::VisitWith(v, name, value, FieldSpec{});
}

// A number field (or a list of numbers) with inclusive bounds.
template <class T>
void Visit(FieldVisitor& v, const char* name, T& value, Range range) {
  using E = typename detail::ElementOf<T>::type;
  static_assert(std::is_same_v<E, int> || std::is_same_v<E, float>, "a Range applies to int and float fields");
  FieldSpec checks;
  checks.min = range.min;
  checks.max = range.max;
  detail::VisitWith(v, name, value, checks);
}

// A reference field (or a list of references) that content must set.
template <class T>
void Visit(FieldVisitor& v, const char* name, T& value, RequiredMark) {
  static_assert(detail::IsReference<typename detail::ElementOf<T>::type>,
                "Required applies to node, component, picture and template references");
  FieldSpec checks;
  checks.required = true;
  detail::VisitWith(v, name, value, checks);
}

}  // namespace platform
