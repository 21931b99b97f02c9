// Registering run-time callbacks on a node's pointer dispatcher, once per event type.
#pragma once

#include "platform/components/pointer.h"

namespace Orvane {

struct PointerDispatcherExt {
  using ListenerId = platform::PointerCallbackList::Id;

  // Adds `callback` to the dispatcher's entry for `eventType`, creating the entry when there is none.
  // `listenerId` is the caller's slot for this registration: a listener already registered under that id is
  // removed first, so calling again with the same slot keeps exactly one callback. The slot receives the new
  // id, which is also returned. Start a slot at 0 (no registration).
  static ListenerId AddPointerDispatcherListener(platform::PointerDispatcher& dispatcher,
                                                 platform::PointerEventType eventType, platform::PointerCallback callback,
                                                 ListenerId& listenerId);
  // Removes the registration held in the slot and clears it; false when nothing was registered under it.
  static bool RemovePointerDispatcherListener(platform::PointerDispatcher& dispatcher,
                                              platform::PointerEventType eventType, ListenerId& listenerId);
};

}  // namespace Orvane
