// An observer registry delivering typed messages synchronously, in registration order.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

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
  // Live registered observers.
  size_t Count() const;

  // Calls ReceiveMessage on every observer of messages of type Ev, in registration order; others are skipped.
  template <class Ev>
  void BroadcastMessage(const Ev& msg) {
    // By index, so an observer that unregisters during delivery cannot invalidate the loop.
    for (size_t i = 0; i < m_observers.size(); ++i) {
      const Entry& e = m_observers[i];
      if (!Alive(e)) continue;
      if (auto* typed = dynamic_cast<IObserver<Ev>*>(e.observer)) typed->ReceiveMessage(msg);
    }
  }

 private:
  // An observer that is a component is held through a checked handle: a component destroyed with its scene
  // without unregistering is skipped instead of called.
  struct Entry {
    IObserver<>* observer = nullptr;
    platform::Ref<platform::Component> owner;
    bool isComponent = false;
  };
  static bool Alive(const Entry& e) { return !e.isComponent || static_cast<bool>(e.owner); }
  std::vector<Entry> m_observers;
};

}  // namespace Orvane::Generic
