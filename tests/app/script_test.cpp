/*
 * Tests the script language from text to played frames. ParseScript turns each command line into
 * one entry of a list, or returns an error and an empty list. The ScriptRun tests hand that list
 * to a ScriptRunner, and RunFrames drives it against a small scene with simulated input. Results
 * are read from outside: the exit status, the error text, the runtime's frame count and the
 * journal the probe component writes to. The journal outlives a single test, so the fixture
 * empties it before booting.
 */
#include "app/script.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/app.h"
#include "app/backend.h"
#include "tests/support/test_runtime.h"
// test_components.h uses platform::Node without including its header.
#include "tests/platform/test_components.h"

namespace {

using app::ParseScript;
using app::ScriptOp;
using game_test::TestRuntime;
using testing_support::Journal;

// Joins the entries in order with a space after each one, the last included, which is why the
// expected strings below end in a space.
std::string JournalText() {
  std::string out;
  for (const auto& j : Journal()) out += j + " ";
  return out;
}

TEST(ScriptParse, EveryCommandWithItsArguments) {
  const auto r = ParseScript(
      "# a comment\n"
      "\n"
      "wait 30\n"
      "tap Canvas/Main/Cart   # trailing comment\n"
      "press \"Canvas/Big Button\" 0.5\n"
      "drag Canvas/A Canvas/B\n"
      "drag Canvas/A Canvas/B 4\n"
      "dragby Canvas/A -120 40.5 3\r\n"
      "key S\n"
      "expect-scene Lobby\n"
      "expect-log  item #2 added  \n"
      "expect-active Canvas/Main/Cart 0\n"
      "expect-text Canvas/Title Let's play shop!\n"
      "expect-file ptddata.txt\n"
      "screenshot out.png\n"
      "quit");
  ASSERT_TRUE(r.Ok()) << r.error;
  const auto& c = r.script.commands;
  ASSERT_EQ(c.size(), 14u);
  EXPECT_EQ(c[0].op, ScriptOp::Wait);
  EXPECT_EQ(c[0].frames, 30);
  EXPECT_EQ(c[0].line, 3);
  EXPECT_EQ(c[1].path, "Canvas/Main/Cart");
  EXPECT_EQ(c[2].path, "Canvas/Big Button");
  // Durations are given in seconds and stored as frames at 60 per second: 0.5 * 60 = 30.
  EXPECT_EQ(c[2].frames, 30) << "a press of 0.5 s holds for 30 frames";
  EXPECT_EQ(c[3].steps, 10) << "default drag steps";
  EXPECT_EQ(c[3].path2, "Canvas/B");
  EXPECT_EQ(c[4].steps, 4);
  EXPECT_FLOAT_EQ(c[5].dx, -120.0f);
  EXPECT_FLOAT_EQ(c[5].dy, 40.5f);
  EXPECT_EQ(c[5].steps, 3);
  EXPECT_EQ(c[6].arg, "S");
  EXPECT_EQ(c[7].arg, "Lobby");
  // A # starts a comment after a tap but is part of the text here, and the blanks around the text
  // are trimmed.
  EXPECT_EQ(c[8].arg, "item #2 added") << "the text runs to the end of the line";
  EXPECT_FALSE(c[9].flag);
  EXPECT_EQ(c[10].path, "Canvas/Title");
  EXPECT_EQ(c[10].arg, "Let's play shop!");
  EXPECT_EQ(c[11].arg, "ptddata.txt");
  EXPECT_EQ(c[12].arg, "out.png");
  EXPECT_EQ(c[13].op, ScriptOp::Quit);
  EXPECT_EQ(c[13].line, 16);
}

// Besides wrong counts of arguments, the cases cover values a number parser may let through: nan
// and inf, a zero duration or step count, and a press of 5000 seconds, which is over the limit.
// Command names are case-sensitive, so WAIT is unknown.
TEST(ScriptParse, SyntaxErrorsNameTheLine) {
  struct Case {
    const char* text;
    const char* expected;  // the whole message starts with this
  };
  const Case cases[] = {
      {"jump 3", "script line 1: unknown command \"jump\""},
      {"wait 1\n\n# fine\nwait", "script line 4: wait needs one frame count"},
      {"wait x", "script line 1: wait: \"x\" is not a whole number of frames >= 0"},
      {"wait -1", "script line 1: wait: \"-1\""},
      {"wait 1 2", "script line 1: wait needs one frame count"},
      {"tap", "script line 1: tap needs one node path"},
      {"tap \"Canvas/Main", "script line 1: tap: unterminated quote"},
      {"press Canvas/A", "script line 1: press needs a node path and a duration"},
      {"press Canvas/A 0", "script line 1: press: \"0\" is not a duration"},
      {"press Canvas/A nan", "script line 1: press: \"nan\""},
      {"press Canvas/A 5000", "script line 1: press: \"5000\""},
      {"drag Canvas/A", "script line 1: drag needs two node paths"},
      {"drag Canvas/A Canvas/B 0", "script line 1: drag: \"0\" is not a step count"},
      {"dragby Canvas/A 10", "script line 1: dragby needs a node path and a distance DX DY"},
      {"dragby Canvas/A ten 5", "script line 1: dragby: \"ten\" is not a number"},
      {"dragby Canvas/A 1 inf", "script line 1: dragby: \"inf\" is not a number"},
      {"key", "script line 1: key needs one argument"},
      {"key S T", "script line 1: key needs one argument"},
      {"expect-scene", "script line 1: expect-scene needs one argument"},
      {"expect-log   ", "script line 1: expect-log needs a text"},
      {"expect-active Canvas/A", "script line 1: expect-active needs a node path and 0 or 1"},
      {"expect-active Canvas/A yes", "script line 1: expect-active: \"yes\" is neither 0 nor 1"},
      {"expect-text Canvas/Title", "script line 1: expect-text needs a text after the node path"},
      {"expect-text", "script line 1: expect-text needs a node path and a text"},
      {"expect-file", "script line 1: expect-file needs one argument"},
      {"expect-pos Canvas/A 1 2", "script line 1: expect-pos needs a node path, X, Y and a tolerance"},
      {"expect-pos Canvas/A 1 2 -1", "script line 1: expect-pos: \"-1\" is not a tolerance of 0 or more"},
      {"expect-pos Canvas/A 1 nan 1", "script line 1: expect-pos: \"nan\" is not a number"},
      {"expect-behind Canvas/A", "script line 1: expect-behind needs two node paths"},
      {"screenshot", "script line 1: screenshot needs one argument"},
      {"quit now", "script line 1: quit takes no argument"},
      {"wait 1\r\nwait 2\r\nWAIT 3\r\n", "script line 3: unknown command \"WAIT\""},
  };
  for (const auto& c : cases) {
    const auto r = ParseScript(c.text);
    EXPECT_FALSE(r.Ok()) << "script: " << c.text;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test; a
    // case may leave out the rest of the message.
    EXPECT_EQ(r.error.rfind(c.expected, 0), 0u) << "script: " << c.text << "\n  expected: " << c.expected
                                                << "\n  got:      " << r.error;
    // Some cases have valid commands before the bad line, such as the "wait 1" that precedes a
    // bare "wait"; those must be dropped too, so that a broken script is never half played.
    EXPECT_TRUE(r.script.commands.empty()) << "nothing of a bad script is kept";
  }
}

// A file that cannot be read gets a message of its own with no line number, since no line was
// parsed.
TEST(ScriptParse, MissingFileIsReported) {
  const auto r = app::LoadScript("/nonexistent/smk/script.txt");
  EXPECT_EQ(r.error, "script file \"/nonexistent/smk/script.txt\" cannot be read");
}

// Scripts played on a small scene through the real frame loop.
class ScriptRun : public ::testing::Test {
 protected:
  // Component types and scenes have to be in place before Boot, which loads Play by name.
  void SetUp() override {
    Journal().clear();
    m_t.Register(testing_support::RegisterTestComponents);
    // The tests rely on this layout. Box comes before Goal, so they are siblings 0 and 1 for
    // expect-behind, and only Box carries a probe that writes to the journal. Inner is not
    // switched off itself; it is inactive only through its parent Hidden.
    m_t.AddScene("Play", R"({"roots": [{"name": "Canvas", "children": [
        {"name": "Box", "pos": [-300, 0], "size": [200, 200],
         "components": [{"type": "Image"}, {"type": "PointerProbe", "m_types": [0, 1, 2, 3, 4, 5]}]},
        {"name": "Goal", "pos": [300, 100], "size": [100, 100], "components": [{"type": "Image"}]},
        {"name": "Hidden", "active": false, "children": [{"name": "Inner"}]},
        {"name": "Label", "components": [{"type": "TextLabel", "text": "Hello there"}]}]}]})");
    m_t.AddScene("Other", R"({"roots": [{"name": "Canvas"}]})");
    ASSERT_TRUE(m_t.Boot("Play")) << m_t.LogText();
  }

  // Runs a script the way the program does; returns the exit status.
  int Run(const std::string& text, int64_t limit = -1) {
    // EXPECT is used because ASSERT returns without a value and does not compile in a function
    // that returns int. After a parse error the list is empty, so the run below has nothing to
    // play.
    auto parsed = ParseScript(text);
    EXPECT_TRUE(parsed.Ok()) << parsed.error;
    // Each call gets a new runner but keeps the runtime, so the scene and the frame count carry
    // over from one Run to the next within a test.
    app::ScriptRunner runner(std::move(parsed.script), m_t.Rt(), m_t.Input());
    std::ostringstream err;
    app::FixedFrameHost host;
    // The default limit of -1 sets no bound; a limit of 0 or more ends the run after that many
    // frames.
    const int status = app::RunFrames(m_t.Rt(), m_t.Input(), &runner, limit, host, err);
    // Replaced on every call, so a loop over cases sees the message of the latest run only.
    m_err = err.str();
    return status;
  }
  // Counts from the start of the runtime, and booting adds no frame, so after one Run it equals
  // the frames the script used.
  uint64_t Frames() { return m_t.Rt().FrameCount(); }
  // The probe keeps the last pointer event it received, from which the drag tests read the end
  // position.
  testing_support::PointerProbe* Probe() { return m_t.Get<testing_support::PointerProbe>("Canvas/Box"); }

  TestRuntime m_t;
  std::string m_err;
};

