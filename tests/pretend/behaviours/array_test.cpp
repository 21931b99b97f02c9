// Picture tables, sequences, counters, random numbers and puzzles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pretend/behaviours/array.h"
#include "pretend/behaviours/tap.h"
#include "tests/pretend/behaviours/freeplay_fixture.h"

namespace behaviour_test {
namespace {

// Boots small scenes, drives them with broadcast events and taps, and checks pictures, saved
// pairs, warnings and the events sent in answer. Expected lists show a reply before its cause: a
// component answers while the incoming event is still on its way to the watcher, which the scenes
// list last. Pictures and saved data have to be written before the boot that reads them, and a
// second boot within one test needs a new game first. The sequence tests further down have their
// own fixture with two tweened steps.
class ArrayTest : public FreePlayTest {
 protected:
  // A saveable fridge note: key "fruit" or "veg", value a picture name; a selection group steps the key.
  void BootNote(const std::string& extra = "") {
    // All four pictures are 200 x 100, so the scene's maximum size of 80 scales them by 0.4 to 80
    // x 40.
    for (const char* p : {"note/apple", "note/pear", "note/carrot", "note/leek"}) Picture(p, 200, 100);
    // The key and value receivers take any event id from their sender, and that id becomes the key
    // or the value. The second "fruit" entry has no pictures: a repeated key gives one warning and
    // the first entry stays in use, or pear could not be found.
    Boot(Obj("Note", "[0, 0]", "[100, 100]",
             R"({"type": "PtdArrayable", "m_target": "Canvas/Main/Note", "m_defaultKeyId": "fruit", "m_defaultValueId": "apple",
                 "m_maxSize": 80, "m_onAppearAlpha": 0.5,
                 "m_keyEvs": [{"m_type": 1, "m_eventId": "", "m_compareEvType": 1, "m_senderId": "key"}],
                 "m_valueEvs": [{"m_type": 1, "m_eventId": "", "m_compareEvType": 1, "m_senderId": "value"}],
                 "m_selectKeyEvs": [{"m_ids": ["fruit", "veg"], "m_selectEvs": [{"m_type": 1, "m_eventId": "ev_next", "m_senderId": "menu", "m_delta": 1},
                                                                    {"m_type": 1, "m_eventId": "ev_prev", "m_senderId": "menu", "m_delta": -1}]}],
                 "m_animEvs": [{"m_type": 1, "m_eventId": "ev_flip", "m_senderId": "menu", "m_duration": 0.5}],
                 "m_keyData": [{"m_id": "fruit", "m_valueData": [{"m_id": "apple", "m_sprite": "note/apple"}, {"m_id": "pear", "m_sprite": "note/pear"}]},
                               {"m_id": "veg", "m_valueData": [{"m_id": "carrot", "m_sprite": "note/carrot"}, {"m_id": "leek", "m_sprite": "note/leek"}]},
                               {"m_id": "fruit", "m_valueData": []}]})" +
                 extra,
             "", true) +
         ", " + Watcher());
  }
  std::string Shown() const { return game->Get<platform::Image>("Canvas/Main/Note")->SpriteName(); }
  PtdArrayable* Note() const { return Comp<PtdArrayable>("Note"); }
};

TEST_F(ArrayTest, KeyAndValueEventsPickThePictureAndAreSaved) {
  BootNote();
  EXPECT_EQ(Shown(), "apple");
  EXPECT_EQ(Warnings("key \"fruit\" is used twice"), 1);
  Broadcast("value", "pear");
  EXPECT_EQ(Shown(), "pear");
  EXPECT_EQ(NodeOf("Note")->Size(), (Vec2{80, 40})) << "a new picture is limited to the maximum size";
  EXPECT_FLOAT_EQ(game->Get<platform::Image>("Canvas/Main/Note")->Alpha(), 0.5f);
  EXPECT_EQ(Saved("Note", "array_value0"), "pear");
  EXPECT_EQ(Saved("Note", "array_key0"), "") << "the key was not changed";
  Broadcast("key", "veg");
  EXPECT_EQ(Shown(), "pear") << "veg has no pear: the picture stays";
  Broadcast("value", "leek");
  EXPECT_EQ(Shown(), "leek");
  Broadcast("key", "toys");
  EXPECT_EQ(Shown(), "leek") << "an unknown key changes nothing";
  Broadcast("key", "veg");
  Reenter();
  EXPECT_EQ(Note()->Key(), "veg");
  EXPECT_EQ(Shown(), "leek");
}

