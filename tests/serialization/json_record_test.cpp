/*
 * Checks the conversion between records and compact JSON text in both directions, and the float
 * conversion by itself. A sample record lists its members to a visitor, which serves for writing
 * as well as reading. Reading fills a record that already holds starting values, so a member that
 * the text lacks or gives in the wrong type stays as it was. Malformed text comes back as a
 * discarded value, not as an exception.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "serialization/json_record.h"
#include "serialization/save_data.h"

using namespace Orvane::Serialization;

namespace {

// The starting values differ from zero and empty, so a member that kept its value can be told from
// one that was cleared. The order in Members is the order in the written text.
struct Sample {
  bool m_flag = true;
  int m_count = 7;
  int64_t m_seconds = 5;
  float m_volume = 0.5f;
  std::string m_name = "new";
  std::vector<int> m_list{1, 2};
  Orvane::Pretend::SaveObjectData m_rec{"rec"};

  template <class V>
  void Members(V& v) {
    v("m_flag", m_flag);
    v("m_count", m_count);
    v("m_seconds", m_seconds);
    v("m_volume", m_volume);
    v("m_name", m_name);
    v("m_list", m_list);
    v("m_rec", m_rec);
  }
};

// Copies the bits instead of converting the number; pattern 1 gives the smallest subnormal, not
// 1.0.
float FromBits(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

}  // namespace

TEST(JsonRecord, FloatsPrintShortAndIntegralFloatsAsIntegers) {
  const std::pair<float, const char*> cases[] = {
      {1.0f, "1"},      {0.0f, "0"},       {0.7f, "0.7"},     {0.1f, "0.1"},       {-2.5f, "-2.5"},
      {1e-7f, "1e-07"}, {3.0e38f, "3e+38"}, {16777216.0f, "16777216"}, {123.456f, "123.456"},
  };
  for (const auto& [value, text] : cases)
    EXPECT_EQ(text, DumpCompact(FloatToJson(value))) << "value " << value;
  // JSON has no way to write NaN or infinity, so both become null.
  EXPECT_EQ("null", DumpCompact(FloatToJson(std::numeric_limits<float>::quiet_NaN())));
  EXPECT_EQ("null", DumpCompact(FloatToJson(std::numeric_limits<float>::infinity())));
}

TEST(JsonRecord, FloatsReadBackUnchanged) {
  // A spread of bit patterns over the whole finite range, both signs, plus subnormals.
  std::vector<float> values = {0.7f, 0.1f, 1.0f / 3.0f, std::numeric_limits<float>::max(),
                               std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(), -0.0f};
  // 0x7f800000 is the pattern of infinity, so the loop stays below it. The odd step also varies
  // the lowest mantissa bits and gives about 3,190 patterns, each tried with both signs.
  for (uint32_t bits = 1; bits < 0x7f800000u; bits += 0x000a3d71u) {
    values.push_back(FromBits(bits));
    values.push_back(-FromBits(bits));
  }
  for (float v : values) {
    const Json parsed = ParseJson(DumpCompact(FloatToJson(v)));
    // Starts from a value unlike the expected ones, so a conversion that leaves it untouched is
    // noticed.
    float back = 12345.0f;
    ASSERT_TRUE(detail::FloatFromJson(parsed, back)) << "value " << v;
    ASSERT_EQ(v, back) << "text " << DumpCompact(FloatToJson(v));
    // -0.0 and 0.0 compare equal, so the sign needs a check of its own.
    ASSERT_EQ(std::signbit(v), std::signbit(back)) << "value " << v;
  }
}

TEST(JsonRecord, WritesEveryMemberInOrder) {
  Sample s;
  EXPECT_EQ(R"({"m_flag":true,"m_count":7,"m_seconds":5,"m_volume":0.5,"m_name":"new","m_list":[1,2],)"
            R"("m_rec":{"id":"rec","kv":[]}})",
            DumpCompact(ToJson(s)));
}

TEST(JsonRecord, MissingWrongTypedAndUnknownMembersKeepNewValues) {
  // 2147483648 is one above the largest 32-bit int, while -9000000000 fits the 64-bit member.
  // 1e300 is far beyond the largest float, about 3.4e38.
  const Json doc = ParseJson(
      R"({"m_flag":"yes","m_count":2147483648,"m_seconds":-9000000000,"m_volume":1e300,"m_name":5,)"
      R"("m_list":[3,"x",4.5,5],"m_rec":{"kv":[{"k":"a","v":"1"},7,{"k":"b"}]},"m_unknown":{"deep":[1]}})");
  Sample s;
  ASSERT_TRUE(FromJson(doc, s));
  EXPECT_TRUE(s.m_flag) << "a string is no bool";
  EXPECT_EQ(7, s.m_count) << "out of 32-bit range";
  EXPECT_EQ(-9000000000LL, s.m_seconds);
  EXPECT_EQ(0.5f, s.m_volume) << "out of float range";
  EXPECT_EQ("new", s.m_name);
  // The list is replaced as a whole: the starting 1 and 2 are gone, and the string and the
  // fraction 4.5 drop out.
  EXPECT_EQ((std::vector<int>{3, 5}), s.m_list) << "elements that do not decode are dropped";
  EXPECT_EQ("rec", s.m_rec.id) << "a nested record keeps its new-file id when the member is missing";
  // The bare 7 is no record and is dropped, while the pair without a value is kept with an empty
  // one.
  ASSERT_EQ(2, s.m_rec.Count());
  EXPECT_EQ("a", s.m_rec.kv[0].k);
  EXPECT_EQ("b", s.m_rec.kv[1].k);
  EXPECT_EQ("", s.m_rec.kv[1].v);
}

TEST(JsonRecord, NonObjectsAndMalformedTextAreRejected) {
  Sample s;
  s.m_count = 99;
  // These texts are valid JSON but not objects, so the parse succeeds and FromJson refuses them
  // without touching the record.
  for (const char* text : {"[]", "5", "null", "\"text\""}) {
    EXPECT_FALSE(FromJson(ParseJson(text), s)) << text;
    EXPECT_EQ(99, s.m_count);
  }
  // The last text starts with a byte-order mark but is cut off; the mark does not excuse what
  // follows it.
  for (const char* text : {"", "{", "{\"m_count\":}", "{\"a\":1}garbage", "\xEF\xBB\xBF{\"m_count\":"})
    EXPECT_TRUE(ParseJson(text).is_discarded()) << text;
  EXPECT_FALSE(ParseJson("\xEF\xBB\xBF{\"m_count\":1}").is_discarded()) << "a byte-order mark is tolerated";
}

TEST(JsonRecord, InvalidUtf8IsReplacedInsteadOfFailing) {
  // The byte 0xFF never occurs in valid UTF-8. One bad name must not keep the rest of a save from
  // being written.
  Orvane::Pretend::SaveObjectData rec(std::string("bad\xFF"));
  const std::string text = DumpCompact(ToJson(rec));
  EXPECT_FALSE(ParseJson(text).is_discarded()) << text;
}
