/*
 * Checks string comparison, shortening and suffix tests, mostly through tables whose failure
 * messages print the inputs of the failing row.
 */
#include <gtest/gtest.h>

#include "util/string_ext.h"

using Orvane::ComparisonType;
using Orvane::StringExt;

TEST(StringExt, MatchesFollowsComparisonRules) {
  struct Case {
    const char* lhs;
    const char* rhs;
    ComparisonType type;
    bool expected;
  };
  // Match and NotEqual ignore case, while Contain, StartsWith and EndsWith respect it. The value 9
  // is no listed rule and gives false even for equal strings.
  const Case cases[] = {
      {"OnTap", "ontap", ComparisonType::Match, true},
      {"OnTap", "OnTap1", ComparisonType::Match, false},
      {"", "", ComparisonType::Match, true},
      {"OnTap", "ontap", ComparisonType::NotEqual, false},
      {"OnTap", "OnTip", ComparisonType::NotEqual, true},
      {"drop_cart", "cart", ComparisonType::Contain, true},
      {"drop_cart", "Cart", ComparisonType::Contain, false},
      {"drop_cart", "drop", ComparisonType::StartsWith, true},
      {"drop_cart", "Drop", ComparisonType::StartsWith, false},
      {"drop_cart", "_cart", ComparisonType::EndsWith, true},
      {"drop_cart", "_CART", ComparisonType::EndsWith, false},
      {"a", "a", static_cast<ComparisonType>(9), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, StringExt::Matches(c.lhs, c.rhs, c.type))
        << "\"" << c.lhs << "\" vs \"" << c.rhs << "\" rule " << static_cast<int>(c.type);
  // Only ASCII letters fold.
  EXPECT_FALSE(StringExt::IsEqual("\xC3\xA4", "\xC3\x84"));
}

TEST(StringExt, Ellipsis) {
  struct Case {
    const char* in;
    int max;
    const char* out;
  };
  // Text stays unchanged only while it is shorter than the limit: five letters gain dots at 5 but
  // not at 6. The dots come on top of the limit, which counts letters rather than bytes. Zero and
  // negative limits leave just the dots, and empty text stays empty.
  const Case cases[] = {
      {"Hello", 5, "Hello..."},  {"Hello", 6, "Hello"},     {"Hello world", 5, "Hello..."},
      {"", 3, ""},               {"abc", 0, "..."},         {"abc", -1, "..."},
      {"\xC3\xA4\xC3\xB6\xC3\xBC!", 3, "\xC3\xA4\xC3\xB6\xC3\xBC..."},  // three two-byte letters stay whole
  };
  for (const Case& c : cases) EXPECT_EQ(c.out, StringExt::Ellipsis(c.in, c.max)) << "\"" << c.in << "\", " << c.max;
}

TEST(StringExt, EndsWithMultiAndEmpty) {
  EXPECT_TRUE(StringExt::EndsWithMulti("photo.png", {".jpg", ".png"}));
  EXPECT_FALSE(StringExt::EndsWithMulti("photo.PNG", {".jpg", ".png"}));
  // With no suffixes to try, nothing can match.
  EXPECT_FALSE(StringExt::EndsWithMulti("photo", {}));
  EXPECT_TRUE(StringExt::IsEmpty(""));
  EXPECT_FALSE(StringExt::IsEmpty(" "));
}
