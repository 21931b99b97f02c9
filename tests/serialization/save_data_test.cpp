/*
 * Checks how a save record stores key and value text and reads it back as strings, lists and
 * 32-bit integers. The tests share no state: each fills its own record through the insert or add
 * calls and reads it through the lookups. Keys match without regard to letter case, and a failed
 * lookup overwrites its output instead of leaving the old value there.
 */
#include <gtest/gtest.h>

#include "serialization/save_data.h"

using Orvane::Pretend::KVData;
using Orvane::Pretend::SaveKeys;
using Orvane::Pretend::SaveObjectData;

TEST(SaveObjectData, InsertPairMatchesKeysIgnoringCaseAndKeepsStoredKey) {
  SaveObjectData rec("obj");
  rec.InsertPair(KVData("Active0", 1));
  // The second insert replaces the value but keeps the first key's spelling, so the record holds
  // Active0 with 0.
  rec.InsertPair(KVData("active0", 0));
  ASSERT_EQ(1, rec.Count());
  EXPECT_EQ("Active0", rec.kv[0].k);
  EXPECT_EQ("0", rec.kv[0].v);
  // A key of another length never matches, even as a prefix.
  rec.InsertPair(KVData("active", "x"));
  EXPECT_EQ(2, rec.Count());
}

TEST(SaveObjectData, MultiValuedKeys) {
  SaveObjectData rec("pool");
  const std::string key = SaveKeys::PerComponent(SaveKeys::PoolableRelease, 2);
  EXPECT_EQ("pool_release2", key);
  rec.AddPairWithValue(key, "item1");
  rec.AddPairWithValue(key, "item1");
  EXPECT_EQ(1, rec.Count()) << "the same key and value twice keeps one entry";
  rec.AddPairWithValue("POOL_RELEASE2", "item2");
  rec.AddPair(KVData("other", "item3"));
  EXPECT_EQ((std::vector<std::string>{"item1", "item2"}), rec.GetStrings(key));

  EXPECT_FALSE(rec.RemovePairWithValue(key, "item9"));
  // The value is compared without regard to case as well: ITEM1 removes item1 and leaves item2.
  EXPECT_TRUE(rec.RemovePairWithValue(key, "ITEM1"));
  EXPECT_EQ((std::vector<std::string>{"item2"}), rec.GetStrings(key));

  rec.RemovePair(key);
  EXPECT_TRUE(rec.GetStrings(key).empty());
  EXPECT_EQ(1, rec.Count());
}

TEST(SaveObjectData, TryGetIntAcceptsOnlyWhole32BitDecimals) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  };
  // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int before it
  // is negated.
  const Case cases[] = {
      {"0", true, 0},           {"42", true, 42},          {"-7", true, -7},
      {"2147483647", true, 2147483647},                    {"-2147483648", true, -2147483647 - 1},
      {"2147483648", false, -1}, {"-2147483649", false, -1}, {"99999999999999999999", false, -1},
      {"1.5", false, -1},       {"1.0", false, -1},        {"", false, -1},
      {"+3", false, -1},        {" 3", false, -1},         {"3 ", false, -1},
      {"0x10", false, -1},      {"abc", false, -1},        {"-", false, -1},
  };
  for (const Case& c : cases) {
    SaveObjectData rec("o");
    rec.AddPair(KVData("n", std::string(c.text)));
    // This differs from each expected result, so a call that left out untouched would fail.
    int out = 12345;
    EXPECT_EQ(c.ok, rec.TryGetInt("N", out)) << "text \"" << c.text << "\"";
    EXPECT_EQ(c.value, out) << "text \"" << c.text << "\"";
  }
  SaveObjectData empty("o");
  int out = 5;
  EXPECT_FALSE(empty.TryGetInt("n", out));
  EXPECT_EQ(-1, out);
}

TEST(SaveObjectData, TryGetStringAndPair) {
  SaveObjectData rec("o");
  rec.AddPair(KVData("x", 12));
  rec.AddPair(KVData("x", 13));
  std::string s = "stale";
  EXPECT_TRUE(rec.TryGetString("X", s));
  EXPECT_EQ("12", s) << "the first matching entry wins";
  EXPECT_FALSE(rec.TryGetString("y", s));
  EXPECT_EQ("", s);

  KVData pair("stale", "stale");
  // AddPair kept both x entries, so asking for 13 reaches the second, which a lookup by key alone
  // passes over.
  EXPECT_TRUE(rec.TryGetPairWithValue("x", "13", pair));
  EXPECT_EQ(KVData("x", "13"), pair);
  EXPECT_FALSE(rec.TryGetPair("nope", pair));
  EXPECT_EQ(KVData(), pair);
}

TEST(KVData, ConstructorsAndAddWriteDecimalText) {
  KVData a("k");
  EXPECT_EQ("", a.v);
  // Add overwrites the value and does not append: -15 followed by text leaves just text.
  a.Add(-15);
  EXPECT_EQ("-15", a.v);
  a.Add("text");
  EXPECT_EQ("text", a.v);
  EXPECT_EQ("0", KVData("k", 0).v);
}