TEST_F(ScriptRun, TapTakesOneFrameAndReachesTheNode) {
  EXPECT_EQ(Run("tap Canvas/Box"), 0) << m_err;
  EXPECT_EQ(Frames(), 1u);
  EXPECT_EQ(JournalText(), "Box:down Box:up Box:click ");
}

// "wait 0" at the end takes no frame: 5 + 1 + 30 = 36 in total.
TEST_F(ScriptRun, WaitsAndPressesCountFrames) {
  EXPECT_EQ(Run("wait 5\npress Canvas/Box 0.5\nwait 0"), 0) << m_err;
  // 5 waiting, then the down frame and 30 held frames ending with the release.
  EXPECT_EQ(Frames(), 36u);
  EXPECT_EQ(JournalText(), "Box:down Box:up Box:click ");
}

TEST_F(ScriptRun, DragMovesFromNodeToNode) {
  EXPECT_EQ(Run("drag Canvas/Box Canvas/Goal 4"), 0) << m_err;
  EXPECT_EQ(Frames(), 6u) << "down, 4 moves, up";
  // The moves may add entries of their own between the begin and the end of the drag, so only the
  // presence of the first and the place of the last are checked.
  EXPECT_NE(JournalText().find("Box:begin-drag"), std::string::npos) << JournalText();
  EXPECT_EQ(Journal().back(), "Box:end-drag");
  const platform::Vec2 goal = platform::InputDriver::PointOf(*m_t.Find("Canvas/Goal"));
  EXPECT_FLOAT_EQ(Probe()->last.position.x, goal.x);
  EXPECT_FLOAT_EQ(Probe()->last.position.y, goal.y);
}

