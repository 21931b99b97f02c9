// Checked handles to nodes and components: they turn empty when their target is destroyed, so objects that
// live across frames (tween targets, listeners, routines, pending collisions) never dangle.
#pragma once

#include <memory>

namespace platform {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const std::shared_ptr<T>& p) : m_raw(p.get()), m_weak(p) {}
  template <class U>
  Ref(const Ref<U>& o) : m_raw(o.m_raw), m_weak(o.m_weak) {}
  // Makes a handle from a raw pointer to an object that is owned by a shared pointer.
  static Ref FromRaw(T* p) {
    Ref r;
    if (p) {
      r.m_raw = p;
      r.m_weak = std::shared_ptr<T>(p->weak_from_this().lock(), p);
    }
    return r;
  }

  T* get() const { return m_weak.expired() ? nullptr : m_raw; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { m_raw = nullptr; m_weak.reset(); }
  std::shared_ptr<T> lock() const { return m_weak.lock(); }

 private:
  template <class U>
  friend class Ref;
  T* m_raw = nullptr;
  std::weak_ptr<T> m_weak;
};

}  // namespace platform
