// Picture sizes and clip durations read from file headers, on small files written by the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/resources.h"
#include "platform/codecs.h"
#include "platform/renderer.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using platform::Resources;

// Gives nullopt when the file cannot be opened and an empty string when it opens but holds no
// bytes, so the two cases stay apart here.
std::optional<std::string> Slurp(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A file that will not open and a header that will not parse both come back as nullopt, so a test
// that expects nothing must write its file properly for the result to say anything about the
// parser.
std::optional<platform::Vec2> ReadPictureSize(const std::string& file) {
  const auto bytes = Slurp(file);
  return bytes ? Resources::PictureSize(*bytes) : std::nullopt;
}

std::optional<float> ReadClipDuration(const std::string& file) {
  const auto bytes = Slurp(file);
  return bytes ? Resources::ClipDuration(*bytes) : std::nullopt;
}

// Gives each test a folder named after the test itself, so two tests may both write "a.png"
// without meeting. Nothing is removed afterwards; the next run of the same test clears the folder
// before it starts.
class HeaderFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    m_dir = fs::temp_directory_path() / "smk-tests" / (std::string("headers.") + info->name());
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
  }
  // The stream is a temporary, so the file is flushed and closed at the end of that statement,
  // before the path is handed to a reader. Binary mode keeps the "\r\n" in the PNG signature
  // unchanged, and writing a std::string keeps its zero bytes.
  std::string Write(const std::string& name, const std::string& bytes) {
    const fs::path p = m_dir / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  std::string WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
    return Write(name, std::string(bytes.begin(), bytes.end()));
  }
  fs::path m_dir;
};

// Only the low 16 bits are used, low byte first: 0x12345 gives 45 23. Le32 relies on this by
// passing the two halves separately, the low half first.
std::string Le16(uint32_t v) { return {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)}; }
std::string Le32(uint32_t v) { return Le16(v & 0xffff) + Le16(v >> 16); }
// High byte first, as JPEG stores its lengths and sizes: 640 is 0x0280 and becomes 02 80.
std::string Be16(uint32_t v) { return {static_cast<char>((v >> 8) & 0xff), static_cast<char>(v & 0xff)}; }

// Built by appending: g++ 12 at -O3 warns falsely on a literal plus std::to_string.
std::string Numbered(const char* prefix, int i, const char* ext) {
  std::string s(prefix);
  s.append(std::to_string(i)).append(ext);
  return s;
}

std::string Describe(const std::optional<platform::Vec2>& v) {
  return v ? std::to_string(v->x) + " x " + std::to_string(v->y) : "nothing";
}

TEST_F(HeaderFiles, PngSizeComesFromTheHeader) {
  // Three bytes a pixel. Width and height differ so that a reader which swaps them fails the
  // comparison.
  platform::RgbImage img{37, 11, std::vector<uint8_t>(37 * 11 * 3, 128)};
  const auto size = ReadPictureSize(WriteBytes("a.png", platform::EncodePng(img)));
  // Comparing an optional with a plain value is true only when the optional holds something, so
  // this covers the failed read as well.
  EXPECT_EQ(size, platform::Vec2(37, 11)) << "got " << Describe(size);
  // A name promising a PNG does not make the bytes one.
  EXPECT_FALSE(ReadPictureSize(Write("b.png", "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDX\0\0\0\1\0\0\0\1"s)).has_value());
  // Just the eight signature bytes, with no header chunk after them to hold a size.
  EXPECT_FALSE(ReadPictureSize(Write("c.png", "\x89PNG\r\n\x1a\n")).has_value());
  EXPECT_FALSE(ReadPictureSize((m_dir / "missing.png").string()).has_value());
}

