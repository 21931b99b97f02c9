/*
 * Keeps one listener per caller-held slot by removing the old id before adding the new one.
 */
#include "util/pointer_ext.h"

namespace Orvane {

PointerDispatcherExt::ListenerId PointerDispatcherExt::AddPointerDispatcherListener(
    platform::PointerDispatcher& dispatcher, platform::PointerEventType eventType, platform::PointerCallback callback,
    ListenerId& listenerId) {
  platform::PointerDispatcher::Entry* entry = dispatcher.FindEntry(eventType);
  if (entry) {
    // The id is looked up only under this event type, so a slot must stay with one type; reused
    // for another, it would leave its old listener registered.
    if (listenerId != 0 && entry->listeners.Contains(listenerId)) entry->listeners.Remove(listenerId);
  } else {
    entry = &dispatcher.AddEntry(eventType);
  }
  listenerId = entry->listeners.Add(std::move(callback));
  return listenerId;
}

bool PointerDispatcherExt::RemovePointerDispatcherListener(platform::PointerDispatcher& dispatcher,
                                                           platform::PointerEventType eventType,
                                                           ListenerId& listenerId) {
  platform::PointerDispatcher::Entry* entry = dispatcher.FindEntry(eventType);
  const bool removed = entry && listenerId != 0 && entry->listeners.Remove(listenerId);
  // Cleared even when nothing was found, so a repeated call returns false.
  listenerId = 0;
  return removed;
}

}  // namespace Orvane
