/*
 * Verifies that a listener slot, an id variable owned by the caller, stands for at most one
 * registration on a pointer dispatcher. Events are sent directly to the dispatcher, and the
 * counters show which listeners ran. The counts build up through the test, so its steps depend on
 * their order.
 */
#include <gtest/gtest.h>

#include "platform/components/pointer.h"
#include "platform/node.h"
#include "util/pointer_ext.h"

using Orvane::PointerDispatcherExt;
using platform::PointerEvent;
using platform::PointerEventType;

TEST(PointerDispatcherExt, OneRegistrationPerSlot) {
  auto node = platform::Node::Create("item");
  auto* dispatcher = node->AddComponent<platform::PointerDispatcher>();
  int drags = 0, clicks = 0;
  // Zero marks a free slot. Registration writes a nonzero id into it.
  PointerDispatcherExt::ListenerId dragSlot = 0, clickSlot = 0;

  PointerDispatcherExt::AddPointerDispatcherListener(*dispatcher, PointerEventType::Drag,
                                                     [&](const PointerEvent&) { ++drags; }, dragSlot);
  EXPECT_NE(0u, dragSlot);
  // The slot is already taken, so registering again must not add a second drag listener.
  PointerDispatcherExt::AddPointerDispatcherListener(*dispatcher, PointerEventType::Drag,
                                                     [&](const PointerEvent&) { ++drags; }, dragSlot);
  PointerDispatcherExt::AddPointerDispatcherListener(*dispatcher, PointerEventType::Click,
                                                     [&](const PointerEvent&) { ++clicks; }, clickSlot);
  EXPECT_EQ(2u, dispatcher->Entries().size()) << "one entry per event type";
  EXPECT_EQ(1u, dispatcher->FindEntry(PointerEventType::Drag)->listeners.Count());

  PointerEvent ev;
  ev.type = PointerEventType::Drag;
  // Dispatch goes by ev.type: the one drag listener runs and the click listener stays silent.
  dispatcher->OnPointerEvent(ev);
  EXPECT_EQ(1, drags);
  EXPECT_EQ(0, clicks);

  // A second slot on the same event type is a second listener.
  PointerDispatcherExt::ListenerId otherSlot = 0;
  PointerDispatcherExt::AddPointerDispatcherListener(*dispatcher, PointerEventType::Drag,
                                                     [&](const PointerEvent&) { drags += 10; }, otherSlot);
  dispatcher->OnPointerEvent(ev);
  // 1 from before, plus 1 from the first listener and 10 from the second.
  EXPECT_EQ(12, drags);

  EXPECT_TRUE(PointerDispatcherExt::RemovePointerDispatcherListener(*dispatcher, PointerEventType::Drag, otherSlot));
  // Removal frees the slot, so repeating it on the next line finds nothing and returns false.
  EXPECT_EQ(0u, otherSlot);
  EXPECT_FALSE(PointerDispatcherExt::RemovePointerDispatcherListener(*dispatcher, PointerEventType::Drag, otherSlot));
  dispatcher->OnPointerEvent(ev);
  // With the second listener gone, the event adds just 1 to the 12.
  EXPECT_EQ(13, drags);
}