TEST_F(HeaderFiles, JpegSizeComesFromTheFrameMarker) {
  const std::string soi = "\xff\xd8";
  // A segment length counts its own two bytes but not the marker: 16 here is 2 plus the 14 bytes
  // that follow. The explicit 14 is needed because the text contains zero bytes, where a plain
  // literal would end early.
  const std::string app0 = "\xff\xe0" + Be16(16) + std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14);
  const std::string dqt = "\xff\xdb" + Be16(4) + std::string("\0\0", 2);
  // A Huffman table marker sits in the frame-marker range but carries no size.
  const std::string dht = "\xff\xc4" + Be16(7) + std::string("\0\x7f\x7f\x7f\x7f", 5);
  // Length 17 is 2 for itself, 1 for the sample precision, 2 for the height, 2 for the width and
  // 10 for the three components. The height is stored before the width, so 480 comes first
  // although the expected size is 640 x 480.
  const std::string sof2 = "\xff\xc2" + Be16(17) + "\x08" + Be16(480) + Be16(640) + std::string("\x03\x01\x22\0\x02\x11\x01\x03\x11\x01", 10);
  // Extra 0xff bytes may stand before a marker as padding, and a reader has to step over them to
  // find the 0xc2.
  const std::string fill = "\xff\xff";
  const std::string eoi = "\xff\xd9";
  // A reader that took the Huffman table for a frame would find 0x7f7f at both size positions and
  // answer 32639 x 32639.
  EXPECT_EQ(ReadPictureSize(Write("a.jpg", soi + app0 + dqt + dht + fill + sof2 + eoi)), platform::Vec2(640, 480));
  EXPECT_FALSE(ReadPictureSize(Write("b.jpg", soi + app0 + eoi)).has_value()) << "no frame marker";
  EXPECT_FALSE(ReadPictureSize(Write("c.jpg", soi + app0 + "\xff\xda" + Be16(2) + sof2)).has_value())
      << "a frame after the scan start is not read";
  // The segment claims 400 bytes but the file ends right after the length field, so skipping by
  // the declared length would leave the buffer.
  EXPECT_FALSE(ReadPictureSize(Write("d.jpg", soi + "\xff\xe0" + Be16(400))).has_value()) << "cut short";
}

TEST_F(HeaderFiles, SvgSizeComesFromTheRootElement) {
  // Each case isolates one rule. Inches count as 96 units, so 2in x 1in is 192 x 96. Percentages
  // give no size of their own and the viewBox is used. With only a width, the viewBox supplies the
  // proportion: 200 * 50 / 100 gives a height of 100. The commented-out 1 x 1 element and the
  // data-width attribute must not be picked up, and an svg element inside another root does not
  // count.
  const std::pair<std::string, std::optional<platform::Vec2>> cases[] = {
      {"<svg width=\"100\" height=\"50\"></svg>", platform::Vec2(100, 50)},
      {"<?xml version=\"1.0\"?>\n<!-- <svg width=\"1\" height=\"1\"> -->\n<!DOCTYPE svg>\n"
       "<svg xmlns=\"http://www.w3.org/2000/svg\"\n  height='40'\n  width='30.5px'/>",
       platform::Vec2(30.5f, 40)},
      {"<svg width=\"2in\" height=\"1in\"/>", platform::Vec2(192, 96)},
      {"<svg width=\"100%\" height=\"100%\" viewBox=\"0 0 300 150\"/>", platform::Vec2(300, 150)},
      {"<svg viewBox=\"0,0,64,32\"/>", platform::Vec2(64, 32)},
      {"<svg width=\"200\" viewBox=\"-5 -5 100 50\"/>", platform::Vec2(200, 100)},
      {"<svg data-width=\"5\" width=\"8\" height=\"9\"/>", platform::Vec2(8, 9)},
      {"<svg:svg xmlns:svg=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"20\"/>", platform::Vec2(10, 20)},
      {"<svg/>", std::nullopt},
      {"<svg width=\"10\"/>", std::nullopt},
      {"<svg width=\"-10\" height=\"5\"/>", std::nullopt},
      {"<svg viewBox=\"0 0 0 10\"/>", std::nullopt},
      {"<html><svg width=\"1\" height=\"1\"/></html>", std::nullopt},
      {"<svg width=\"10\" height=\"20", std::nullopt},
      {"not a picture", std::nullopt},
  };
  int i = 0;
  for (const auto& [text, expected] : cases) {
    const auto got = ReadPictureSize(Write(Numbered("p", i++, ".svg"), text));
    EXPECT_EQ(got, expected) << "for " << text << "\n got " << Describe(got);
  }
}

