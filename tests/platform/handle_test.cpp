/*
 * Checks handles that do not own their target: they empty when the shared owner frees it, whether
 * it is seen as a node, a component or an interface. The same liveness rule carries over to
 * callbacks wrapped with WhileAlive, to casts between kinds and to the untyped view through which
 * fields are filled.
 */
#include "platform/handle.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/node.h"

namespace {

using platform::Component;
using platform::Node;
using platform::Ref;

// Unrelated to Component, so a handle of this type must find the owner by way of the object behind
// the interface.
class ISpeaker {
 public:
  virtual ~ISpeaker() = default;
  virtual int Say() const = 0;
};

class Parrot : public Component, public ISpeaker {
 public:
  int Say() const override { return 7; }
};

class Stone : public Component {};

// Not a component: it shows that deriving from RefTarget is enough for an object in a shared_ptr
// to be handled.
class Shared : public ISpeaker, public platform::RefTarget {
 public:
  int Say() const override { return 3; }
};

TEST(HandleTest, EmptiesWhenTheTargetIsFreedWhateverKindItIsSeenAs) {
  Node::Ptr node = Node::Create("Bird");
  auto* parrot = node->AddComponent<Parrot>();
  Ref<Node> toNode = node->Handle();
  Ref<Parrot> toParrot(parrot);
  Ref<Component> toBase = toParrot;
  // ISpeaker is the second base of Parrot, so this pointer may hold another address than the
  // component's own.
  Ref<ISpeaker> toSpeaker(static_cast<ISpeaker*>(parrot));
  auto shared = std::make_shared<Shared>();
  Ref<ISpeaker> toShared(shared.get());

  EXPECT_EQ(toNode.get(), node.get());
  EXPECT_EQ(toBase.get(), parrot);
  EXPECT_EQ(toSpeaker->Say(), 7);
  EXPECT_EQ(toShared->Say(), 3);
  EXPECT_TRUE(toParrot == Ref<Parrot>::FromRaw(parrot));

  // The node was the owner of the parrot, so this one reset must empty four of the five handles;
  // the last depends on shared.
  node.reset();
  shared.reset();
  for (bool live : {bool(toNode), bool(toParrot), bool(toBase), bool(toSpeaker), bool(toShared)}) EXPECT_FALSE(live);
  EXPECT_TRUE(toSpeaker.Expired());
  EXPECT_EQ(toSpeaker.lock(), nullptr);
}

TEST(HandleTest, ObjectsThatNoSharedPointerOwnsGiveEmptyHandles) {
  Shared onStack;
  Parrot loose;
  // With no shared owner there is nothing to tell when the object dies, so the handle starts empty
  // instead of dangling later.
  EXPECT_FALSE(Ref<ISpeaker>(&onStack));
  EXPECT_FALSE(Ref<Parrot>(&loose));
  EXPECT_FALSE(Ref<Parrot>(nullptr));
}

class Tally : public Component {
 public:
  int sum = 0;
};

TEST(HandleTest, CallbacksBoundToAComponentAreSkippedOnceItIsFreed) {
  Node::Ptr node = Node::Create("Counter");
  auto* tally = node->AddComponent<Tally>();
  std::function<void(int)> add = platform::WhileAlive(tally, [tally](int n) { tally->sum += n; });
  add(2);
  EXPECT_EQ(tally->sum, 2);

  // A callback that frees its own component (a scene change, say) still finishes on live memory.
  std::function<void()> leave = platform::WhileAlive(tally, [&node, tally] {
    // Drops the last owner in mid-call. The write on the next line is valid only because the
    // wrapper keeps the component alive until the callback returns.
    node.reset();
    tally->sum += 40;
  });
  leave();
  EXPECT_EQ(node, nullptr);
  add(5);  // the component is gone: nothing runs
  // Without the check this second call would write through a dangling tally.
  leave();

  Tally loose;
  bool ran = false;
  platform::WhileAlive(&loose, [&ran] { ran = true; })();
  EXPECT_FALSE(ran);
}

TEST(HandleTest, CastChecksTheKindOnce) {
  Node::Ptr node = Node::Create("Yard");
  Ref<Component> parrot(node->AddComponent<Parrot>());
  Ref<Component> stone(node->AddComponent<Stone>());
  EXPECT_EQ(Ref<ISpeaker>::Cast(parrot)->Say(), 7);
  // A kind that does not match gives an empty handle, and so does an empty source, as the next
  // line shows.
  EXPECT_FALSE(Ref<ISpeaker>::Cast(stone));
  EXPECT_FALSE(Ref<Parrot>::Cast(Ref<Component>()));
}

// The field table fills handles to interfaces and refuses components of another kind.
TEST(HandleTest, FieldViewAcceptsOnlyTheReferencedKind) {
  Node::Ptr node = Node::Create("Yard");
  auto* parrot = node->AddComponent<Parrot>();
  auto* stone = node->AddComponent<Stone>();
  struct Holder {
    Ref<ISpeaker> speaker;
  } holder;
  // Binding comes first: the checks below go through the untyped base, which has to know which
  // kind it may take.
  holder.speaker.BindFieldView();
  platform::ComponentRefBase& view = holder.speaker;
  EXPECT_TRUE(view.Accepts(parrot));
  EXPECT_FALSE(view.Accepts(stone));
  view.SetBase(parrot);
  EXPECT_EQ(view.GetBase(), parrot);
  EXPECT_EQ(holder.speaker->Say(), 7);
  // A refused component clears the handle; the parrot set before does not stay.
  view.SetBase(stone);
  EXPECT_FALSE(holder.speaker);
  holder.speaker = Ref<ISpeaker>();
  EXPECT_TRUE(view.Accepts(parrot)) << "assigning an unbound handle keeps the view bound";
}

}  // namespace
