/*
 * Checks what the scene loader does with field values that are well formed but not allowed, with
 * values of the wrong kind and with required references that are missing. Most tests splice JSON
 * members into a one-node scene holding a Gauge, build it and read two lists from the result:
 * errors, which make the build fail, and problems, which leave it usable with the field at its
 * default. Others go through Boot or the validator, where the findings end up in the log or in a
 * report. The depth tests use generated chains of nodes to reach the nesting limit from both
 * sides.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fixture.h"
#include "platform/validator.h"
#include "test_components.h"

using namespace testing_support;

namespace {

// One field of each checked kind.
class Gauge : public platform::Component {
 public:
  // The last argument sets the check for a field. Fields without one are still held to what their
  // type can store, which the wide numbers in the first test rely on.
  void VisitFields(platform::FieldVisitor& v) override {
    platform::Visit(v, "m_count", m_count, platform::Range{1, 9});
    platform::Visit(v, "m_plain", m_plain);
    platform::Visit(v, "m_level", m_level, platform::Range{0, 1});
    platform::Visit(v, "m_speed", m_speed);
    platform::Visit(v, "m_offset", m_offset);
    platform::Visit(v, "m_mood", m_mood);
    platform::Visit(v, "m_target", m_target, platform::Required);
    platform::Visit(v, "m_image", m_image, platform::Required);
    platform::Visit(v, "m_picture", m_picture, platform::Required);
    // For a list, Required asks for at least one entry and also for each entry to be set.
    platform::Visit(v, "m_steps", m_steps, platform::Required);
    platform::Visit(v, "m_quota", m_quota, platform::AtLeast(1));
  }
  // The defaults matter: a refused value must leave exactly these behind. Except for m_quota they
  // lie within their own limits.
  int m_count = 3;
  int m_plain = 5;
  float m_level = 0.5f;
  float m_speed = 2.0f;
  platform::Vec2 m_offset{4, 4};
  // Busy is 1, not 0, so a refused mood that fell back to zero instead of the default would be
  // noticed.
  Mood m_mood = Mood::Busy;
  platform::NodeRef m_target;
  platform::Ref<platform::Image> m_image;
  platform::SpriteRef m_picture;
  std::vector<platform::NodeRef> m_steps;
  int m_quota = 0;  // content must set it
};

// Every required reference set, so that a case shows only the problem it is about.
const char* kFilled =
    R"("m_target": "Canvas", "m_image": "Canvas", "m_picture": "pics/dot", "m_steps": ["Canvas"], "m_quota": 1)";

class FieldChecksTest : public PlatformTest {
 protected:
  void SetUp() override {
    // The base creates the content folder and the runtime, which the lines below need.
    PlatformTest::SetUp();
    RegisterTestComponents(rt->Registry());
    rt->Registry().Add<Gauge>("Gauge");
    // Gives the "pics/dot" of kFilled a file to resolve to; references leave out the extension.
    WriteContent("pics/dot.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)");
  }
  platform::BuildResult Build(const std::string& members) {
    // The Image stands on the same node so that "m_image": "Canvas" finds one. `members` is pasted
    // in after a comma and so must not be empty.
    const std::string text = R"({"roots": [{"name": "Canvas", "components": [{"type": "Image"},
        {"type": "Gauge", )" + members + "}]}]}";
    return platform::SceneBuilder(*rt).BuildScene(nlohmann::json::parse(text), "scenes/Test.json");
  }
  // The reference points into the built tree and is valid only while the result keeps that tree
  // alive.
  static Gauge& GaugeOf(const platform::BuildResult& b) { return *b.roots.at(0)->GetComponent<Gauge>(); }
  // Joins all entries into one text, used both for searching and as the failure message.
  static std::string Lines(const std::vector<platform::LoadError>& list) {
    std::string out;
    for (const auto& e : list) out += e.ToString() + "\n";
    return out;
  }
};

TEST_F(FieldChecksTest, RefusedValuesKeepTheDefaultAndAreReportedWithFileNodeAndField) {
  struct Case {
    // A single JSON member, written as it would stand in the scene file.
    const char* member;
    const char* expected;  // part of the one problem line
  };
  // Some of the wide numbers would pass if they were cut to 32 bits: 4294967297 is 2^32 + 1 and
  // would become 1, and 4294967296 would become 0, which is Calm. 1e39 fits a double but not a
  // float, whose limit is about 3.4e38. 7.0e0 is accepted for an int because its value is whole,
  // and -2147483648 because it is the lowest int itself.
  const Case cases[] = {
      {R"("m_count": 0)", "field \"Gauge.m_count\": 0 is outside the range 1 to 9"},
      {R"("m_count": 10)", "Gauge.m_count\": 10 is outside the range 1 to 9"},
      {R"("m_count": 7.0e0)", nullptr},
      {R"("m_count": 9)", nullptr},
      // Wide values are range-checked before they are narrowed, never wrapped.
      {R"("m_plain": 4294967297)", "Gauge.m_plain\": 4294967297 is outside the range -2147483648 to 2147483647"},
      {R"("m_plain": 18446744073709551615)", "18446744073709551615 is outside the range -2147483648"},
      {R"("m_plain": -2147483649)", "-2147483649 is outside"},
      {R"("m_plain": 1e300)", "1e+300 is outside"},
      {R"("m_plain": -2147483648)", nullptr},
      {R"("m_level": 1.5)", "Gauge.m_level\": 1.5 is outside the range 0 to 1"},
      {R"("m_level": -0.01)", "is outside the range 0 to 1"},
      {R"("m_speed": 1e300)", "Gauge.m_speed\": 1e+300 is not a finite single-precision number"},
      {R"("m_offset": [1, 1e39])", "Gauge.m_offset\": [1,1e+39] holds a number that is not a finite"},
      {R"("m_mood": 2)", "Gauge.m_mood\": 2 is not one of Calm (0) or Busy (1)"},
      {R"("m_mood": -1)", "-1 is not one of Calm (0) or Busy (1)"},
      {R"("m_mood": 4294967296)", "4294967296 is not one of"},
      {R"("m_mood": "Sleepy")", "Gauge.m_mood\": \"Sleepy\" is not one of Calm (0) or Busy (1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    const auto built = Build(std::string(c.member) + ", " + kFilled);
    // A refused value is a problem and not an error, so the build must succeed in every case.
    ASSERT_TRUE(built.Ok()) << Lines(built.errors);
    if (!c.expected) {
      EXPECT_TRUE(built.problems.empty()) << Lines(built.problems);
      // Accepted values differ from the defaults, so the comparison below is for refused ones
      // only.
      continue;
    }
    // Exactly one problem: kFilled satisfies the required fields, and the refused value must be
    // reported only once.
    ASSERT_EQ(1u, built.problems.size()) << Lines(built.problems);
    const std::string line = built.problems[0].ToString();
    EXPECT_NE(std::string::npos, line.find(c.expected)) << line;
    EXPECT_NE(std::string::npos, line.find("scenes/Test.json: node \"Canvas\"")) << line;
    const Gauge& g = GaugeOf(built);
    // A Gauge that was never loaded supplies the expected values. All six fields are compared, so
    // a refusal that disturbed a neighbouring field would show too.
    const Gauge defaults;
    EXPECT_EQ(defaults.m_count, g.m_count);
    EXPECT_EQ(defaults.m_plain, g.m_plain);
    EXPECT_EQ(defaults.m_level, g.m_level);
    EXPECT_EQ(defaults.m_speed, g.m_speed);
    EXPECT_EQ(defaults.m_offset, g.m_offset);
    EXPECT_EQ(defaults.m_mood, g.m_mood);
  }
}

TEST_F(FieldChecksTest, AcceptedValuesAndEnumNames) {
  // 9 and 1 are the upper ends of their ranges, which count as inside. The level is written as an
  // integer and must still load into a float.
  const auto built = Build(std::string(R"("m_count": 9, "m_plain": -7, "m_level": 1, "m_mood": "Calm", )") + kFilled);
  ASSERT_TRUE(built.Ok()) << Lines(built.errors);
  EXPECT_TRUE(built.problems.empty()) << Lines(built.problems);
  const Gauge& g = GaugeOf(built);
  EXPECT_EQ(9, g.m_count);
  EXPECT_EQ(-7, g.m_plain);
  EXPECT_EQ(1.0f, g.m_level);
  EXPECT_EQ(Mood::Calm, g.m_mood);
  // The path "Canvas" leads back to the node that holds the Gauge.
  EXPECT_EQ(built.roots[0].get(), g.m_target.get());
  EXPECT_EQ(1u, g.m_steps.size());
  // The temporary result lives until the comparison is done, so reading through GaugeOf is valid
  // here.
  EXPECT_EQ(Mood::Busy, GaugeOf(Build(std::string(R"("m_mood": 1, )") + kFilled)).m_mood);
}

TEST_F(FieldChecksTest, WrongKindsStayLoadErrors) {
  // These values have no meaning for their field's type, such as a fraction for an int, so the
  // build fails instead of falling back to the default.
  for (const char* member : {R"("m_count": 2.5)", R"("m_mood": 0.5)", R"("m_mood": true)", R"("m_level": "high")"}) {
    SCOPED_TRACE(member);
    const auto built = Build(std::string(member) + ", " + kFilled);
    EXPECT_FALSE(built.Ok());
  }
}

TEST_F(FieldChecksTest, RequiredReferencesMustBeSet) {
  // Three of the five checked fields are left out altogether and m_steps is an empty list; both
  // ways count as not set.
  const auto none = Build(R"("m_target": "", "m_steps": [])");
  ASSERT_TRUE(none.Ok()) << Lines(none.errors);
  const std::string lines = Lines(none.problems);
  for (const char* field : {"m_target\": is required", "m_image\": is required", "m_picture\": is required",
                            "m_steps\": needs one entry or more",
                            "m_quota\": is not set, and its default 0 is outside the range from 1"})
    EXPECT_NE(std::string::npos, lines.find(field)) << lines;
  // One problem for each of the five fields, and none for the fields without a requirement.
  EXPECT_EQ(5u, none.problems.size()) << lines;

  const auto hole = Build(R"("m_target": "Canvas", "m_image": "Canvas", "m_picture": "pics/dot",
                              "m_steps": ["Canvas", ""], "m_quota": 2)");
  ASSERT_EQ(1u, hole.problems.size()) << Lines(hole.problems);
  // Entries are numbered from zero, so the hole in second place is [1]; the first entry is set and
  // must not be reported.
  EXPECT_NE(std::string::npos, hole.problems[0].ToString().find("field \"Gauge.m_steps[1]\": is required"));

  // A copy of a built subtree is not content: nothing is checked again.
  platform::SceneBuilder(*rt).Copy(*none.roots[0]);
  // The builds above handed their problems back in the result and left the log alone, so this text
  // could only have come from the copy.
  EXPECT_FALSE(rt->GetLog().Contains("required"));
}

TEST_F(FieldChecksTest, ALoadedSceneLogsRefusedValuesAndStillPlays) {
  WriteContent("build.json", R"({"scenes": ["Shop"]})");
  WriteContent("scenes/Shop.json", R"({"roots": [{"name": "Canvas", "components": [{"type": "Image"},
      {"type": "Gauge", "m_count": 12, "m_target": "Canvas", "m_image": "Canvas", "m_picture": "pics/dot",
       "m_steps": ["Canvas"], "m_quota": 1}]}]})");
  // Boot takes the scene from the build list. Nobody receives a build result on this path, so the
  // refusal has to appear in the log.
  ASSERT_TRUE(rt->Boot());
  EXPECT_EQ("Shop", rt->Scenes().ActiveSceneName());
  EXPECT_TRUE(rt->GetLog().Contains(
      "scenes/Shop.json: node \"Canvas\", field \"Gauge.m_count\": 12 is outside the range 1 to 9; the field keeps its "
      "default"));
  ASSERT_NE(nullptr, Find("Canvas"));
  // 12 was refused, so the default 3 stands.
  EXPECT_EQ(3, Find("Canvas")->GetComponent<Gauge>()->m_count);
}

// `depth` nodes, each the only child of the one before; `inner` goes under the last.
std::string Chain(int depth, const std::string& inner = "") {
  std::string text;
  // Opens every level, then closes them in a second loop, so a huge depth costs no stack here.
  // Chain(2) gives {"name": "N", "children": [{"name": "N", "children": []}]}.
  for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
  text += inner;
  for (int i = 0; i < depth; ++i) text += "]}";
  return text;
}
std::string Nested(int depth) { return R"({"roots": [)" + Chain(depth) + "]}"; }

TEST_F(FieldChecksTest, DeepTreesAreRefusedWithoutRecursingIntoThem) {
  // Exactly the limit is still accepted; the next build goes one level beyond it.
  const auto ok = platform::SceneBuilder(*rt).BuildScene(nlohmann::json::parse(Nested(platform::kMaxNodeDepth)), "a.json");
  EXPECT_TRUE(ok.Ok()) << Lines(ok.errors);

  const auto deep = platform::SceneBuilder(*rt).BuildScene(nlohmann::json::parse(Nested(platform::kMaxNodeDepth + 1)), "a.json");
  // A single error, although a message for each node or parent on the way would be conceivable.
  ASSERT_EQ(1u, deep.errors.size()) << Lines(deep.errors);
  EXPECT_NE(std::string::npos, deep.errors[0].ToString().find("nested deeper than 64 levels"));

  // Deep enough to overflow the stack of a recursive reader; the validator goes through the same builder.
  WriteContent("build.json", R"({"scenes": ["Deep"]})");
  WriteContent("scenes/Deep.json", Nested(200000));
  const platform::ValidationReport report = platform::ValidateContent(*rt);
  EXPECT_NE(std::string::npos, Lines(report.errors).find("scenes/Deep.json: node \"N/N/N"));

  // A template instance counts the template's own levels.
  WriteContent("templates/Tall.json", R"({"root": )" + Chain(40) + "}");
  // 30 levels outside and 40 in the template are each below 64, but together they make 70.
  const std::string outer = R"({"roots": [)" + Chain(30, R"({"template": "templates/Tall"})") + "]}";
  const auto tall = platform::SceneBuilder(*rt).BuildScene(nlohmann::json::parse(outer), "b.json");
  EXPECT_NE(std::string::npos, Lines(tall.errors).find("nests the nodes deeper than 64 levels")) << Lines(tall.errors);
}

TEST_F(FieldChecksTest, ValidatorNamesSymlinkedFilesByTheirOwnPath) {
  namespace fs = std::filesystem;
  WriteContent("build.json", R"({"scenes": ["Linked"]})");
  // The target has another name and lies outside the content folder, so a validator that followed
  // the link to its real path would not find it among the content.
  const fs::path outside = fs::path(FreshDir("elsewhere")) / "Real.json";
  {
    std::FILE* f = std::fopen(outside.string().c_str(), "wb");
    const std::string text = R"({"roots": [{"name": "Canvas"}]})";
    std::fwrite(text.data(), 1, text.size(), f);
    // Closing flushes the text, so the file is complete before the validator reads it through the
    // link.
    std::fclose(f);
  }
  fs::create_directories(fs::path(m_content) / "scenes");
  fs::create_symlink(outside, fs::path(m_content) / "scenes" / "Linked.json");
  const platform::ValidationReport report = platform::ValidateContent(*rt);
  EXPECT_TRUE(report.Ok()) << Lines(report.errors);
  // The build list and the linked scene.
  EXPECT_EQ(2, report.filesChecked);
}

}  // namespace
