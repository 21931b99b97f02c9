// The field table of a component: each component lists its editor fields once, in VisitFields, and the
// scene loader, the template copier and the content validator all walk that one list with a visitor.
#pragma once

#include <cstdint>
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

// Type-erased view of a typed component reference, so that visitors can fill any ComponentRef<T>.
class ComponentRefBase {
 public:
  virtual ~ComponentRefBase() = default;
  // Whether `c` is of the referenced kind.
  virtual bool Accepts(const Component* c) const = 0;
  virtual const char* KindName() const = 0;
  Component* GetBase() const { return m_ref.get(); }
  void SetBase(Component* c);

 protected:
  Ref<Component> m_ref;
};

// A reference to a component of kind T (a component class or an interface that components implement).
template <class T>
class ComponentRef : public ComponentRefBase {
 public:
  ComponentRef() = default;
  ComponentRef(T* p) { Set(p); }
  bool Accepts(const Component* c) const override { return dynamic_cast<const T*>(c) != nullptr; }
  const char* KindName() const override { return typeid(T).name(); }
  T* get() const { return dynamic_cast<T*>(m_ref.get()); }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  void Set(T* p) { SetBase(p ? dynamic_cast<Component*>(p) : nullptr); }
  bool operator==(const ComponentRef& o) const { return get() == o.get(); }
};

// Integer view of an enumeration field.
struct EnumAccess {
  int value = 0;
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
  virtual void Field(const char* name, bool& v) = 0;
  virtual void Field(const char* name, int& v) = 0;
  virtual void Field(const char* name, float& v) = 0;
  virtual void Field(const char* name, std::string& v) = 0;
  virtual void Field(const char* name, Vec2& v) = 0;
  virtual void Field(const char* name, Color& v) = 0;
  virtual void Field(const char* name, EnumAccess& v) = 0;
  virtual void Field(const char* name, NodeRef& v) = 0;
  virtual void Field(const char* name, ComponentRefBase& v) = 0;
  virtual void Field(const char* name, SpriteRef& v) = 0;
  virtual void Field(const char* name, TemplateRef& v) = 0;
  virtual void Field(const char* name, ListAccess& v) = 0;
  virtual void Field(const char* name, RecordAccess& v) = 0;
};

template <class T>
void Visit(FieldVisitor& v, const char* name, T& value);

namespace detail {

template <class T>
concept HasVisitFields = requires(T& t, FieldVisitor& v) { t.VisitFields(v); };

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
class VectorAccess final : public ListAccess {
 public:
  explicit VectorAccess(std::vector<T>& vec) : m_vec(vec) {}
  size_t Size() const override { return m_vec.size(); }
  void Resize(size_t n) override { m_vec.resize(n); }
  void VisitElement(size_t i, FieldVisitor& v) override { Visit(v, "", m_vec[i]); }

 private:
  std::vector<T>& m_vec;
};

template <class T>
class RecordAccessImpl final : public RecordAccess {
 public:
  explicit RecordAccessImpl(T& rec) : m_rec(rec) {}
  void VisitFields(FieldVisitor& v) override { m_rec.VisitFields(v); }

 private:
  T& m_rec;
};

}  // namespace detail

// Routes one field to the visitor by its C++ type: primitives, enums, lists, nested records, references.
template <class T>
void Visit(FieldVisitor& v, const char* name, T& value) {
  if constexpr (std::is_enum_v<T>) {
    EnumAccess e{static_cast<int>(value)};
    v.Field(name, e);
    value = static_cast<T>(e.value);
  } else if constexpr (detail::IsVector<T>::value) {
    detail::VectorAccess<typename T::value_type> access(value);
    v.Field(name, access);
  } else if constexpr (std::is_base_of_v<ComponentRefBase, T>) {
    v.Field(name, static_cast<ComponentRefBase&>(value));
  } else if constexpr (detail::HasVisitFields<T>) {
    detail::RecordAccessImpl<T> access(value);
    v.Field(name, access);
  } else {
    v.Field(name, value);
  }
}

}  // namespace platform
