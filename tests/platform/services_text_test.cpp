// Base64 and the link check: tables of cases.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/codecs.h"
#include "platform/links.h"

namespace {

// The iterator range copies every character, embedded NULs included, since nothing here depends on
// a terminator.
std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
  // For "f", 0x66 is 01100110: the first six bits give 25, Z, and the last two, filled up with
  // zeros, give 32, g; two = signs complete the group. The bytes fb ff fe split into 62, 63, 63,
  // 62, which is "+//+".
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
      {std::string("\xfb\xff\xfe", 3), "+//+"},  // the two characters past the letters and digits
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(platform::Base64Encode(Bytes(plain)), encoded) << "for \"" << plain << "\"";
    const auto back = platform::Base64Decode(encoded);
    ASSERT_TRUE(back.has_value()) << "decoding " << encoded;
    EXPECT_EQ(*back, Bytes(plain)) << "decoding " << encoded;
  }
}

TEST(Base64, RoundTripsEveryByteValue) {
  std::vector<uint8_t> all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<uint8_t>(i));
  // 37 leaves remainder 1 when divided by 3, so the lengths 0, 37, 74 and so on cycle through
  // groups that need no, two and one padding characters.
  for (size_t n = 0; n <= all.size(); n += 37) {
    const std::vector<uint8_t> part(all.begin(), all.begin() + static_cast<long>(n));
    EXPECT_EQ(platform::Base64Decode(platform::Base64Encode(part)), part) << "length " << n;
  }
}

TEST(Base64, RejectsMalformedText) {
  // "Zh==" would decode to the same byte as "Zg==", but h is 33, 100001, and its four unused low
  // bits are not zero. Refusing it keeps one spelling for each byte sequence.
  const char* bad[] = {
      "Zg",        // missing padding
      "Zg=",       // short padding
      "Zm9v\n",    // whitespace
      "Zm 9v",     // space inside
      "Zm9-",      // URL-safe alphabet
      "Zm9_",      //
      "Z===",      // too much padding
      "====",      //
      "Zg==Zm9v",  // padding before the end
      "Zm=v",      // padding inside a group
      "Zh==",      // bits left over after the last byte
      "Zm9=",      //
  };
  for (const char* text : bad) EXPECT_FALSE(platform::Base64Decode(text).has_value()) << "accepted \"" << text << "\"";
  // The explicit length keeps the NUL as a fourth character; built from a plain char pointer, the
  // view would end after "Zm9" and test missing padding instead.
  EXPECT_FALSE(platform::Base64Decode(std::string_view("Zm9\0", 4)).has_value()) << "accepted a NUL";
}

TEST(IsOpenableLink, AcceptsOnlyWebAndStoreSchemes) {
  const std::pair<std::string, bool> cases[] = {
      {"https://example.com/app", true},
      {"http://example.com", false},
      {"HTTP://example.com/more-games", false},
      {"http://127.0.0.1:8000/more", true},
      {"http://localhost/privacy", true},
      {"http://127.0.0.1@evil.example/", false},
      {"HTTPS://EXAMPLE.COM", true},
      {"Market://details?id=com.example.game", true},
      {"itms-apps://itunes.example.com/app/id1", true},
      {"amzn://apps/android?p=com.example", true},
      {"https://", false},  // nothing after the scheme
      {"https:/example.com", false},
      {"https:example.com", false},
      {"ftp://example.com", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"intent://scan/#Intent;scheme=zxing;end", false},
      {"tel:123", false},
      {"mailto:a@example.com", false},
      {"//example.com", false},
      {"example.com", false},
      {"", false},
      {" https://example.com", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n", false},
      {"https://example.com/\t", false},
      {std::string("https://example.com/\x7f", 21), false},
      {std::string("https://ex\0ample.com", 20), false},
      {"xhttps://example.com", false},
  };
  for (const auto& [url, expected] : cases) EXPECT_EQ(platform::IsOpenableLink(url), expected) << "for \"" << url << "\"";
}

}  // namespace