// The distance is added to the node's screen point as it is, without scaling: the drag ends at x +
// 50 and y - 30.
TEST_F(ScriptRun, DragByMovesByScreenPixels) {
  const platform::Vec2 start = platform::InputDriver::PointOf(*m_t.Find("Canvas/Box"));
  EXPECT_EQ(Run("dragby Canvas/Box 50 -30 2"), 0) << m_err;
  EXPECT_EQ(Journal().back(), "Box:end-drag");
  EXPECT_FLOAT_EQ(Probe()->last.position.x, start.x + 50);
  EXPECT_FLOAT_EQ(Probe()->last.position.y, start.y - 30);
}

TEST_F(ScriptRun, KeyGoesDownForOneFrame) {
  EXPECT_EQ(Run("key S"), 0) << m_err;
  EXPECT_EQ(Frames(), 1u);
  // The key must not stay held after the script, or commands that follow would run with it down.
  EXPECT_FALSE(m_t.Rt().GetInput().GetKey("S")) << "released again";
}

// The log line is written before the script starts, so expect-log also looks at earlier lines, and
// a part of the line is enough. The position is off by 0.5 on both axes with a tolerance of 0.5,
// which passes only if each axis is compared on its own and the bound is inclusive; the straight
// distance would be about 0.71.
TEST_F(ScriptRun, ExpectationsThatHold) {
  m_t.Log().Info("cart has 3 items");
  EXPECT_EQ(Run("expect-scene Play\n"
                "expect-log has 3 items\n"
                "expect-active Canvas/Box 1\n"
                "expect-active Canvas/Hidden/Inner 0\n"
                "expect-text Canvas/Label Hello there\n"
                "expect-pos Canvas/Goal 299.5 100.5 0.5\n"
                "expect-behind Canvas/Box Canvas/Goal\n"),
            0)
      << m_err;
  EXPECT_EQ(Frames(), 0u) << "expectations take no frame";
}

