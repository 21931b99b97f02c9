// Loading templates, pictures, clips and the build list from a content folder written by the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/codecs.h"
#include "platform/resources.h"
#include "platform/scene_file.h"
#include "tests/platform/fixture.h"

namespace {

namespace fs = std::filesystem;

// The sample buffer must hold three bytes for each pixel. The value 7 has no meaning to the tests,
// which look at sizes and not at colours.
std::string Png(int w, int h) {
  const auto bytes = platform::EncodePng(platform::RgbImage{w, h, std::vector<uint8_t>(static_cast<size_t>(w * h * 3), 7)});
  return {bytes.begin(), bytes.end()};
}

std::string Svg(int w, int h) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"/>";
}

// Holds just a start marker, one frame header and an end marker, enough to read a size from but
// with no image data to decode. The length 11 is 2 for itself, 1 for precision, 4 for height and
// width, and 4 for the single component.
std::string Jpeg(int w, int h) {
  auto be16 = [](int v) { return std::string{static_cast<char>(v >> 8), static_cast<char>(v & 0xff)}; };
  return std::string("\xff\xd8\xff\xc0", 4) + be16(11) + "\x08" + be16(h) + be16(w) + std::string("\x01\x01\x11\x00", 4) +
         "\xff\xd9";
}

// One byte a sample, so the byte rate equals the sample rate and 0.25 seconds becomes 2000 data
// bytes. A fraction of a sample is cut off. In unsigned 8-bit audio 0x80 is the middle level,
// which makes the clip silent.
std::string Wav(float seconds) {
  auto le32 = [](uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
  };
  const uint32_t rate = 8000;
  const auto data = static_cast<uint32_t>(seconds * rate);
  std::string fmt = "fmt " + le32(16) + std::string("\x01\x00\x01\x00", 4) + le32(rate) + le32(rate) + std::string("\x01\x00\x08\x00", 4);
  std::string body = "WAVE" + fmt + "data" + le32(data) + std::string(data, '\x80');
  return "RIFF" + le32(static_cast<uint32_t>(body.size())) + body;
}

class ResourcesTest : public testing_support::PlatformTest {
 protected:
  platform::Resources& res() { return rt->GetResources(); }
  // Adds one for each matching line, so a line that contains the text twice still counts once. The
  // totals run from the last Clear of the log.
  size_t Warnings(const std::string& text) {
    size_t n = 0;
    for (const auto& l : rt->GetLog().Lines()) n += l.level == platform::LogLevel::Warning && l.text.find(text) != std::string::npos;
    return n;
  }
  size_t Errors() {
    size_t n = 0;
    for (const auto& l : rt->GetLog().Lines()) n += l.level == platform::LogLevel::Error;
    return n;
  }
};

TEST_F(ResourcesTest, SpritesAreFoundByPathWithoutExtensionAndShared) {
  WriteContent("pictures/fruit/apple.png", Png(12, 8));
  const platform::SpriteRef apple = res().LoadSprite("pictures/fruit/apple");
  // Stops the test here, since the lines below dereference the sprite.
  ASSERT_NE(apple, nullptr);
  EXPECT_EQ(apple->name, "apple");
  EXPECT_EQ(apple->path, "pictures/fruit/apple");
  EXPECT_EQ(apple->size, platform::Vec2(12, 8));
  EXPECT_TRUE(fs::path(apple->file).is_absolute()) << apple->file;
  EXPECT_TRUE(fs::exists(apple->file)) << apple->file;
  EXPECT_EQ(res().LoadSprite("pictures/fruit/apple"), apple) << "a loaded picture is shared";
  EXPECT_EQ(res().LoadSprite("pictures//fruit/./apple"), apple) << "the same path written differently";
  EXPECT_EQ(res().LoadSprite("pictures/fruit/pear"), nullptr);
  EXPECT_EQ(res().LoadSprite("pictures/fruit/apple.png"), nullptr) << "paths carry no extension";

  // A PNG wins over other kinds of the same name.
  WriteContent("pictures/both.svg", Svg(5, 5));
  // Written after the SVG and given another size: 3 x 4 in the result can come only from the PNG,
  // while 5 x 5 would mean the SVG was chosen.
  WriteContent("pictures/both.png", Png(3, 4));
  ASSERT_NE(res().LoadSprite("pictures/both"), nullptr);
  EXPECT_EQ(res().LoadSprite("pictures/both")->size, platform::Vec2(3, 4));
}

