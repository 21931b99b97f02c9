// The component registry: every component type by name, with its factory and the operations that
// buttons and pointer dispatchers in scene files may call by name.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/component.h"

namespace platform {

class Node;

// Argument of an operation bound in a scene file.
enum class BindingArg { None = 0, String = 1, Node = 2, Int = 3, Float = 4, Bool = 5 };
// Names indexed by enumerator value, so BindingArg::Float (4) gives "Float". The array must keep
// the enum's order and size; the parameter only selects the overload.
constexpr std::array<const char*, 6> FieldEnumNames(BindingArg) {
  return {"None", "String", "Node", "Int", "Float", "Bool"};
}

// The argument handed to a bound method. Each wrapper made by Builder reads just the field for its
// own parameter type and ignores the rest, kind included, so the caller must fill the field that
// Method::arg names.
struct BoundCall {
  BindingArg kind = BindingArg::None;
  std::string text;
  Node* node = nullptr;
  int number = 0;
  float real = 0.0f;
  bool flag = false;
};

struct ComponentType {
  std::string name;
  // A type_index has no default constructor, so void stands in until Add sets the real type.
  std::type_index type = typeid(void);
  std::function<std::shared_ptr<Component>()> create;
  struct Method {
    BindingArg arg = BindingArg::None;
    std::function<void(Component&, const BoundCall&)> call;
  };
  // The transparent comparator lets FindMethod search with a string_view without building a
  // string.
  std::map<std::string, Method, std::less<>> methods;
  const Method* FindMethod(std::string_view m) const;
};

class ComponentRegistry {
 public:
  // Adds callable methods to a type already in the registry. The overload chosen by the member
  // function's signature records the argument kind and wraps the call; a name added twice keeps
  // the last wrapper.
  template <class T>
  class Builder {
   public:
    Builder(ComponentType& t) : m_type(t) {}
    Builder& Method(const std::string& name, void (T::*fn)()) {
      // The cast is unchecked: the component passed in must really be a T.
      m_type.methods[name] = {BindingArg::None, [fn](Component& c, const BoundCall&) { (static_cast<T&>(c).*fn)(); }};
      return *this;
    }
    Builder& Method(const std::string& name, void (T::*fn)(const std::string&)) {
      m_type.methods[name] = {BindingArg::String,
                              [fn](Component& c, const BoundCall& a) { (static_cast<T&>(c).*fn)(a.text); }};
      return *this;
    }
    Builder& Method(const std::string& name, void (T::*fn)(Node*)) {
      m_type.methods[name] = {BindingArg::Node,
                              [fn](Component& c, const BoundCall& a) { (static_cast<T&>(c).*fn)(a.node); }};
      return *this;
    }
    Builder& Method(const std::string& name, void (T::*fn)(int)) {
      m_type.methods[name] = {BindingArg::Int,
                              [fn](Component& c, const BoundCall& a) { (static_cast<T&>(c).*fn)(a.number); }};
      return *this;
    }
    Builder& Method(const std::string& name, void (T::*fn)(float)) {
      m_type.methods[name] = {BindingArg::Float,
                              [fn](Component& c, const BoundCall& a) { (static_cast<T&>(c).*fn)(a.real); }};
      return *this;
    }
    Builder& Method(const std::string& name, void (T::*fn)(bool)) {
      m_type.methods[name] = {BindingArg::Bool,
                              [fn](Component& c, const BoundCall& a) { (static_cast<T&>(c).*fn)(a.flag); }};
      return *this;
    }

   private:
    ComponentType& m_type;
  };

  // Registers T under `name`. Registering a name twice replaces the earlier entry.
  template <class T>
  Builder<T> Add(const std::string& name) {
    auto t = std::make_unique<ComponentType>();
    t->name = name;
    t->type = typeid(T);
    t->create = [] { return std::static_pointer_cast<Component>(std::make_shared<T>()); };
    // Taken before the move. The entry sits on the heap and its address does not change as m_types
    // grows, so the builder can go on using it.
    ComponentType& ref = *t;
    Insert(std::move(t));
    return Builder<T>(ref);
  }

  const ComponentType* Find(std::string_view name) const;
  const ComponentType* Find(std::type_index type) const;
  std::shared_ptr<Component> Create(std::string_view name) const;
  std::vector<std::string> Names() const;

 private:
  void Insert(std::unique_ptr<ComponentType> t);
  // Owns the entries; the maps hold plain pointers into it. A replaced entry stays here too, which
  // keeps those pointers and the name views valid.
  std::vector<std::unique_ptr<ComponentType>> m_types;
  std::map<std::string, ComponentType*, std::less<>> m_byName;
  // The same, hashed, for the lookup of every component a scene file names. Keys view the types' names.
  std::unordered_map<std::string_view, ComponentType*> m_lookup;
  // One entry for each C++ type: the same class added under a second name is found by type as the
  // later entry.
  std::unordered_map<std::type_index, ComponentType*> m_byType;
};

}  // namespace platform
