/*
 * Follows the sequence, the two-part queue and the swapper through successive calls, so later
 * expectations in a test depend on the earlier ones.
 */
#include "util/sequences.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Orvane::CDoubleQueue;
using Orvane::CSequence;

TEST(CSequenceTest, AWrongItemRestartsTheSequence) {
  CSequence<std::string> seq({"A", "B", "C"});
  EXPECT_TRUE(seq.IsMatchPeek("A"));
  EXPECT_EQ(seq.Count(), 2);
  // A wrong item puts the consumed A back, so the count goes from 2 to 3 and matching starts again
  // at A.
  EXPECT_FALSE(seq.IsMatchPeek("C"));
  EXPECT_EQ(seq.Count(), 3);
  EXPECT_TRUE(seq.IsMatchPeek("A"));
  EXPECT_TRUE(seq.IsMatchPeek("B"));
  EXPECT_TRUE(seq.IsMatchPeek("C"));
  EXPECT_FALSE(seq.IsMatchPeek("A")) << "nothing left to match";
  EXPECT_EQ(seq.Count(), 0);
}

TEST(CSequenceTest, AddAndDequeue) {
  CSequence<int> seq;
  EXPECT_EQ(seq.DequeueSequence(), 0);
  seq.AddSequence(4);
  seq.AddSequence(5);
  EXPECT_EQ(seq.DequeueSequence(), 4);
  EXPECT_EQ(seq.Count(), 1);
  // The bulk call replaces what was there: the leftover 5 is gone and 7 becomes the new initial
  // list.
  seq.AddSequences({7});
  EXPECT_EQ(seq.GetInitialSequences(), (std::vector<int>{7}));
  EXPECT_EQ(seq.Count(), 1);
  seq.ClearAll();
  EXPECT_EQ(seq.Count(), 0);
  EXPECT_TRUE(seq.GetInitialSequences().empty());
}

TEST(DoubleQueueTest, ItemsCycleBetweenTheHalves) {
  CDoubleQueue<int> q({1, 2});
  EXPECT_EQ(q.DequeueFirst(), 1);
  EXPECT_EQ(q.DequeueFirst(), 2);
  EXPECT_EQ(q.DequeueFirst(), 0);
  EXPECT_EQ(q.DequeueSecond(), 1);
  // Taking 1 from the second half returns it to the first, so the count over both halves stays 2.
  EXPECT_EQ(q.Count(), 2);
  q.Enqueue(3);
  EXPECT_EQ(q.Count(), 3);
}

struct Slot : Orvane::Generic::ISwappable<int> {
  explicit Slot(int v) : value(v) {}
  int SwapData() const override { return value; }
  void SetSwapData(int v) override { value = v; }
  int value;
};

TEST(SwapperTest, SwapsTwoUnitsAndLeavesOneAlone) {
  Slot a(1), b(2);
  Orvane::Generic::CSwapper<int> swapper;
  swapper.SetSwap(&a, &b);
  EXPECT_EQ(a.value, 2);
  EXPECT_EQ(b.value, 1);
  swapper.SetSwap(&a, &a);
  EXPECT_EQ(a.value, 2);
}

}  // namespace