// Builds a mono 16-bit PCM file, two bytes a sample, hence a sample rate of byteRate / 2. The
// declared data size is separate from the number of bytes written, so a case can make the header
// disagree with the file.
std::string Wav(uint32_t byteRate, uint32_t declaredData, uint32_t actualData, bool withList) {
  std::string fmt = "fmt " + Le32(16) + Le16(1) + Le16(1) + Le32(byteRate / 2) + Le32(byteRate) + Le16(2) + Le16(16);
  // An odd-sized chunk is padded to an even length.
  std::string list = withList ? "LIST" + Le32(5) + std::string("INFOx\0", 6) : "";
  // With the list chunk in front, a reader that skips only its declared 5 bytes lands on the
  // padding byte and misses this chunk.
  std::string data = "data" + Le32(declaredData) + std::string(actualData, '\0');
  std::string body = "WAVE" + fmt + list + data;
  return "RIFF" + Le32(static_cast<uint32_t>(body.size())) + body;
}

TEST_F(HeaderFiles, WavDurationIsDataSizeOverByteRate) {
  // The first case is 8000 bytes at 16000 a second, so 0.5. In the streamed case the bytes present
  // count instead of the declared size: 22050 / 88200 is 0.25. A byte rate of zero yields nothing
  // instead of a division.
  const std::pair<std::string, std::optional<float>> cases[] = {
      {Wav(16000, 8000, 8000, false), 0.5f},
      {Wav(16000, 16000, 16000, true), 1.0f},
      {Wav(88200, 0xffffffffu, 22050, false), 0.25f},  // streamed: the size field is unset
      {Wav(0, 100, 100, false), std::nullopt},
      {"RIFF" + Le32(4) + "WAVE", std::nullopt},
      {"RIFF" + Le32(20) + "WAVEdata" + Le32(4) + "abcd", std::nullopt},  // no format chunk
      {"RIFX", std::nullopt},
  };
  int i = 0;
  for (const auto& [bytes, expected] : cases) {
    const auto got = ReadClipDuration(Write(Numbered("c", i, ".wav"), bytes));
    // This has to be an ASSERT, because the value is dereferenced just below; when it fails, the
    // remaining cases do not run.
    ASSERT_EQ(got.has_value(), expected.has_value()) << "case " << i;
    if (expected) {
      EXPECT_FLOAT_EQ(*got, *expected) << "case " << i;
    }
    ++i;
  }
}

TEST_F(HeaderFiles, OggDurationIsTheLastGranuleOverTheRate) {
  const fs::path fixture = fs::path(SMK_SOURCE_DIR) / "tests/fixtures/audio/tone_half_second.ogg";
  const auto got = ReadClipDuration(fixture.string());
  ASSERT_TRUE(got.has_value());
  EXPECT_NEAR(*got, 0.5f, 1e-4f);

  std::ifstream in(fixture, std::ios::binary);
  // The extra parentheses around the first iterator are needed: without them the line would
  // declare a function named bytes.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Guards the fixed offsets below: substr and replace both count on the first page being there in
  // full.
  ASSERT_GT(bytes.size(), 200u);
  // Only the identification page: no audio page carries a position yet.
  EXPECT_FALSE(ReadClipDuration(Write("cut.ogg", bytes.substr(0, 58))).has_value());
  std::string other = bytes;
  // The first packet begins at byte 28, after the 27-byte page header and a one-entry segment
  // table. Seven bytes replace seven, so everything behind them keeps its place.
  other.replace(28, 7, "\x01theora");
  EXPECT_FALSE(ReadClipDuration(Write("video.ogg", other)).has_value()) << "not a Vorbis stream";
  EXPECT_FALSE(ReadClipDuration(Write("text.ogg", "hello")).has_value());
}

}  // namespace
