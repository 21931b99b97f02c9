// Random draws, unique identifiers and the log.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

#include "platform/log.h"
#include "platform/random.h"

namespace {

using platform::RandomGenerator;
using platform::RandomSource;

// The half-open interval [-3, 4) holds seven integers, -3 to 3. The set drops repeats, so its size
// counts distinct values, and 2000 draws give each value about 285 chances to appear.
TEST(RandomGenerator, RangeStaysInsideAndReachesEveryValue) {
  RandomGenerator g(42);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = g.Range(-3, 4);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 4);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 7u) << "expected every value of [-3, 4) to come up";
}

// A range with no room, max equal to or below min, has to return min: Range(5, 4) gives 5. For
// {INT_MAX, INT_MIN} the difference max - min does not fit in an int, so the bounds have to be
// compared, not subtracted as ints.
TEST(RandomGenerator, EmptyAndInvertedRangesGiveTheMinimum) {
  RandomGenerator g(1);
  const std::pair<int, int> cases[] = {{5, 5}, {5, 4}, {0, -10}, {INT_MAX, INT_MIN}, {-1, -1}};
  for (const auto& [min, max] : cases) EXPECT_EQ(g.Range(min, max), min) << "Range(" << min << ", " << max << ")";
  EXPECT_EQ(g.Range(7, 8), 7);
}

// The width INT_MAX - INT_MIN is 2^32 - 1, twice what a signed int can hold. Seeing both signs
// shows that the width did not collapse to one half of the range.
TEST(RandomGenerator, FullIntRangeDoesNotOverflow) {
  RandomGenerator g(3);
  bool negative = false;
  bool positive = false;
  for (int i = 0; i < 200; ++i) {
    const int v = g.Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative && positive) << "expected both signs over the whole int range";
}

TEST(RandomGenerator, DoublesAreInTheUnitIntervalAndSpreadOut) {
  RandomGenerator g(9);
  double sum = 0.0;
  const int n = 10000;
  for (int i = 0; i < n; ++i) {
    const double d = g.NextDouble();
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
    sum += d;
  }
  // The mean of 10000 uniform draws has a standard error near 0.289 / 100 = 0.003, so a tolerance
  // of 0.02 leaves room for chance but catches a skewed scale.
  EXPECT_NEAR(sum / n, 0.5, 0.02);
}

// 8-4-4-4-12 lowercase hex digits, version 4, RFC variant.
bool IsUuidV4(const std::string& s) {
  if (s.size() != 36) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    const bool hex = (s[i] >= '0' && s[i] <= '9') || (s[i] >= 'a' && s[i] <= 'f');
    if (dash ? s[i] != '-' : !hex) return false;
  }
  // Index 14 opens the third group and holds the version digit. Index 19 opens the fourth, where
  // the variant fixes the top two bits as 10, leaving 8, 9, a or b.
  return s[14] == '4' && std::string("89ab").find(s[19]) != std::string::npos;
}

TEST(RandomSource, UuidsAreVersionFourInTheStandardForm) {
  RandomSource r(5);
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    const std::string id = r.NewUuidString();
    EXPECT_TRUE(IsUuidV4(id)) << "got " << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 100u) << "identifiers repeated";
  const auto raw = r.NewUuid();
  EXPECT_EQ(raw[6] >> 4, 4);
  EXPECT_EQ(raw[8] & 0xc0, 0x80);
}

TEST(RandomSource, ReseedingRepeatsEverySequence) {
  RandomSource a(11);
  RandomSource b(99);
  // These draws move b away from its starting state, so Reseed has to restore the shared generator
  // as well as the identifier sequence. From there a and b must make the same calls in the same
  // order to stay in step.
  b.Shared().Range(0, 10);
  b.NewUuidString();
  b.Reseed(11);
  EXPECT_EQ(a.NewUuidString(), b.NewUuidString());
  EXPECT_EQ(a.Shared().NextU64(), b.Shared().NextU64());
  RandomGenerator ga = a.NewGenerator();
  RandomGenerator gb = b.NewGenerator();
  EXPECT_EQ(ga.NextU64(), gb.NextU64());
}

TEST(RandomSource, NewGeneratorsAreIndependent) {
  RandomSource r(1);
  RandomGenerator g1 = r.NewGenerator();
  RandomGenerator g2 = r.NewGenerator();
  EXPECT_NE(g1.NextU64(), g2.NextU64());
  EXPECT_NE(r.NewGenerator().NextU64(), r.Shared().NextU64());
}

TEST(Log, KeepsLinesCountsTextAndFeedsSinks) {
  platform::Log log;
  std::vector<std::string> seen;
  // The sink runs inside log.Error and calls log.Info before returning. The nested line's text is
  // not "trigger", so the recursion ends after one level and leaves four lines in all.
  log.AddSink([&](const platform::LogLine& line) {
    seen.push_back(line.text);
    // A sink that writes to the log must not see a moved line or loop for ever.
    if (line.text == "trigger") log.Info("from sink");
  });
  log.Info("open link: a");
  log.Warning("open link: b");
  log.Error("trigger");
  ASSERT_EQ(log.Lines().size(), 4u);
  EXPECT_EQ(log.Lines()[1].level, platform::LogLevel::Warning);
  EXPECT_EQ(log.Lines()[3].text, "from sink");
  EXPECT_EQ(seen, (std::vector<std::string>{"open link: a", "open link: b", "trigger", "from sink"}));
  EXPECT_TRUE(log.Contains("link: b"));
  EXPECT_FALSE(log.Contains("link: c"));
  EXPECT_EQ(log.Count("open link"), 2u);
  log.Clear();
  EXPECT_EQ(log.Count("open link"), 0u);
}

}  // namespace