TEST_F(ScriptRun, FailedExpectationsSayWhatWasExpectedAndFound) {
  struct Case {
    const char* script;
    const char* message;
  };
  // expect-text compares the whole text, so "Hello" does not match "Hello there", unlike the
  // partial match of expect-log. For expect-pos, y is off by 10 with a tolerance of 5.
  // expect-behind needs a common parent, because sibling positions mean nothing across parents.
  const Case cases[] = {
      {"wait 1\nexpect-text Canvas/Label Hello",
       "script line 2: expect-text: expected \"Canvas/Label\" to show \"Hello\", found \"Hello there\""},
      {"expect-text Canvas/Box Hi", "script line 1: expect-text: node \"Canvas/Box\" has no TextLabel"},
      {"expect-active Canvas/Hidden 1",
       "script line 1: expect-active: expected \"Canvas/Hidden\" active in hierarchy = 1, found 0"},
      {"tap Canvas/Nope", "script line 1: tap: node \"Canvas/Nope\" not found in the scene or the persistent tree"},
      {"drag Canvas/Box Canvas/Nope", "script line 1: drag: node \"Canvas/Nope\" not found"},
      {"expect-log never written", "script line 1: expect-log: expected a log line containing \"never written\""},
      {"expect-file nothing.txt", "script line 1: expect-file: expected file \"nothing.txt\" in the data folder"},
      {"expect-pos Canvas/Goal 300 90 5",
       "script line 1: expect-pos: expected \"Canvas/Goal\" at (300, 90) within 5, found (300, 100)"},
      {"expect-behind Canvas/Goal Canvas/Box",
       "script line 1: expect-behind: expected \"Canvas/Goal\" drawn behind \"Canvas/Box\", found sibling 1 over 0"},
      {"expect-behind Canvas/Box Canvas/Hidden/Inner",
       "script line 1: expect-behind: \"Canvas/Box\" and \"Canvas/Hidden/Inner\" have different parents"},
  };
  // The cases share one booted scene, so a new case must leave it unchanged for those after it.
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.script), 1) << c.script;
    EXPECT_EQ(m_err.rfind(c.message, 0), 0u) << "script: " << c.script << "\n  expected: " << c.message
                                             << "\n  got:      " << m_err;
  }
}

