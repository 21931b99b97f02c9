/*
 * Compares JsonTree with nlohmann::json, which serves as the reference for what is accepted, which
 * types numbers get and how they convert. Parsed or built trees are turned back into library
 * values and compared strictly by type. Further tests cover very deep nesting, member lookup and
 * reuse of one builder.
 */
#include "platform/json_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using nlohmann::json;
using platform::JsonTree;
using platform::JsonValue;

// Equal values of equal types all the way down (nlohmann's == takes 1 and 1u and 1.0 as equal).
bool SameTyped(const json& a, const json& b) {
  // Types come first, since the library's own comparison would let an integer pass for an equal
  // float.
  if (a.type() != b.type()) return false;
  if (a.is_array()) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (!SameTyped(a[i], b[i])) return false;
    return true;
  }
  if (a.is_object()) {
    if (a.size() != b.size()) return false;
    // The library keeps object members sorted by key, so both iterators can walk in step; the size
    // check above keeps ib in range.
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
      if (ia.key() != ib.key() || !SameTyped(*ia, *ib)) return false;
    return true;
  }
  // Compares the printed form because 0.0 == -0.0 is true, while "-0.0" and "0.0" differ as text.
  if (a.is_number_float()) return a.dump() == b.dump();
  return a == b;
}

// Every text is read as nlohmann::json reads it: refused alike, or to the same typed values.
TEST(JsonTree, ReadsWhatTheLibraryParserReadsAndRefusesWhatItRefuses) {
  // The two headings only group the texts for the reader; the library decides each case at run
  // time. Texts with a zero byte are built with an explicit length, as a plain literal would end
  // at that byte.
  const std::vector<std::string> texts = {
      // accepted
      "{}", "[]", "0", "-0", "-0.0", "1.5", "-1.5e-3", "2E+2", "1e400", "-1e400", "1e-400", "4.9e-324",
      "9223372036854775807", "-9223372036854775808", "-9223372036854775809", "18446744073709551615",
      "18446744073709551616", "0.1", "123456789012345678901234567890", "true", "false", "null",
      " \t\r\n[1, 2 ,3]\n ", "\xEF\xBB\xBF{\"a\": 1}", R"({"b": 1, "a": [true, null, {"c": "d"}]})",
      R"({"k": 1, "k": 2, "j": 0, "k": 3})", R"({"": 1, "a": {"": []}})", R"("\" \\ \/ \b \f \n \r \t")",
      R"("\u0041\u00e9\u20ac\ud83d\ude00")", R"("\u0000x")", "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\"",
      "\"\xED\x9F\xBF \xEE\x80\x80 \xF4\x8F\xBF\xBF\"",
      // refused
      "", " ", "01", "-01", "1.", ".5", "+1", "1e", "1e+", "-", "--1", "0x10", "[1,]", "[,1]", "[1 2]",
      R"({"a":1,})", "{a:1}", R"({"a" 1})", R"({"a":})", "{1:2}", "[", "{", "]", "[1]]", "1 2", "tru", "nul",
      "True", "NaN", "Infinity", "/* c */ 1", "[1] // c", R"("\x")", R"("\u12")", R"("\u12G4")", R"("\ud800")",
      R"("\udc00")", R"("\ud800\u0041")", R"("\ud800x")", "\"\x01\"", "\"a\nb\"", "\"open", "\"\xC0\x80\"",
      "\"\xC1\xBF\"", "\"\xE0\x80\x80\"", "\"\xED\xA0\x80\"", "\"\xF0\x80\x80\x80\"", "\"\xF4\x90\x80\x80\"",
      "\"\xF5\x80\x80\x80\"", "\"\xFF\"", "\"\xC3\"", "\"\xE2\x82\"", "\"\x80\"", std::string("[1,\0 2]", 7),
      std::string("\"a\0b\"", 5), "\xEF\xBB", "[1]\xEF\xBB\xBF"};
  for (const std::string& text : texts) {
    const bool accepted = json::accept(text);
    const std::optional<JsonTree> tree = JsonTree::Parse(text);
    // Must stop the test on a mismatch, because the tree is dereferenced below whenever the
    // library accepted the text.
    ASSERT_EQ(accepted, tree.has_value()) << text;
    if (!accepted) continue;
    const json expected = json::parse(text);
    EXPECT_TRUE(SameTyped(expected, tree->Root().ToJson()))
        << text << ": " << tree->Root().ToJson().dump() << " against " << expected.dump();
  }
}

