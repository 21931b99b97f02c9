// Cache names, list parsing and the complete-picture check of the cross-promotion cache.
#include "crosspromo/cross_promo_utils.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/codecs.h"

namespace {

using CrossPromo::CrossPromoUtils;

// Calling rfind() with position 0 tests the prefix alone. The length is fixed at 5 + 16 + 4 = 25
// characters: the prefix, the hash and the extension. The hash characters themselves are not
// checked.
bool IsHashName(const std::string& n) { return n.rfind("icon-", 0) == 0 && n.size() == 5 + 16 + 4; }

TEST(CrossPromoUtils, CacheNamesArePlainFileNamesOrAHashOfTheLink) {
  struct Case {
    std::string img;
    std::string expected;  // "#" for a hash name
  };
  // The name is the text after the last slash, with query and fragment cut off:
  // promo/icon3.png?raw=1#top gives icon3.png. Names with separators, colons, percent signs, a
  // leading dot or too many characters fall back to the hash. The explicit length of 33 (26 for
  // the link up to the last slash, 7 for the name) keeps the embedded zero byte, which would
  // otherwise end the string.
  const std::vector<Case> cases = {
      {"https://cdn.example.org/promo/icon3.png?raw=1", "icon3.png"},
      {"https://cdn.example.org/promo/icon3.png?raw=1#top", "icon3.png"},
      {"https://cdn.example.org/a/b_c-1.PNG", "b_c-1.PNG"},
      {"https://cdn.example.org/x/../ptddata.txt", "ptddata.txt"},  // a plain name, still inside the folder
      {"https://cdn.example.org/x/..\\..\\ptddata.txt", "#"},
      {"https://cdn.example.org/x/..", "#"},
      {"https://cdn.example.org/x/.", "#"},
      {"https://cdn.example.org/x/", "#"},
      {"", "#"},
      {"https://cdn.example.org/x/.hidden", "#"},
      {"https://cdn.example.org/x/c:icon.png", "#"},
      {"https://cdn.example.org/x/COM1:", "#"},
      {std::string("https://cdn.example.org/x/a\0b.png", 33), "#"},
      {"https://cdn.example.org/x/" + std::string(101, 'a'), "#"},
      {"https://cdn.example.org/x/%2e%2e%2fsecret", "#"},
  };
  for (const Case& c : cases) {
    const std::string name = CrossPromoUtils::GetFileName(c.img);
    if (c.expected == "#")
      EXPECT_TRUE(IsHashName(name)) << c.img << " -> " << name;
    else
      EXPECT_EQ(name, c.expected) << c.img;
  }
  // Both links end in "..", so the hash must cover the whole link and not just its last part.
  EXPECT_NE(CrossPromoUtils::GetFileName("https://a.org/1/.."), CrossPromoUtils::GetFileName("https://a.org/2/.."))
      << "different links never share a hash name";
}

TEST(CrossPromoUtils, ParseListIsBoundedAndForgiving) {
  // Of the five popup entries, null, 3 and the one with a null picture are dropped. The last two
  // stay, and a null or absent url does not disqualify them. Unknown keys such as "other" are
  // ignored.
  auto parsed = CrossPromoUtils::ParseList(R"({"banners": null, "popups": [null, 3, {"img": null, "url": "x"},
      {"img": "https://a.org/p.png", "url": null}, {"img": "https://a.org/q.png"}], "other": 1})");
  ASSERT_TRUE(parsed.has_value());
  EXPECT_TRUE(parsed->banners.empty());
  ASSERT_EQ(parsed->popups.size(), 2u) << "entries without a picture are dropped";
  EXPECT_EQ(parsed->popups[0].url, "");

  EXPECT_FALSE(CrossPromoUtils::ParseList("{\"banners\": [").has_value());
  EXPECT_FALSE(CrossPromoUtils::ParseList("[]").has_value());
  EXPECT_TRUE(CrossPromoUtils::ParseList("{}").has_value());
  // Nesting this deep has to come back as an ordinary refusal; a parser that recursed without a
  // bound could exhaust the stack.
  std::string deep = "{\"banners\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
  std::string error;
  EXPECT_FALSE(CrossPromoUtils::ParseList(deep, &error).has_value());
  // The padding alone is 300 * 1024 = 307200 bytes. The JSON is otherwise valid, and the error
  // text confirms that size was the reason.
  std::string big = "{\"banners\": [], \"pad\": \"" + std::string(300 * 1024, 'x') + "\"}";
  EXPECT_FALSE(CrossPromoUtils::ParseList(big, &error).has_value());
  EXPECT_EQ(error, "list too large");

  std::string many = "{\"banners\": [";
  for (int i = 0; i < 10000; ++i) many += std::string(i ? "," : "") + "{\"img\":\"x/" + std::to_string(i) + "\"}";
  many += "]}";
  // Makes sure that the list passes the byte limit, so the result below is the work of the entry
  // limit. Extra entries are cut off and the list is still accepted.
  ASSERT_LT(many.size(), CrossPromo::CrossPromoLimits::kMaxListBytes);
  parsed = CrossPromoUtils::ParseList(many);
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(parsed->banners.size(), CrossPromo::CrossPromoLimits::kMaxIcons);
}

TEST(CrossPromoUtils, OnlyWholePngsOfAllowedSizeCount) {
  platform::PixelImage image;
  image.width = 4;
  image.height = 3;
  image.rgba.assign(4 * 3 * 4, 200);
  const std::vector<uint8_t> png = platform::EncodePng(image);
  int w = 0;
  int h = 0;
  ASSERT_TRUE(CrossPromoUtils::IsCompletePng(png, &w, &h));
  EXPECT_EQ(w, 4);
  EXPECT_EQ(h, 3);
  // One byte short, half the file, and the 8-byte PNG signature on its own.
  for (size_t cut : {png.size() - 1, png.size() / 2, size_t{8}})
    EXPECT_FALSE(CrossPromoUtils::IsCompletePng(std::vector<uint8_t>(png.begin(), png.begin() + static_cast<long>(cut))))
        << "cut at " << cut;
  std::vector<uint8_t> flipped = png;
  // Flips a single bit and leaves the length as it was, so a check of size or header alone would
  // not notice.
  flipped[png.size() / 2] ^= 0x40;
  EXPECT_FALSE(CrossPromoUtils::IsCompletePng(flipped)) << "a damaged chunk fails its checksum";
  platform::PixelImage huge;
  // A well-formed picture that is refused for its width alone.
  huge.width = 1025;
  huge.height = 1;
  huge.rgba.assign(1025 * 4, 0);
  EXPECT_FALSE(CrossPromoUtils::IsCompletePng(platform::EncodePng(huge)));
}

}  // namespace
