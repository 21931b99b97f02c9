// Small generic containers: a sequence that checks items against the next expected one, a pair of queues
// that pass items back and forth, and a swapper that exchanges the payload of two swappable units.
#pragma once

#include <deque>
#include <vector>

namespace Orvane {

template <class T>
class CSequence {
 public:
  CSequence() = default;
  explicit CSequence(const std::vector<T>& sequences) { AddSequences(sequences); }

  void ClearAll() {
    m_initialSequences.clear();
    m_sequences.clear();
  }
  const std::vector<T>& GetInitialSequences() const { return m_initialSequences; }
  void AddSequence(const T& item) {
    m_initialSequences.push_back(item);
    m_sequences.push_back(item);
  }
  // Replaces the earlier items.
  void AddSequences(const std::vector<T>& items) {
    m_initialSequences = items;
    ResetSequences();
  }
  const std::vector<T>& ResetSequences() {
    m_sequences.assign(m_initialSequences.begin(), m_initialSequences.end());
    return m_initialSequences;
  }
  // Items still expected.
  int Count() const { return static_cast<int>(m_sequences.size()); }
  virtual bool Compare(const T& x, const T& y) const { return x == y; }
  // A match consumes the expected item; a wrong item restarts the whole sequence.
  bool IsMatchPeek(const T& item) {
    if (m_sequences.empty()) return false;
    if (Compare(item, m_sequences.front())) {
      m_sequences.pop_front();
      return true;
    }
    ResetSequences();
    return false;
  }
  // The next expected item, or the empty value when none is left.
  T DequeueSequence() {
    if (m_sequences.empty()) return T{};
    T item = m_sequences.front();
    m_sequences.pop_front();
    return item;
  }

  virtual ~CSequence() = default;

 private:
  std::vector<T> m_initialSequences;
  std::deque<T> m_sequences;
};

// Items never leave; they cycle between the two halves.
template <class T>
class CDoubleQueue {
 public:
  CDoubleQueue() = default;
  explicit CDoubleQueue(const std::vector<T>& items) : m_first(items.begin(), items.end()) {}

  void Enqueue(const T& item) { m_first.push_back(item); }
  T DequeueFirst() { return Pass(m_first, m_second); }
  T DequeueSecond() { return Pass(m_second, m_first); }
  int Count() const { return static_cast<int>(m_first.size() + m_second.size()); }

 private:
  static T Pass(std::deque<T>& from, std::deque<T>& to) {
    if (from.empty()) return T{};
    T item = from.front();
    from.pop_front();
    to.push_back(item);
    return item;
  }
  std::deque<T> m_first;
  std::deque<T> m_second;
};

namespace Generic {

template <class T>
class ISwappable {
 public:
  virtual ~ISwappable() = default;
  virtual T SwapData() const = 0;
  virtual void SetSwapData(T data) = 0;
};

template <class T>
class CSwapper {
 public:
  void SetSwap(ISwappable<T>* a, ISwappable<T>* b) const {
    if (!a || !b || a == b) return;
    T first = a->SwapData();
    a->SetSwapData(b->SwapData());
    b->SetSwapData(std::move(first));
  }
};

}  // namespace Generic
}  // namespace Orvane
