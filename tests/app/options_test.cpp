/*
 * Checks how command-line arguments become an options value, without starting the game.
 * ParseOptions gets the arguments with no program name before them and returns the options
 * together with an error text. Ok() tells whether the line was accepted, so the tests look at it
 * before they trust the options. The help text is checked apart, as plain text with one entry to a
 * line.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using app::ParseOptions;

TEST(AppOptions, DefaultsWithoutArguments) {
  const auto r = ParseOptions({});
  ASSERT_TRUE(r.Ok()) << r.error;
  EXPECT_FALSE(r.options.headless);
  EXPECT_FALSE(r.options.frames.has_value());
  EXPECT_EQ(r.options.contentDir, "./content");
  EXPECT_EQ(r.options.dataDir, "");
  EXPECT_EQ(r.options.seed, 1u);
  EXPECT_EQ(r.options.width, 1280);
  EXPECT_EQ(r.options.height, 720);
}

// One long line mixes both spellings, "--name value" and "--name=value", and gives --frames twice:
// first 120, then 0.
TEST(AppOptions, GoodCommandLines) {
  const auto r = ParseOptions({"--headless", "--frames", "120", "--data-dir", "/tmp/d", "--content=pack", "--scene",
                               "Lobby", "--seed", "18446744073709551615", "--script", "s.txt", "--screenshot",
                               "shot.png", "--size", "2400x1080", "--frames=0"});
  ASSERT_TRUE(r.Ok()) << r.error;
  const auto& o = r.options;
  EXPECT_TRUE(o.headless);
  // An explicit 0 must stay distinct from no --frames at all, so presence is asserted before the
  // value is read.
  ASSERT_TRUE(o.frames.has_value());
  EXPECT_EQ(*o.frames, 0) << "the last of repeated options wins";
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.contentDir, "pack");
  EXPECT_EQ(o.scene, "Lobby");
  // This is 2^64 - 1, the largest unsigned 64-bit value, so a seed parsed through a signed type
  // would fail here.
  EXPECT_EQ(o.seed, 18446744073709551615ull);
  EXPECT_EQ(o.script, "s.txt");
  EXPECT_EQ(o.screenshot, "shot.png");
  EXPECT_EQ(o.width, 2400);
  EXPECT_EQ(o.height, 1080);

  EXPECT_TRUE(ParseOptions({"--validate"}).options.validate);
  EXPECT_TRUE(ParseOptions({"--help"}).options.help);
}

TEST(AppOptions, BadCommandLinesNameTheOption) {
  struct Case {
    std::vector<std::string> args;
    std::string expected;  // part of the error text
  };
  // A following option is never taken as a value, so "--frames --headless" lacks one, while "-5"
  // is taken as the value and then rejected as a number. The twenty-digit count is beyond 64 bits
  // and must be an error, not wrap around.
  const Case cases[] = {
      {{"--fast"}, "unknown option --fast"},
      {{"--fast=1"}, "unknown option --fast"},
      {{"-h"}, "unexpected argument \"-h\""},
      {{"content"}, "unexpected argument \"content\""},
      {{"--frames"}, "option --frames needs a value N"},
      {{"--frames", "--headless"}, "option --frames needs a value N"},
      {{"--content", "--headless"}, "option --content needs a value DIR"},
      {{"--frames", "ten"}, "option --frames needs a whole number of frames >= 0, got \"ten\""},
      {{"--frames", "-5"}, "option --frames needs a whole number of frames >= 0, got \"-5\""},
      {{"--frames", "12x"}, "got \"12x\""},
      {{"--frames", "99999999999999999999"}, "option --frames"},
      {{"--seed", "-1"}, "option --seed needs a whole number >= 0, got \"-1\""},
      {{"--seed", "1.5"}, "option --seed"},
      {{"--size", "1280"}, "option --size needs WIDTHxHEIGHT"},
      {{"--size", "0x720"}, "option --size"},
      {{"--size", "1280x"}, "option --size"},
      {{"--size", "x720"}, "option --size"},
      {{"--size", "20000x720"}, "option --size"},
      {{"--size", "-1280x720"}, "option --size"},
      {{"--headless=yes"}, "option --headless takes no value"},
      {{"--data-dir="}, "option --data-dir needs a non-empty value"},
      {{"--script", ""}, "option --script needs a non-empty value"},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    const auto r = ParseOptions(c.args);
    EXPECT_FALSE(r.Ok()) << "args: " << line;
    // Only a part of the message is compared, so wording around it can change freely.
    EXPECT_NE(r.error.find(c.expected), std::string::npos)
        << "args: " << line << "\n  expected part: " << c.expected << "\n  got: " << r.error;
  }
}

TEST(AppOptions, HelpListsEveryOptionOnItsOwnLine) {
  const std::string help = app::HelpText("supermarket");
  for (const char* name : {"--headless", "--frames N", "--data-dir DIR", "--content DIR", "--scene NAME", "--seed N",
                           "--script FILE", "--screenshot FILE", "--size WxH", "--validate", "--help"}) {
    // The two leading spaces find the indented entry, not a mention inside a sentence.
    const size_t at = help.find(std::string("  ") + name);
    ASSERT_NE(at, std::string::npos) << "missing " << name << " in:\n" << help;
    const size_t eol = help.find('\n', at);
    // Counted from the indent, "  --help" takes 8 characters and the line must exceed 6 + 4 = 10,
    // so at least three more have to follow the name.
    EXPECT_GT(eol - at, std::string(name).size() + 4) << "no description for " << name;
  }
}

}  // namespace
