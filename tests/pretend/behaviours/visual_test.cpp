// Visual actions: tweens of the owner's chain played or stopped by events, with sounds, and the last tween
// remembered across scene visits.
#include <gtest/gtest.h>

#include <string>

#include "pretend/behaviours/visual.h"
#include "tests/pretend/behaviours/behaviour_fixture.h"

namespace behaviour_test {
namespace {

using ptd_test::Journal;

class VisualTest : public BehaviourTest {};

// Builds one tween entry of an event; `stop` turns it from a play request into a stop request. The
// id goes into the JSON as it is, so an empty one gives an entry that names no tween.
std::string Tweenable(const std::string& id, bool stop = false) {
  return R"({"m_tweenId": ")" + id + R"(", "m_shouldStop": )" + (stop ? "true" : "false") + "}";
}

// Blender: "tw_shake" (1 s), "tw_level" (0.1 s) and "tw_big" (0.3 s), and a PtdVisual with the given elements.
std::string Blender(const std::string& visualEvs) {
  return Obj("Blender", "[0, 0]", "[100, 100]",
             ScaleTween("tw_shake", "[1.2, 1.2]", 1.0f) + ", " + ScaleTween("tw_level", "[1, 1]", 0.1f) + ", " +
                 ScaleTween("tw_big", "[2, 2]", 0.3f) + R"(, {"type": "PtdVisual", "m_visualEvs": [)" + visualEvs +
                 "]}") +
         ", " + Watcher();
}

// Both tweens are started by hand first, so the event finds them running: its stop entry ends
// tw_shake, and its play entry for tw_level has nothing to start.
TEST_F(VisualTest, StopSendsItsDoneEventAtOnceAndPlayingTweensAreNotRestarted) {
  Boot(Blender(R"({"m_type": 1, "m_eventId": "ev_stop", "m_senderId": "watcher", "m_data": [)" +
               Tweenable("tw_shake", true) + ", " + Tweenable("tw_level") + R"(], "m_onDoneTweenEv": )" +
               Send("blender", "ev_done") + "}"));
  Orvane::Tween::CTweenChainer* tweener = Object("Blender")->Tweener();
  ASSERT_TRUE(tweener->PlayExistingTween({"tw_shake"}, {}));
  ASSERT_TRUE(tweener->PlayExistingTween({"tw_level"}, {}));
  // Each call above starts its own group, so the player holds two.
  ASSERT_EQ(tweener->Player().Count(), 2u);
  Broadcast("watcher", "ev_stop");
  EXPECT_EQ(Seen("scope 1"), (Strings{"watch:got ev_done scope 1"})) << "once, for the stopped tween";
  EXPECT_FALSE(tweener->IsTweenPlaying("tw_shake"));
  // Thirty frames are 0.5 s at 60 a second, well past the 0.1 s of tw_level, so a done event tied
  // to its end would show by now.
  Step(30);
  EXPECT_EQ(Seen("scope 1").size(), 1u) << "no group was played, so no second done event";
}

// The entries also cover an empty id, which is skipped without spoiling the group, and TW_BIG,
// which finds tw_big because ids match ignoring case.
TEST_F(VisualTest, GroupSendsOneDoneEventWhenItsLastTweenEnds) {
  Boot(Blender(R"({"m_type": 1, "m_eventId": "ev_go", "m_senderId": "watcher", "m_data": [)" + Tweenable("tw_level") +
               ", " + Tweenable("") + ", " + Tweenable("TW_BIG") + R"(], "m_onDoneTweenEv": )" +
               Send("blender", "ev_done") + "}"));
  Broadcast("watcher", "ev_go");
  Orvane::Tween::CTweenChainer* tweener = Object("Blender")->Tweener();
  EXPECT_TRUE(tweener->IsTweenPlaying("tw_level"));
  EXPECT_TRUE(tweener->IsTweenPlaying("tw_big"));
  EXPECT_EQ(tweener->Player().Count(), 1u) << "one group";
  // 12 frames are 0.2 s: tw_level (0.1 s) is over but tw_big (0.3 s) still runs, so the group is
  // not done. The next 12 reach 0.4 s.
  Step(12);
  EXPECT_TRUE(Seen("ev_done").empty());
  Step(12);
  EXPECT_EQ(Seen("scope 1"), (Strings{"watch:got ev_done scope 1"}));
}

// Fridge: saveable, with "tw_open" (0.2 s to scale 2) and a PtdAudioVisual playing it with a sound.
std::string Fridge() {
  return Obj("Fridge", "[0, 0]", "[100, 100]",
             ScaleTween("tw_open", "[2, 2]", 0.2f) + ", " + ScaleTween("tw_wiggle", "[1.5, 1.5]", 0.1f) +
                 R"(, {"type": "PtdAudioVisual", "m_audioVisualEvs": [
                      {"m_type": 1, "m_eventId": "ev_open", "m_senderId": "watcher", "m_tween": )" +
                 Tweenable("tw_open") + R"(, "m_sfxs": [{"m_sfxName": "pick"}], "m_onDoneTweenEv": )" +
                 Send("fridge", "ev_opened") + R"(},
                      {"m_type": 1, "m_eventId": "ev_halt", "m_senderId": "watcher", "m_tween": )" +
                 Tweenable("tw_open", true) + R"(, "m_onDoneTweenEv": )" + Send("fridge", "ev_halted") + R"(},
                      {"m_type": 1, "m_eventId": "ev_ding", "m_senderId": "watcher", "m_tween": )" + Tweenable("") +
                 R"(, "m_sfxs": [{"m_sfxName": "drop"}]}]})",
             "", true) +
         ", " + Watcher();
}

TEST_F(VisualTest, AudioVisualPlaysItsTweenAndSoundAndRemembersTheTween) {
  Boot(Fridge());
  Broadcast("watcher", "ev_open");
  EXPECT_EQ(Sounds("pick"), 1);
  EXPECT_TRUE(Object("Fridge")->Tweener()->IsTweenPlaying("tw_open"));
  std::string last;
  // No frame has passed since the broadcast, so the id is stored when the tween starts, not when
  // it ends. The scene-return test below relies on that.
  ASSERT_TRUE(Object("Fridge")->ObjectData().TryGetString("last_tween0", last));
  EXPECT_EQ(last, "tw_open");
  Step(20);
  EXPECT_EQ(Seen("scope 1"), (Strings{"watch:got ev_opened scope 1"}));
  EXPECT_EQ(NodeOf("Fridge")->LocalScale(), (Vec2{2, 2}));

  // Sounds alone for an element without a tween; stopping sends the done event at once.
  Journal().clear();
  Broadcast("watcher", "ev_ding");
  EXPECT_EQ(Sounds("drop"), 1);
  // tw_open ended in the 20 frames above, yet the stop entry still sends its done event. The
  // journal was cleared so that ev_opened does not count here.
  Broadcast("watcher", "ev_halt");
  EXPECT_EQ(Seen("scope 1"), (Strings{"watch:got ev_halted scope 1"}));
}

TEST_F(VisualTest, AudioVisualShowsTheLastTweensEndAfterReturningWithoutItsDoneEvent) {
  Boot(Fridge());
  Broadcast("watcher", "ev_open");
  Step(2);  // leave while the door is still opening
  Controller()->ToScene("Play");
  Step();
  Journal().clear();
  // After one frame a replayed tween would have covered a twelfth of its 0.2 s, so a scale of 2
  // means that the end was set directly.
  EXPECT_EQ(NodeOf("Fridge")->LocalScale(), (Vec2{2, 2})) << "the end state at once";
  // Outlasts the whole tween, so that a late ev_opened would be caught.
  Step(20);
  EXPECT_TRUE(Seen("ev_opened").empty());
}

TEST_F(VisualTest, AudioVisualPlaysItsStartTweens) {
  Boot(Obj("Lamp", "[0, 0]", "[100, 100]",
           ScaleTween("tw_glow", "[1.5, 1.5]", 0.2f) +
               R"(, {"type": "PtdAudioVisual", "m_onStartTweenIds": ["tw_glow"]})"));
  // Neither an event nor a frame comes between, so loading the scene alone starts the tween.
  EXPECT_TRUE(Object("Lamp")->Tweener()->IsTweenPlaying("tw_glow"));
}

}  // namespace
}  // namespace behaviour_test