// The frame count of 0 shows that the 50 waiting frames after the failure were not played.
TEST_F(ScriptRun, FailureStopsTheScript) {
  EXPECT_EQ(Run("expect-active Canvas/Box 0\nwait 50"), 1);
  EXPECT_EQ(Frames(), 0u);
}

// LoadScene only queues the change, so expect-scene has to let frames pass until the name matches.
// The second command then looks at the new scene's tree.
TEST_F(ScriptRun, ExpectSceneWaitsForAPendingLoad) {
  ASSERT_TRUE(m_t.LoadScene("Other"));
  EXPECT_EQ(Run("expect-scene Other\nexpect-active Canvas 1"), 0) << m_err;
  EXPECT_EQ(Frames(), 1u) << "the load happens at the end of the first frame";
  EXPECT_EQ(m_t.Rt().Scenes().ActiveSceneName(), "Other");
}

// No load is queued and no frame limit is given, so the command's own bound of 600 frames is what
// ends the run.
TEST_F(ScriptRun, ExpectSceneGivesUpAfter600Frames) {
  EXPECT_EQ(Run("expect-scene Other"), 1);
  EXPECT_EQ(Frames(), 600u);
  EXPECT_EQ(m_err, "script line 1: expect-scene: expected scene \"Other\", found \"Play\" after 600 frames\n");
}

// The file does not exist, so a status of 0 proves that nothing after quit is evaluated.
TEST_F(ScriptRun, QuitEndsTheRunAtOnce) {
  EXPECT_EQ(Run("wait 2\nquit\nexpect-file never.txt\nwait 100"), 0) << m_err;
  EXPECT_EQ(Frames(), 2u);
}

// The limit ends the wait after 10 of its 100 frames. The tap is lost as well, but a lost action
// is no failure; only an expectation left unchecked makes the status 1.
TEST_F(ScriptRun, FrameLimitCutsTheScript) {
  EXPECT_EQ(Run("wait 100\ntap Canvas/Box", 10), 0) << "no expectation was skipped: " << m_err;
  EXPECT_EQ(Frames(), 10u);
}

// The message names the line of the expectation that was not reached, not that of the wait that
// used up the frames.
TEST_F(ScriptRun, FrameLimitBeforeAnExpectationFails) {
  EXPECT_EQ(Run("wait 100\nexpect-active Canvas/Box 1", 10), 1);
  EXPECT_EQ(m_err, "script line 2: expect-active not reached within 10 frames\n");
}

// The wait uses exactly the 10 allowed frames. An expectation takes none, so it must still be
// evaluated before the limit is applied.
TEST_F(ScriptRun, FrameLimitStillRunsExpectationsDueAtTheLimit) {
  EXPECT_EQ(Run("wait 10\nexpect-active Canvas/Box 1", 10), 0) << m_err;
}

// A screenshot takes no frame here: the one frame counted belongs to the wait. The skip is
// reported in the log and leaves the status at 0, so scripts with screenshots can also run
// headless.
TEST_F(ScriptRun, ScreenshotWithoutDrawingWarnsAndGoesOn) {
  EXPECT_EQ(Run("screenshot shot.png\nwait 1"), 0) << m_err;
  EXPECT_TRUE(m_t.Log().Contains("screenshot shot.png skipped, this backend does not draw")) << m_t.LogText();
  EXPECT_EQ(Frames(), 1u);
}

}  // namespace