TEST(JsonTree, DeepNestingNeedsNoStack) {
  // A parser that called itself for each level would risk running out of stack at this depth, and
  // so would a destructor that did.
  const size_t depth = 200000;
  const std::string text = std::string(depth, '[') + std::string(depth, ']');
  const auto tree = JsonTree::Parse(text);
  ASSERT_TRUE(tree.has_value());
  const JsonValue* v = &tree->Root();
  size_t levels = 0;
  while (v->IsArray() && v->Size() == 1) {
    v = &(*v)[0];
    ++levels;
  }
  // The innermost array is empty and ends the walk, so 200000 nested arrays give 199999 steps
  // down.
  EXPECT_EQ(depth - 1, levels);
  // One closing bracket too few must be refused, however deep the text is.
  EXPECT_FALSE(JsonTree::Parse(std::string(depth, '[') + std::string(depth - 1, ']')).has_value());
}

TEST(JsonTree, LooksUpMembersAndConvertsNumbersAsTheLibraryDoes) {
  // More than a few members are looked up by bisection.
  std::string text = "{";
  // Each round ends in a comma, so the five members appended next continue the same object, 45 in
  // all.
  for (int i = 0; i < 40; ++i) text += "\"m_field" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
  text += R"("f": -2.75, "u": 7, "n": -7, "b": true, "s": "x"})";
  const auto tree = JsonTree::Parse(text);
  ASSERT_TRUE(tree.has_value());
  const JsonValue& root = tree->Root();
  for (int i = 0; i < 40; ++i) {
    const JsonValue* v = root.Find("m_field" + std::to_string(i));
    ASSERT_NE(nullptr, v) << i;
    EXPECT_EQ(i, v->Int());
  }
  // In text order this name falls between "m_field4" and "m_field5", so the search has to miss in
  // the middle and not just at an end.
  EXPECT_EQ(nullptr, root.Find("m_field40"));
  EXPECT_EQ(nullptr, root.Find(""));
  // Looking for a member in a string gives null instead of failing.
  EXPECT_EQ(nullptr, root.Find("s")->Find("x"));
  const json lib = json::parse(text);
  // Both cut the fraction off: -2.75 becomes -2.
  EXPECT_EQ(lib["f"].get<int>(), root.Find("f")->Int());
  EXPECT_EQ(lib["f"].get<double>(), root.Find("f")->Double());
  EXPECT_EQ(lib["n"].get<double>(), root.Find("n")->Double());
  EXPECT_EQ(lib["u"].get<uint64_t>(), root.Find("u")->Unsigned());
  // A boolean is not taken as a number: true reads as 0, and so does the string further down.
  EXPECT_EQ(0, root.Find("b")->Double());
  EXPECT_EQ("x", root.Find("s")->String());
  EXPECT_EQ(0, root.Find("s")->Int());
}

TEST(JsonTree, BuiltValuesMatchTheLibrarysAndABuilderIsReusable) {
  // The large number is the greatest 64-bit unsigned value, so it survives only if it is kept as
  // unsigned.
  const json doc = json::parse(R"({"z": [1, -2, 2.5, "s", null, false, {"y": {}}], "a": 18446744073709551615})");
  EXPECT_TRUE(SameTyped(doc, JsonTree::FromJson(doc).Root().ToJson()));

  platform::JsonTreeBuilder builder;
  for (int round = 0; round < 3; ++round) {
    // Drops the previous round's value; without it the builder would not start afresh.
    builder.Clear();
    builder.BeginObject();
    builder.Key("b");
    builder.Int(round);
    builder.Key("a");
    builder.BeginArray();
    builder.Float(0.5);
    builder.String("t");
    // Left open: closing the value closes what is open.
    const JsonValue& v = builder.Close();
    // Keys were written b first, then a; library objects are sorted, so the order of writing does
    // not affect the comparison.
    EXPECT_EQ(json::parse(R"({"a": [0.5, "t"], "b": )" + std::to_string(round) + "}"), v.ToJson());
  }
}

}  // namespace
