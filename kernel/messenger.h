// An observer registry delivering typed messages synchronously, in registration order.
#pragma once

#include <cstddef>
#include <vector>

namespace Orvane::Generic {

// IObserver<> is the marker base of every observer; IObserver<T> receives messages of type T. One object
// may implement IObserver<T> for several T.
template <class T = void>
class IObserver;

template <>
class IObserver<void> {
 public:
  virtual ~IObserver() = default;
};

template <class T>
class IObserver : public virtual IObserver<void> {
 public:
  virtual void ReceiveMessage(const T& ev) = 0;
};

class CMessenger {
 public:
  // Adds the observer unless it is already registered.
  void AddObserver(IObserver<>* observer);
  // True if it was registered.
  bool RemoveObserver(IObserver<>* observer);
  void Clear() { m_observers.clear(); }
  size_t Count() const { return m_observers.size(); }

  // Calls ReceiveMessage on every observer of messages of type Ev, in registration order; others are skipped.
  template <class Ev>
  void BroadcastMessage(const Ev& msg) {
    // By index, so an observer that unregisters during delivery cannot invalidate the loop.
    for (size_t i = 0; i < m_observers.size(); ++i)
      if (auto* typed = dynamic_cast<IObserver<Ev>*>(m_observers[i])) typed->ReceiveMessage(msg);
  }

 private:
  std::vector<IObserver<>*> m_observers;
};

}  // namespace Orvane::Generic