TEST_F(ArrayTest, SelectionGroupStaysWithinItsIdsAndIsRestored) {
  BootNote();
  Broadcast("menu", "ev_next");
  EXPECT_EQ(Note()->Key(), "veg");
  // Without removing the pair, the "veg" saved by the first step would still be there, and the
  // check below would pass even if the held step wrote nothing.
  Object("Note")->ObjectData().RemovePair("array_key0");
  Broadcast("menu", "ev_next");
  EXPECT_EQ(Note()->Key(), "veg") << "held at the last id";
  EXPECT_EQ(Saved("Note", "array_key0"), "veg") << "saved again all the same";
  // This is the index of the selection group, not of the id inside it: 0 for the only group, while
  // the key is at its second id.
  EXPECT_EQ(Saved("Note", "select_key0"), "0");
  Reenter();
  Broadcast("menu", "ev_prev");
  EXPECT_EQ(Note()->Key(), "fruit") << "the group's index came back with the key";
}

TEST_F(ArrayTest, SavedGroupIndexOutsideTheGroupsIsIgnored) {
  // The only group has index 0, so a saved 4 points at none. The saved key is valid on its own and
  // is still restored.
  game->WriteData("ptddata.txt", R"({"m_sceneData": [{"m_sceneId": "play", "m_saveables": [{"id": "Note", "kv": [
      {"k": "array_key0", "v": "veg"}, {"k": "select_key0", "v": "4"}]}]}]})");
  BootNote();
  EXPECT_EQ(Note()->Key(), "veg");
  Broadcast("menu", "ev_next");
  EXPECT_EQ(Note()->Key(), "veg") << "the group starts at its first id and steps to veg";
}

TEST_F(ArrayTest, FlipBookShowsEachPictureOfTheCollection) {
  BootNote();
  Broadcast("menu", "ev_flip");
  EXPECT_TRUE(Note()->IsAnimating());
  Strings seen;
  // A picture is noted only when it differs from the last one noted, so a flip that ran back to
  // apple would add a third entry. The loop has to outlast the animation for the final check.
  for (int i = 0; i < 70; ++i) {
    Step();
    if (seen.empty() || seen.back() != Shown()) seen.push_back(Shown());
  }
  EXPECT_EQ(seen, (Strings{"apple", "pear"}));
  EXPECT_FALSE(Note()->IsAnimating());
}

TEST_F(ArrayTest, CounterSendsCountMaximumAndZeroEvents) {
  struct Case {
    Strings events;  // sent to the counter by "till"
    Strings seen;    // everything the watcher saw, the inputs included
  };
  // Traced from a count of 0 with maximum 3: 2, then 4, which sends ev_full but is not cut back,
  // so ev_till4 follows. Next, -1 and up to 0: ev_zero is sent on reaching 0 from below as well.
  // Last, 2, then a maximum lowered to 1, which sends nothing although 2 is above it, then a reset
  // to 0. The full or zero event goes out before the count event.
  for (const Case& c : {Case{{"ev_add2", "ev_add2"}, {"ev_till2", "ev_add2", "ev_full", "ev_till4", "ev_add2"}},
                        Case{{"ev_sub1", "ev_add1"}, {"ev_till-1", "ev_sub1", "ev_zero", "ev_till0", "ev_add1"}},
                        Case{{"ev_add2", "ev_max1", "ev_reset"}, {"ev_till2", "ev_add2", "ev_max1", "ev_zero", "ev_till0", "ev_reset"}}}) {
    SCOPED_TRACE(c.events.front());
    MakeGame({});
    Boot(Obj("Till", "[0, 0]", "[100, 100]",
             R"({"type": "PtdCounter", "m_hasMaxEv": true, "m_maxCounter": 3, "m_onExceedMaxEv": )" + Send("till", "ev_full") +
                 R"(, "m_hasReachZeroEv": true, "m_onReachZeroEv": )" + Send("till", "ev_zero") +
                 R"(, "m_hasCountEv": true, "m_onCountedEv": )" + Send("till", "ev_till") + R"(,
                 "m_deltaEvs": [{"m_type": 1, "m_eventId": "ev_add2", "m_senderId": "menu", "m_delta": 2},
                                {"m_type": 1, "m_eventId": "ev_sub1", "m_senderId": "menu", "m_delta": -1},
                                {"m_type": 1, "m_eventId": "ev_add1", "m_senderId": "menu", "m_delta": 1},
                                {"m_type": 1, "m_eventId": "ev_reset", "m_senderId": "menu", "m_resetFirst": true}],
                 "m_maxEvs": [{"m_type": 1, "m_eventId": "ev_max1", "m_senderId": "menu", "m_max": 1}]})") +
         ", " + Watcher());
    for (const std::string& e : c.events) Broadcast("menu", e);
    EXPECT_EQ(Events(), c.seen);
  }
}