TEST_F(ResourcesTest, PathsThatLeaveTheContentFolderAreRefused) {
  WriteContent("pictures/a.png", Png(2, 2));
  // The folder lies next to the content folder and holds a real picture, so "../outside/b" leads
  // to an existing file. A null result then means the path was refused, not that nothing was
  // there.
  fs::create_directories(fs::path(m_content).parent_path() / "outside");
  std::ofstream(fs::path(m_content).parent_path() / "outside" / "b.png", std::ios::binary) << Png(2, 2);
  // The explicit length 12 keeps the zero byte and the x behind it. Built from the bare literal,
  // the string would stop at "pictures/a", which is a valid path to an existing picture, and the
  // case would fail.
  const std::string bad[] = {"../outside/b", "pictures/../../outside/b", "/pictures/a", m_content + "/pictures/a",
                             "pictures\\a", "c:pictures/a", "", "./", std::string("pictures/a\0x", 12)};
  for (const std::string& path : bad) {
    SCOPED_TRACE("path \"" + path + "\"");
    // Cleared for each path so that the count below covers this path alone.
    rt->GetLog().Clear();
    EXPECT_EQ(res().LoadSprite(path), nullptr);
    EXPECT_EQ(res().LoadClip(path), nullptr);
    EXPECT_EQ(res().LoadTemplate(path), nullptr);
    EXPECT_TRUE(res().LoadSprites(path).empty());
    // One warning for each of the four load calls above. FileOf is called after the count, so
    // nothing is asserted about what it logs.
    EXPECT_EQ(Warnings("refused resource path"), 4u);
    EXPECT_EQ(res().FileOf(path + ".png"), "");
  }
  // The plain path still loads after its rejected spellings, so a refusal is not remembered
  // against the picture itself.
  EXPECT_NE(res().LoadSprite("pictures/a"), nullptr);
}

TEST_F(ResourcesTest, FolderLoadsTakeTheFilesDirectlyInsideInNameOrder) {
  WriteContent("pictures/aisle/cherry.jpg", Jpeg(30, 20));
  WriteContent("pictures/aisle/banana.svg", Svg(64, 32));
  WriteContent("pictures/aisle/apple.png", Png(16, 16));
  WriteContent("pictures/aisle/apple-green.png", Png(16, 16));
  WriteContent("pictures/aisle/notes.txt", "not a picture");
  WriteContent("pictures/aisle/.hidden.png", Png(1, 1));
  WriteContent("pictures/aisle/sub/inner.png", Png(1, 1));
  WriteContent("pictures/aisle/broken.png", "garbage");
  const auto sprites = res().LoadSprites("pictures/aisle");
  std::vector<std::string> names;
  for (const auto& s : sprites) names.push_back(s->name);
  // The order follows names without their extension. Sorted by whole file name, "apple-green.png"
  // would come before "apple.png", because '-' sorts below '.'. The text file, the dot file, the
  // subfolder's picture and the unreadable PNG are left out.
  EXPECT_EQ(names, (std::vector<std::string>{"apple", "apple-green", "banana", "cherry"}));
  // The indexing below depends on this count.
  ASSERT_EQ(sprites.size(), 4u);
  EXPECT_EQ(sprites[2]->size, platform::Vec2(64, 32));
  EXPECT_EQ(sprites[3]->size, platform::Vec2(30, 20));
  EXPECT_EQ(sprites[0], res().LoadSprite("pictures/aisle/apple")) << "folder and single loads share the picture";
  EXPECT_EQ(Warnings("broken"), 1u) << "an unreadable picture is reported";
  // The result is dropped on purpose: this call and the single load after it only try the
  // unreadable file again, and the warning count must stay at 1.
  res().LoadSprites("pictures/aisle");
  EXPECT_EQ(res().LoadSprite("pictures/aisle/broken"), nullptr);
  EXPECT_EQ(Warnings("broken"), 1u) << "and reported once";
  EXPECT_TRUE(res().LoadSprites("pictures/none").empty());
}

