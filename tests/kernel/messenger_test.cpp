/*
 * Checks that CMessenger delivers a message by its type to the observers registered for it, in
 * order of registration, and that observers may leave at awkward moments. The observers append to
 * a log or count their calls, and the tests compare the result after broadcasting. The last test
 * needs a runtime, because there the observer is a component that dies with its node and is never
 * unregistered by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/messenger.h"
#include "platform/node.h"
#include "tests/support/test_runtime.h"

namespace {

using Orvane::Generic::CMessenger;
using Orvane::Generic::IObserver;

struct Ping {
  int n = 0;
};
struct Pong {
  std::string text;
};
// No observer takes this type, so broadcasting it must do nothing.
struct Unheard {};

class PingObserver : public IObserver<Ping> {
 public:
  explicit PingObserver(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) {}
  void ReceiveMessage(const Ping& ev) override { m_log.push_back(m_name + " ping " + std::to_string(ev.n)); }

 private:
  // A reference, so the log has to outlive the observer; the tests declare it first.
  std::vector<std::string>& m_log;
  std::string m_name;
};

// One object with two message types. It is registered once and counts once, yet it receives both
// types.
class BothObserver : public IObserver<Ping>, public IObserver<Pong> {
 public:
  explicit BothObserver(std::vector<std::string>& log) : m_log(log) {}
  void ReceiveMessage(const Ping& ev) override { m_log.push_back("both ping " + std::to_string(ev.n)); }
  void ReceiveMessage(const Pong& ev) override { m_log.push_back("both pong " + ev.text); }

 private:
  std::vector<std::string>& m_log;
};

TEST(MessengerTest, DeliversOnlyMatchingTypesInRegistrationOrder) {
  std::vector<std::string> log;
  PingObserver first(log, "first");
  BothObserver both(log);
  PingObserver last(log, "last");
  CMessenger m;
  m.AddObserver(&first);
  m.AddObserver(&both);
  m.AddObserver(&last);
  // Adding it again changes neither the count nor the order, and "first" still gets the ping just
  // once.
  m.AddObserver(&first);  // already registered
  EXPECT_EQ(m.Count(), 3u);

  m.BroadcastMessage(Ping{7});
  m.BroadcastMessage(Pong{"x"});
  m.BroadcastMessage(Unheard{});
  const std::vector<std::string> expected = {"first ping 7", "both ping 7", "last ping 7", "both pong x"};
  EXPECT_EQ(log, expected);
}

TEST(MessengerTest, RemoveReportsWhetherTheObserverWasRegistered) {
  std::vector<std::string> log;
  PingObserver a(log, "a");
  PingObserver never(log, "never");
  CMessenger m;
  m.AddObserver(&a);
  EXPECT_FALSE(m.RemoveObserver(&never));
  EXPECT_TRUE(m.RemoveObserver(&a));
  // The second removal finds nothing, so it reports false instead of failing.
  EXPECT_FALSE(m.RemoveObserver(&a));
  m.BroadcastMessage(Ping{1});
  EXPECT_TRUE(log.empty());
}

// An observer that unregisters itself while being delivered to must not break the broadcast.
class SelfRemover : public IObserver<Ping> {
 public:
  explicit SelfRemover(CMessenger& m) : m_messenger(m) {}
  void ReceiveMessage(const Ping&) override {
    ++calls;
    // Changes the observer list while BroadcastMessage() is still going through it.
    m_messenger.RemoveObserver(this);
  }
  int calls = 0;

 private:
  CMessenger& m_messenger;
};

TEST(MessengerTest, ObserverMayUnregisterDuringDelivery) {
  CMessenger m;
  SelfRemover r(m);
  m.AddObserver(&r);
  m.BroadcastMessage(Ping{});
  m.BroadcastMessage(Ping{});
  // The first broadcast delivers and unregisters, so the second finds nobody.
  EXPECT_EQ(r.calls, 1);
  EXPECT_EQ(m.Count(), 0u);
}

}  // namespace

namespace {

class ComponentObserver : public platform::Component, public Orvane::Generic::IObserver<Ping> {
 public:
  void ReceiveMessage(const Ping&) override { ++calls; }
  int calls = 0;
};

TEST(MessengerTest, ComponentObserverGoneWithItsSceneIsSkipped) {
  game_test::TestRuntime game;
  auto node = platform::Node::Create("Listener");
  auto* observer = node->AddComponent<ComponentObserver>();
  game.Rt().AddSceneRoot(node);
  CMessenger m;
  m.AddObserver(observer);
  m.BroadcastMessage(Ping{});
  EXPECT_EQ(observer->calls, 1);

  game.Rt().Destroy(node.get());
  // Drops the test's own reference; while it was held, the node and its component would stay alive
  // after Destroy().
  node.reset();
  game.Step();  // the node and its component are freed here
  // The count falls to zero without a RemoveObserver() call. `observer` dangles from here on, so
  // its counter can't be read again.
  EXPECT_EQ(m.Count(), 0u);
  m.BroadcastMessage(Ping{});  // must not reach the freed component
}

}  // namespace
