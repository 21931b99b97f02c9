// Container helpers: a typed component list, a keyed collection, list algorithms and a child walk.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/node.h"
#include "platform/random.h"
#include "util/math_ext.h"

namespace Orvane {

namespace detail {

// The raw pointer held by a pointer-like element (raw pointer, shared_ptr, Ref).
template <class T>
auto* RawPointer(const T& element) {
  if constexpr (std::is_pointer_v<T>)
    return element;
  else
    return element.get();
}

// Logs a duplicate key once per call; quiet without a runtime.
void WarnDuplicateKey(std::string_view key);

}  // namespace detail

namespace Generic {

// An ordered list of pointer-like elements, with lookups by kind.
template <class T>
class CComponentable {
 public:
  explicit CComponentable(bool allowDuplicate = false) : m_allowDuplicate(allowDuplicate) {}

  std::vector<T>& Components() { return m_components; }
  const std::vector<T>& Components() const { return m_components; }
  void SetComponents(std::vector<T> components) { m_components = std::move(components); }
  bool AllowDuplicate() const { return m_allowDuplicate; }

  bool AddComponent(const T& comp) {
    if (!m_allowDuplicate && std::find(m_components.begin(), m_components.end(), comp) != m_components.end())
      return false;
    m_components.push_back(comp);
    return true;
  }
  void AddComponents(const std::vector<T>& comps) {
    for (const T& c : comps) AddComponent(c);
  }
  bool RemoveComponent(const T& comp) {
    auto it = std::find(m_components.begin(), m_components.end(), comp);
    if (it == m_components.end()) return false;
    m_components.erase(it);
    return true;
  }
  template <class ST>
  ST* GetComponent() const {
    for (const T& c : m_components)
      if (auto* p = dynamic_cast<ST*>(detail::RawPointer(c))) return p;
    return nullptr;
  }
  template <class ST>
  std::vector<ST*> GetComponents() const {
    std::vector<ST*> out;
    for (const T& c : m_components)
      if (auto* p = dynamic_cast<ST*>(detail::RawPointer(c)))
        if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    return out;
  }

 private:
  bool m_allowDuplicate;
  std::vector<T> m_components;
};

template <class T>
class IKeyValueItem {
 public:
  virtual ~IKeyValueItem() = default;
  virtual std::string Key() const = 0;
  virtual T Value() const = 0;
};

// Values by string key, in insertion order. A key that is already present keeps its first value.
template <class T>
class CDictionaryable {
 public:
  // False (with a warning) when the key is already present.
  bool AddItem(const IKeyValueItem<T>& kv) { return AddItem(kv.Key(), kv.Value()); }
  bool AddItem(const std::string& key, T value) {
    if (m_index.count(key)) {
      detail::WarnDuplicateKey(key);
      return false;
    }
    m_index.emplace(key, m_collections.size());
    m_collections.emplace_back(key, std::move(value));
    return true;
  }
  // The value, or null when the key is absent. Valid until the next AddItem.
  const T* GetItem(const std::string& key) const {
    auto it = m_index.find(key);
    return it == m_index.end() ? nullptr : &m_collections[it->second].second;
  }
  T* GetItem(const std::string& key) {
    auto it = m_index.find(key);
    return it == m_index.end() ? nullptr : &m_collections[it->second].second;
  }
  const std::vector<std::pair<std::string, T>>& Items() const { return m_collections; }
  size_t Count() const { return m_collections.size(); }

 private:
  std::vector<std::pair<std::string, T>> m_collections;
  std::unordered_map<std::string, size_t> m_index;
};

}  // namespace Generic

struct ListExt {
  // Indices outside the list change nothing.
  template <class T>
  static void Swap(std::vector<T>& list, size_t a, size_t b) {
    if (a >= list.size() || b >= list.size() || a == b) return;
    using std::swap;
    swap(list[a], list[b]);
  }
  template <class T>
  static void Shuffle(std::vector<T>& list, platform::RandomGenerator& random) {
    size_t n = list.size();
    while (n > 1) {
      const size_t k = static_cast<size_t>(random.Range(0, static_cast<int>(n)));
      --n;
      Swap(list, k, n);
    }
  }
  // A list of fewer than two elements is left alone without drawing.
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    if (list.size() < 2) return;
    platform::RandomGenerator random = MathExtensions::GetRandom();
    Shuffle(list, random);
  }
  template <class T>
  static bool IsEqual(const std::vector<T>& list1, const std::vector<T>& list2) {
    return list1 == list2;
  }
  template <class T>
  static bool IsContain(const std::vector<T>& list1, const std::vector<T>& list2, bool shouldSameSize) {
    if (shouldSameSize && list1.size() != list2.size()) return false;
    for (const T& e : list2)
      if (std::find(list1.begin(), list1.end(), e) == list1.end()) return false;
    return true;
  }
  // The first element that is not empty (non-null pointer, engaged optional), or an empty value.
  template <class T>
  static T GetNullable(const std::vector<T>& list) {
    for (const T& e : list)
      if (static_cast<bool>(e)) return e;
    return T{};
  }
  template <class T, class F>
  static auto Map(const std::vector<T>& list, F&& mapper) {
    std::vector<std::decay_t<std::invoke_result_t<F&, const T&>>> out;
    out.reserve(list.size());
    for (const T& e : list) out.push_back(mapper(e));
    return out;
  }
  template <class T, class A, class F>
  static A Fold(const std::vector<T>& list, A initial, F&& reducer) {
    A acc = std::move(initial);
    for (const T& e : list) acc = reducer(std::move(acc), e);
    return acc;
  }
  template <class T, class F>
  static void Loop(const std::vector<T>& list, F&& iterator) {
    for (size_t i = 0; i < list.size(); ++i) iterator(list[i], static_cast<int>(i));
  }
};

struct NodeExt {
  // Depth-first pre-order over the children (inactive ones included); a child's own children are walked only
  // when the predicate returns true for it. Safe against the predicate re-parenting nodes.
  static void IterateChildren(platform::Node& node, const std::function<bool(platform::Node&)>& shouldRecursive);
};

}  // namespace Orvane