TEST_F(ArrayTest, RandomNumbersStayInTheirRange) {
  // Equal bounds make the result certain, so the number appended to the event id can be checked
  // exactly. No event id is given, so ev_startrandom is the default.
  Boot(Obj("Dice", "[0, 0]", "[100, 100]", R"({"type": "PtdRandomNumber", "m_randomOnStart": true, "m_minNumber": 1, "m_maxNumber": 1})") +
       ", " + Watcher());
  for (int i = 0; i < 3; ++i) {
    // Boot clears the journal after the first start, so the scene is entered again to catch the
    // event sent on start.
    ptd_test::Journal().clear();
    Controller()->ToScene("Play");
    Step(2);
    EXPECT_EQ(Events(), (Strings{"ev_startrandom1"}));
  }
  MakeGame({});
  Boot(Obj("Dice", "[0, 0]", "[100, 100]",
           R"({"type": "PtdRandomNumber",
               "m_randomNumberEvs": [{"m_type": 1, "m_eventId": "ev_roll", "m_senderId": "menu",
                                      "m_onRandomNumberEv": {"m_senderId": "dice", "m_eventId": "ev_side", "m_minNumber": 1, "m_maxNumber": 6}},
                                     {"m_type": 1, "m_eventId": "ev_bad", "m_senderId": "menu",
                                      "m_onRandomNumberEv": {"m_senderId": "dice", "m_eventId": "ev_bad", "m_minNumber": 5, "m_maxNumber": 2}}]})") +
       ", " + Watcher());
  for (int i = 0; i < 50; ++i) Broadcast("menu", "ev_roll");
  for (const std::string& e : Events()) {
    if (e == "ev_roll") continue;
    ASSERT_EQ(e.rfind("ev_side", 0), 0u) << e;
    const int n = std::stoi(e.substr(7));
    EXPECT_TRUE(n >= 1 && n <= 6) << e;
  }
  ptd_test::Journal().clear();
  Broadcast("menu", "ev_bad");
  Broadcast("menu", "ev_bad");
  EXPECT_EQ(Events(), (Strings{"ev_bad5", "ev_bad", "ev_bad5", "ev_bad"})) << "an inverted range gives its minimum";
  EXPECT_EQ(Warnings("random number"), 1);
}

TEST_F(ArrayTest, PuzzleSolvesOnceWhenEveryConditionHolds) {
  auto knob = [](const std::string& name, const std::string& pos, int solution) {
    // A knob starts at index 0. A tap moves it to the next entry, back to 0 after the last, and
    // sends that entry's event: the first tap gives ev_b, the second ev_a. It counts as right
    // while its index equals the solution.
    return Obj(name, pos, "[100, 100]",
               R"({"type": "PtdTappable", "m_isPuzzleable": true, "m_puzzleableIdx": )" + std::to_string(solution) +
                   R"(, "m_tapData": [)" + Send(name, "ev_a") + ", " + Send(name, "ev_b") + "]}");
  };
  Boot(knob("Left", "[-300, 0]", 1) + ", " + knob("Right", "[300, 0]", 1) + ", " +
       Obj("Safe", "[0, 300]", "[100, 100]",
           R"({"type": "PtdPuzzleable", "m_puzzleables": ["Canvas/Main/Left", "Canvas/Main/Right"], "m_onSolvedEv": )" +
               Send("safe", "ev_open") + "}") +
       ", " + Watcher());
  Step(2);
  TapOn("Canvas/Main/Left");
  Step(2);
  EXPECT_FALSE(Comp<PtdPuzzleable>("Safe")->IsSolved()) << "Right is still at 0";
  TapOn("Canvas/Main/Right");
  Step(2);
  // Two taps turn Left from 1 to 0 and back to 1, so the conditions hold again, yet ev_open is not
  // repeated.
  TapOn("Canvas/Main/Left");
  TapOn("Canvas/Main/Left");
  Step(2);
  EXPECT_EQ(Events(), (Strings{"ev_b", "ev_b", "ev_open", "ev_a", "ev_b"})) << "solved once";
}

