/*
 * Checks event matching and id selection on plain values, with no scene. A receiver is compared
 * with a sent event and the scope it arrives in, and a selection uses such receivers as steps: the
 * one that matches moves m_idx by its delta, held within the id list. Matches on a selection
 * therefore changes state, and the tests read m_idx after the call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pretend/runtime/events.h"

namespace {

using Orvane::ComparisonType;
using Orvane::Pretend::BaseReceiverEv;
using Orvane::Pretend::BaseSenderEv;
using Orvane::Pretend::EventScope;
using Orvane::Pretend::SelectableEv;
using Orvane::Pretend::SelectArrayEv;

BaseReceiverEv Receiver(EventScope scope, std::string eventId, ComparisonType evRule, std::string senderId = "",
                        ComparisonType senderRule = ComparisonType::Match) {
  BaseReceiverEv r;
  r.m_type = scope;
  r.m_eventId = std::move(eventId);
  r.m_compareEvType = evRule;
  r.m_senderId = std::move(senderId);
  r.m_compareSenderType = senderRule;
  return r;
}

TEST(EventsTest, ReceiverMatchingRules) {
  struct Case {
    const char* what;
    BaseReceiverEv receiver;
    BaseSenderEv event;
    EventScope scope;
    bool ignoreScope;
    bool matches;
  };
  const auto G = EventScope::Global;
  const auto I = EventScope::Internal;
  const auto S = EventScope::Sibling;
  // Each rule treats letter case in its own way: Match and NotEqual fold it, so STOP counts as
  // stop, while StartsWith compares exactly. The scope is checked as well as the ids, so a Global
  // receiver stays silent for an Internal event even when both ids fit. With ignoreScope set, the
  // sender drops out too, and tap from b passes a receiver that is set up for a.
  const std::vector<Case> cases = {
      {"Match ignores case", Receiver(G, "Cart_Full", ComparisonType::Match, "Cart", ComparisonType::Match),
       BaseSenderEv("CART", "cart_full"), G, false, true},
      {"same event from the own object is Internal", Receiver(G, "cart_full", ComparisonType::Match, "cart"),
       BaseSenderEv("cart", "cart_full"), I, false, false},
      {"sender rule applies outside the object", Receiver(G, "ding", ComparisonType::Match, "bell"),
       BaseSenderEv("horn", "ding"), G, false, false},
      {"Internal ignores the sender", Receiver(I, "tap", ComparisonType::StartsWith, "nobody"),
       BaseSenderEv("anyone", "tap_3"), I, false, true},
      {"StartsWith is case-sensitive", Receiver(I, "tap", ComparisonType::StartsWith), BaseSenderEv("x", "TAP_3"), I,
       false, false},
      {"NotEqual rejects the configured id in any case", Receiver(S, "stop", ComparisonType::NotEqual),
       BaseSenderEv("", "STOP"), S, false, false},
      {"NotEqual accepts others", Receiver(S, "stop", ComparisonType::NotEqual), BaseSenderEv("", "go"), S, false,
       true},
      {"Match needs equal length", Receiver(I, "tap", ComparisonType::Match), BaseSenderEv("", "tapped"), I, false,
       false},
      {"Contain", Receiver(I, "ap", ComparisonType::Contain), BaseSenderEv("", "tapped"), I, false, true},
      {"EndsWith", Receiver(I, "ed", ComparisonType::EndsWith), BaseSenderEv("", "tapped"), I, false, true},
      {"unknown rule never matches", Receiver(I, "tap", static_cast<ComparisonType>(9)), BaseSenderEv("", "tap"), I,
       false, false},
      {"Sibling receiver, Global event", Receiver(S, "tap", ComparisonType::Match), BaseSenderEv("", "tap"), G, false,
       false},
      {"ignoring the scope compares only the event id", Receiver(S, "tap", ComparisonType::Match, "a"),
       BaseSenderEv("b", "tap"), G, true, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.receiver.Matches(c.event, c.scope, c.ignoreScope), c.matches) << c.what;
}

TEST(EventsTest, SenderIsSendableWithEitherIdAndPrints) {
  // One id is enough to be sendable. The single-argument constructor fills the event id, but with
  // two arguments the sender comes first, which is easy to swap since both are strings.
  EXPECT_FALSE(BaseSenderEv().IsSendable());
  EXPECT_TRUE(BaseSenderEv("ev").IsSendable());
  EXPECT_EQ(BaseSenderEv("ev").m_senderId, "");
  EXPECT_TRUE(BaseSenderEv("sender", "").IsSendable());
  EXPECT_EQ(BaseSenderEv("bell", "ring").ToString(), "Event ID = ring, Sender ID = bell");
}

// Each delta gets an event id of its own, such as step1 or step-1, so a test can fire a chosen
// step by name. Internal scope keeps the sender out of the comparison.
SelectArrayEv Selection(std::vector<std::string> ids, std::vector<int> deltas) {
  SelectArrayEv s;
  s.m_ids = std::move(ids);
  for (int d : deltas) {
    SelectableEv e;
    e.m_type = EventScope::Internal;
    e.m_eventId = "step" + std::to_string(d);
    e.m_delta = d;
    s.m_selectEvs.push_back(e);
  }
  return s;
}

TEST(EventsTest, SelectionStepsStayWithinTheIds) {
  struct Case {
    int start;
    int delta;
    int expected;
  };
  // With three ids the index stays within 0 to 2, so 1 plus 5 ends at 2. For the largest drop, 2 -
  // 2147483647 is -2147483645, which still fits an int and is raised to 0.
  for (const Case& c : std::vector<Case>{{2, 1, 2}, {0, -1, 0}, {0, 1, 1}, {1, 5, 2}, {2, -2147483647, 0}}) {
    SelectArrayEv s = Selection({"red", "green", "blue"}, {c.delta});
    s.m_idx = c.start;
    // The result says that a step was recognised, not that the index moved: {2, 1} returns true
    // although it is already at the end.
    EXPECT_TRUE(s.Matches(BaseSenderEv("step" + std::to_string(c.delta)), EventScope::Internal, false));
    EXPECT_EQ(s.m_idx, c.expected) << "from " << c.start << " by " << c.delta;
  }
  SelectArrayEv s = Selection({"red", "green"}, {1});
  // An event that fits no step returns false and leaves the index at its initial 0, hence red.
  EXPECT_FALSE(s.Matches(BaseSenderEv("other"), EventScope::Internal, false));
  EXPECT_EQ(s.GetSelected(), "red");
}

TEST(EventsTest, SelectionWithoutIdsSelectsNothing) {
  // Without ids there is no valid index. Steps in both directions still match, but m_idx stays at
  // 0 and GetSelected must not read the empty list.
  SelectArrayEv s = Selection({}, {1, -1});
  EXPECT_TRUE(s.Matches(BaseSenderEv("step1"), EventScope::Internal, false));
  EXPECT_EQ(s.m_idx, 0);
  EXPECT_EQ(s.GetSelected(), "");
  EXPECT_TRUE(s.Matches(BaseSenderEv("step-1"), EventScope::Internal, false));
  EXPECT_EQ(s.m_idx, 0);
}

TEST(EventsTest, SetSelectedTakesTheLastEqualId) {
  // With case ignored, RED equals the entries at 0 and 2, and the later one wins.
  SelectArrayEv s = Selection({"Red", "green", "red", "blue"}, {});
  s.SetSelected("RED");
  EXPECT_EQ(s.m_idx, 2);
  s.SetSelected("purple");
  EXPECT_EQ(s.m_idx, 2) << "an unknown key changes nothing";
  s.SetSelected("blue");
  EXPECT_EQ(s.GetSelected(), "blue");
}

}  // namespace
