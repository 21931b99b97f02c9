/*
 * Checks the two decisions made about content from the web: whether a link may be fetched at all,
 * and whether a fetched body is a picture within the limits. Both are tables of cases run against
 * the platform functions, with no network involved. The picture cases start from real fixture
 * files, and a helper rewrites the size stored in a PNG so that large dimensions need no large
 * file.
 */
#include "platform/web.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(SMK_SOURCE_DIR) + "/tests/fixtures/render/pictures/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A PNG starts with an 8-byte signature, a 4-byte length and the 4 letters IHDR, so the width sits
// at bytes 16 to 19 and the height at 20 to 23, high byte first: 1025 becomes 00 00 04 01. The
// input needs at least 24 bytes. The chunk's checksum is left as it was.
std::string WithPngSize(std::string png, uint32_t w, uint32_t h) {
  for (int i = 0; i < 4; ++i) {
    png[16 + static_cast<size_t>(i)] = static_cast<char>(w >> (24 - 8 * i));
    png[20 + static_cast<size_t>(i)] = static_cast<char>(h >> (24 - 8 * i));
  }
  return png;
}

TEST(IsDownloadableLink, HttpsAnywhereHttpOnlyToThisMachine) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"https://example.com/list.json", true},
      {"HTTPS://example.com/", true},
      {"http://example.com/list.json", false},
      {"http://127.0.0.1:8080/a", true},
      {"http://127.8.9.10/", true},
      {"http://localhost/x", true},
      {"http://LOCALHOST:1/x", true},
      {"http://[::1]:99/", true},
      {"http://128.0.0.1/", false},
      {"http://127.0.0.1.example.com/", false},
      {"http://localhost.example.com/", false},
      {"http://evil.example@127.0.0.1/", true},
      {"http://127.0.0.1@evil.example/", false},
      {"file:///etc/passwd", false},
      {"ftp://127.0.0.1/", false},
      {"javascript:alert(1)", false},
      {"https://exa mple.com/", false},
      {"https://example.com/\r\nX: y", false},
      {"", false},
      {"https://", false},
      {"https://example.com:8443/a", true},
      {"https://example.com:port/a", false},
      {"http://127.0.0.1\\@evil.example/", false},
      {"http://[::1/", false},
      {"http://[::2]/", false},
      {"http://0177.0.0.1/", false},
  };
  for (const auto& [url, allowed] : cases) EXPECT_EQ(allowed, platform::IsDownloadableLink(url)) << url;
}

TEST(CheckPictureHeader, ReadsPngAndJpegAndKeepsToTheCaps) {
  const platform::WebLimits limits;
  const std::string png = ReadFixture("checker.png");
  struct Case {
    const char* what;
    std::string body;
    const char* error;  // empty when accepted
  };
  // Each body fails for one reason. The 20-byte PNG ends before its height; the JPEG has its
  // opening markers but no frame to give a size; the last one has a valid header, so its length
  // alone rejects it.
  const Case cases[] = {
      {"png", png, ""},
      {"jpeg", ReadFixture("photo.jpg"), ""},
      {"largest side", WithPngSize(png, 1024, 1024), ""},
      {"one pixel too wide", WithPngSize(png, 1025, 1), "picture too large: 1025x1"},
      {"huge", WithPngSize(png, 100000, 100000), "picture too large: 100000x100000"},
      {"empty picture", WithPngSize(png, 0, 7), "picture cannot be decoded"},
      {"svg", ReadFixture("star.svg"), "not a PNG or JPEG picture"},
      {"text", "{\"banners\": []}", "not a PNG or JPEG picture"},
      {"truncated png", png.substr(0, 20), "not a PNG or JPEG picture"},
      {"jpeg without a frame", std::string("\xff\xd8\xff\xe0\x00\x10JFIF", 10), "picture cannot be decoded"},
      {"over the byte cap", png + std::string(limits.maxImageBytes, '\0'), "picture larger than 2097152 bytes"},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto header = platform::CheckPictureHeader(c.body, limits, error);
    EXPECT_EQ(std::string(c.error), error) << c.what;
    EXPECT_EQ(error.empty(), header.has_value()) << c.what;
  }
  std::string error;
  const auto jpeg = platform::CheckPictureHeader(ReadFixture("photo.jpg"), limits, error);
  ASSERT_TRUE(jpeg.has_value());
  EXPECT_EQ(platform::PictureFormat::Jpeg, jpeg->format);
  // A JPEG frame stores height before width, so a picture that is not square shows whether the two
  // were swapped.
  EXPECT_EQ(40u, jpeg->width);
  EXPECT_EQ(30u, jpeg->height);
}

}  // namespace