TEST_F(ArrayTest, PuzzleWithoutConditionsOrWithAMissingOne) {
  // With no conditions listed there is nothing to wait for, so Empty solves by itself. Broken's
  // one condition counts as missing: it never solves, and three frames produce a single warning.
  Boot(Obj("Empty", "[0, 0]", "[100, 100]", R"({"type": "PtdPuzzleable", "m_onSolvedEv": )" + Send("e", "ev_empty") + "}") +
       ", " + Obj("Broken", "[200, 0]", "[100, 100]", R"({"type": "PtdPuzzleable", "m_puzzleables": [""], "m_onSolvedEv": )" + Send("b", "ev_broken") + "}") +
       ", " + Watcher());
  Step(3);
  EXPECT_EQ(Events(), (Strings{"ev_empty"}));
  EXPECT_EQ(Warnings("never solves"), 1);
}

class SequenceTest : public FreePlayTest {
 protected:
  // Hides the fixture's Step(int), so the tests below advance frames with game->Step. Every step
  // object carries both tweens, to scale 1 for coming in and to scale 0 for leaving, under the ids
  // Book refers to.
  static std::string Step(const std::string& name) {
    return Obj(name, "[0, 0]", "[100, 100]", ScaleTween("tw_in", "[1, 1]", 0.2f) + ", " + ScaleTween("tw_out", "[0, 0]", 0.2f));
  }
  void BootSteps() {
    Boot(Step("A") + ", " + Step("B") + ", " +
         Obj("Book", "[0, 300]", "[100, 100]",
             R"({"type": "PtdSequential", "m_sequences": ["Canvas/Main/A", "Canvas/Main/B"], "m_startTweenId": "tw_in", "m_doneTweenId": "tw_out",
                 "m_nextEvs": [{"m_type": 1, "m_eventId": "ev_next", "m_senderId": "menu"}],
                 "m_prevEvs": [{"m_type": 1, "m_eventId": "ev_prev", "m_senderId": "menu"}],
                 "m_hasLastEv": true, "m_onLastEv": )" + Send("book", "ev_end") + "}") +
         ", " + Watcher());
  }
  bool Shown(const std::string& id) const { return NodeOf(id)->ActiveSelf(); }
  PtdSequential* Book() const { return Comp<PtdSequential>("Book"); }
};

TEST_F(SequenceTest, StepsForwardAndBackWithinTheSteps) {
  BootSteps();
  EXPECT_TRUE(Shown("A"));
  EXPECT_FALSE(Shown("B"));
  Broadcast("menu", "ev_prev");
  EXPECT_EQ(Book()->CurrentIndex(), 0) << "nothing before the first step";
  Broadcast("menu", "ev_next");
  game->Step(20);
  EXPECT_FALSE(Shown("A")) << "the step that left is hidden once its tween is done";
  EXPECT_TRUE(Shown("B"));
  Broadcast("menu", "ev_next");
  game->Step(20);
  // 2 is one past the last index: the book remembers that it is finished, and a later ev_prev
  // brings B back from there.
  EXPECT_EQ(Book()->CurrentIndex(), 2);
  EXPECT_FALSE(Shown("B")) << "past the last step the last one leaves too";
  Broadcast("menu", "ev_next");
  EXPECT_EQ(Book()->CurrentIndex(), 2);
  // ev_end comes with the second ev_next, the one that leaves B; the third finds the book already
  // past its end and sends nothing.
  EXPECT_EQ(Events(), (Strings{"ev_prev", "ev_next", "ev_end", "ev_next", "ev_next"}));
  Broadcast("menu", "ev_prev");
  game->Step(20);
  EXPECT_TRUE(Shown("B")) << "the step that comes back stays shown";
  Broadcast("menu", "ev_prev");
  game->Step(20);
  EXPECT_TRUE(Shown("A"));
  EXPECT_FALSE(Shown("B"));
}

}  // namespace
}  // namespace behaviour_test
