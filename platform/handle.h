// The one checked handle: Ref<T> points at a node, a component, any interface a
// component implements, or a shared-owned object such as a code-built tween. It
// turns empty when its target is freed. The pointer is cast once, when the
// handle is made; an access is one check of the owner's control block and no
// reference count.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <typeinfo>

namespace platform {

class Node;
class Component;

// Base of objects owned by a shared pointer that are neither nodes nor
// components, so handles to them can be checked through any of their
// interfaces.
class RefTarget : public std::enable_shared_from_this<RefTarget> {
 public:
  virtual ~RefTarget() = default;
};

// Type-erased view of a handle to a component kind, for the field table (scene
// reader, copier, validator). The field table binds the view before handing it
// out, so a handle to a type that is only declared stays cheap.
class ComponentRefBase {
 public:
  // Whether `c` is of the referenced kind.
  bool Accepts(const Component *c) const { return m_ops && c && m_ops->accepts(c); }
  const char *KindName() const { return m_ops ? m_ops->kind() : "Component"; }
  Component *GetBase() const { return m_ops ? m_ops->get(*this) : nullptr; }
  // Points at `c`, or empties the handle when `c` is null or not of the
  // referenced kind.
  void SetBase(Component *c) {
    if (m_ops) m_ops->set(*this, c);
  }

 protected:
  struct Ops {
    bool (*accepts)(const Component *);
    const char *(*kind)();
    Component *(*get)(const ComponentRefBase &);
    void (*set)(ComponentRefBase &, Component *);
  };
  ComponentRefBase() = default;
  ComponentRefBase(const ComponentRefBase &) = default;
  // A bound view stays bound when an unbound handle is assigned to it.
  ComponentRefBase &operator=(const ComponentRefBase &o) {
    if (o.m_ops) m_ops = o.m_ops;
    return *this;
  }
  ~ComponentRefBase() = default;
  const Ops *m_ops = nullptr;
};

namespace detail {

// The owner of a component (empty for one that no shared pointer owns). Defined
// with Component.
std::weak_ptr<const void> ComponentLife(const Component *c);

struct NoFieldView {};

template <class T>
using RefBase = std::conditional_t<std::is_same_v<std::remove_cv_t<T>, Node>, NoFieldView, ComponentRefBase>;

// `C` is Component, passed as a parameter so that it needs to be complete only
// where a handle is made.
template <class C, class T>
std::weak_ptr<const void> LifeOf(T *p) {
  if (!p) return {};
  if constexpr (requires { p->weak_from_this(); }) {
    return p->weak_from_this();
  } else if constexpr (std::is_polymorphic_v<T>) {
    if (const auto *c = dynamic_cast<const C *>(p)) return c->weak_from_this();
    if (const auto *s = dynamic_cast<const RefTarget *>(p)) return s->weak_from_this();
    return {};
  } else {
    return {};
  }
}

template <class C, class T>
C *AsComponent(T *p) {
  if constexpr (std::is_convertible_v<T *, C *>)
    return p;
  else if constexpr (std::is_polymorphic_v<T>)
    return dynamic_cast<C *>(p);
  else
    return nullptr;
}

}  // namespace detail

template <class T>
class Ref : public detail::RefBase<T> {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  // A pointer that no shared pointer owns gives an empty handle.
  Ref(T *p) : m_raw(p), m_life(detail::LifeOf<Component>(p)) {
    if (m_life.expired()) m_raw = nullptr;
  }
  template <class U>
  requires std::is_convertible_v<U *, T *> Ref(const std::shared_ptr<U> &p) : m_raw(p.get()), m_life(p) {}
  template <class U>
  requires std::is_convertible_v<U *, T *> Ref(const Ref<U> &o) : m_raw(o.m_raw), m_life(o.m_life) {}
  Ref(const Ref &) = default;
  Ref(Ref &&) noexcept = default;
  Ref &operator=(const Ref &) = default;
  Ref &operator=(Ref &&) noexcept = default;

  // Makes a handle from a raw pointer to an object that is owned by a shared
  // pointer.
  static Ref FromRaw(T *p) { return Ref(p); }
  // A handle to the same target seen as another kind (empty when it is not of
  // that kind).
  template <class U>
  static Ref Cast(const Ref<U> &o) {
    Ref r;
    if (U *u = o.get()) {
      if constexpr (std::is_convertible_v<U *, T *>)
        r.m_raw = u;
      else
        r.m_raw = dynamic_cast<T *>(u);
      if (r.m_raw) r.m_life = o.m_life;
    }
    return r;
  }

  T *get() const { return m_life.expired() ? nullptr : m_raw; }
  T *operator->() const { return get(); }
  T &operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref &o) const { return get() == o.get(); }
  bool operator==(const T *p) const { return get() == p; }
  void reset() {
    m_raw = nullptr;
    m_life.reset();
  }
  // Keeps the target alive while the returned pointer lives.
  std::shared_ptr<T> lock() const {
    std::shared_ptr<const void> owner = m_life.lock();
    return owner ? std::shared_ptr<T>(owner, m_raw) : nullptr;
  }
  // Whether the handle was made from an object that has since been freed.
  bool Expired() const { return m_raw && m_life.expired(); }

  // Makes the field-table view usable; the field table calls it before visiting
  // the handle.
  void BindFieldView() requires(!std::is_same_v<std::remove_cv_t<T>, Node>) {
    static constexpr ComponentRefBase::Ops kOps{
        [](const Component *c) { return dynamic_cast<const T *>(detail::AsComponent<const Component>(c)) != nullptr; },
        []() { return typeid(T).name(); },
        [](const ComponentRefBase &b) { return detail::AsComponent<Component>(static_cast<const Ref &>(b).get()); },
        [](ComponentRefBase &b, Component *c) { static_cast<Ref &>(b).SetComponent(c); },
    };
    this->m_ops = &kOps;
  }

 private:
  template <class U>
  friend class Ref;
  void SetComponent(Component *c) {
    reset();
    if (!c) return;
    if constexpr (std::is_convertible_v<Component *, T *>)
      m_raw = c;
    else
      m_raw = dynamic_cast<T *>(c);
    if (m_raw) m_life = detail::ComponentLife(c);
    if (m_life.expired()) m_raw = nullptr;
  }

  T *m_raw = nullptr;
  std::weak_ptr<const void> m_life;
};

}  // namespace platform