TEST_F(ResourcesTest, ClipsCarryTheirDuration) {
  WriteContent("audio/sfx/pop.wav", Wav(0.25f));
  std::ifstream in(fs::path(SMK_SOURCE_DIR) / "tests/fixtures/audio/tone_half_second.ogg", std::ios::binary);
  WriteContent("audio/sfx/ding.ogg", std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  WriteContent("audio/sfx/readme.md", "x");
  // The clips come back by name, so "ding" is first although "pop" was written first, and the .md
  // file is skipped.
  const auto clips = res().LoadClips("audio/sfx");
  ASSERT_EQ(clips.size(), 2u);
  EXPECT_EQ(clips[0]->name, "ding");
  EXPECT_NEAR(clips[0]->duration, 0.5f, 1e-4f);
  EXPECT_EQ(clips[1]->name, "pop");
  // 2000 bytes at 8000 a second is exactly 0.25, so the comparison can be tight. The Ogg clip
  // above is a recorded fixture and gets a tolerance.
  EXPECT_FLOAT_EQ(clips[1]->duration, 0.25f);
  EXPECT_EQ(res().LoadClip("audio/sfx/pop"), clips[1]);
  EXPECT_EQ(res().LoadClip("audio/sfx/none"), nullptr);
}

TEST_F(ResourcesTest, TemplatesAreSharedAndBrokenOnesLogOnce) {
  WriteContent("templates/shop/Box.json", R"({"root": {"name": "Box", "children": [{"name": "Lid"}]}})");
  const platform::TemplateRef box = res().LoadTemplate("templates/shop/Box");
  ASSERT_NE(box, nullptr);
  ASSERT_NE(box->root, nullptr);
  EXPECT_EQ(box->root->Name(), "Box");
  EXPECT_EQ(box->path, "templates/shop/Box");
  // Equal refs mean one shared prototype, so a change made through one ref would show through the
  // other.
  EXPECT_EQ(res().LoadTemplate("templates/shop/Box"), box) << "the prototype is shared for the run";
  EXPECT_EQ(Errors(), 0u);

  WriteContent("templates/shop/Broken.json", R"({"root": 5})");
  EXPECT_EQ(res().LoadTemplate("templates/shop/Broken"), nullptr);
  // One bad file may log several errors, so the count is taken after the first attempt and the
  // second attempt must leave it unchanged.
  const size_t afterFirst = Errors();
  EXPECT_GE(afterFirst, 1u);
  EXPECT_TRUE(rt->GetLog().Contains("templates/shop/Broken.json"));
  EXPECT_EQ(res().LoadTemplate("templates/shop/Broken"), nullptr);
  EXPECT_EQ(Errors(), afterFirst) << "the failure is remembered and logged once";

  // Asked for twice, a template with no file leaves a single log entry, so a missing file is
  // remembered just as a malformed one is.
  EXPECT_EQ(res().LoadTemplate("templates/shop/Missing"), nullptr);
  EXPECT_EQ(res().LoadTemplate("templates/shop/Missing"), nullptr);
  EXPECT_EQ(rt->GetLog().Count("templates/shop/Missing"), 1u);
}

// The root of the template is an instance of the same template, so building it asks for the file
// while it is still being loaded. Both calls must return null, the second one after the failure is
// already known.
TEST_F(ResourcesTest, ATemplateThatContainsItselfFailsInsteadOfRecursing) {
  WriteContent("templates/Loop.json", R"({"root": {"template": "templates/Loop"}})");
  EXPECT_EQ(res().LoadTemplate("templates/Loop"), nullptr);
  EXPECT_TRUE(rt->GetLog().Contains("contains itself"));
  EXPECT_EQ(res().LoadTemplate("templates/Loop"), nullptr);
}

TEST_F(ResourcesTest, BuildListNamesTheScenesInOrder) {
  // The scene order matters, since the position in this list is the index passed to scene-loaded
  // listeners. An unknown key such as "note" is not an error.
  WriteContent("build.json", R"({"scenes": ["Menu", "Lobby", "bag"], "note": "ignored"})");
  std::vector<platform::LoadError> errors;
  const auto list = res().LoadBuildList(&errors);
  ASSERT_TRUE(list.has_value());
  EXPECT_EQ(*list, (std::vector<std::string>{"Menu", "Lobby", "bag"}));
  EXPECT_TRUE(errors.empty());
  // The scene path carries no extension, like the paths given to the load calls, whereas FileOf
  // takes a file name with its extension.
  EXPECT_EQ(res().ScenePath("Lobby"), "scenes/Lobby");
  EXPECT_NE(res().FileOf("build.json"), "");
  EXPECT_EQ(res().FileOf("scenes"), "") << "a folder is not a file";
}

TEST_F(ResourcesTest, MalformedBuildListsAreRejectedWithAnError) {
  // Each text breaks one rule: valid JSON, an object at the top, a "scenes" key, an array under
  // it, strings inside, no empty name and no name twice.
  const char* cases[] = {
      nullptr,  // no file
      "{\"scenes\": [\"Menu\"",
      "[\"Menu\"]",
      "{\"levels\": [\"Menu\"]}",
      "{\"scenes\": \"Menu\"}",
      "{\"scenes\": [\"Menu\", 3]}",
      "{\"scenes\": [\"\"]}",
      "{\"scenes\": [\"Menu\", \"Menu\"]}",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text ? text : "(no file)");
    // Removes the previous case's file, so the nullptr case really runs without one. Removing a
    // file that is not there is not an error.
    fs::remove(fs::path(m_content) / "build.json");
    if (text) WriteContent("build.json", text);
    std::vector<platform::LoadError> errors;
    EXPECT_FALSE(res().LoadBuildList(&errors).has_value());
    // Needed before front(), which must not be called on an empty vector.
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.front().file, "build.json");
    // Cleared so that Errors() counts the second call alone. That call has no vector to fill and
    // must log as many errors as the first one returned.
    rt->GetLog().Clear();
    EXPECT_FALSE(res().LoadBuildList().has_value());
    EXPECT_EQ(Errors(), errors.size()) << "without a list to fill, the errors are logged";
  }
}

}  // namespace
