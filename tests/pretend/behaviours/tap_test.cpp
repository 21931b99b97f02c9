// Tapping, pressing and the sticker board, driven through the real pointer path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pretend/behaviours/tap.h"
#include "tests/pretend/behaviours/freeplay_fixture.h"

namespace behaviour_test {
namespace {

// Drives tappable, pressable and sticker-board components with simulated touches and compares the
// events, sounds and saved values that result. A knob steps through its states on each accepted
// tap and stores its index, so some tests enter the scene again or prepare a save file to see
// which state comes back. The oven is held for set times to check its timer. Loops over cases make
// a new game each time, because saved data would otherwise leak from one case into the next.
class TapTest : public FreePlayTest {
 protected:
  // A saveable knob with three states; state 1 plays "pick".
  static std::string Knob(int startIdx, const std::string& extra = "") {
    return Obj("Knob", "[0, 0]", "[100, 100]",
               R"({"type": "PtdTappable", "m_startIdx": )" + std::to_string(startIdx) + R"(, "m_tapData": [)" +
                   Send("knob", "ev_s0") + R"(, {"m_senderId": "knob", "m_eventId": "ev_s1", "m_sfxs": [{"m_sfxName": "pick"}]}, )" +
                   Send("knob", "ev_s2") + "]" + extra + "}",
               "", true);
  }
  PtdTappable* Tappable() const { return Comp<PtdTappable>("Knob"); }
};

TEST_F(TapTest, TapsEnterTheNextStateAndWrapAround) {
  struct Case {
    int startIdx;
    Strings events;
  };
  // A tap moves on before it sends, so starting at 0 gives ev_s1 first. With three states, a start
  // of 5 behaves like 2 and a start of -3 like 0.
  for (const Case& c : {Case{0, {"ev_s1", "ev_s2", "ev_s0", "ev_s1"}}, Case{5, {"ev_s0", "ev_s1", "ev_s2", "ev_s0"}},
                        Case{-3, {"ev_s1", "ev_s2", "ev_s0", "ev_s1"}}}) {
    SCOPED_TRACE("start " + std::to_string(c.startIdx));
    MakeGame({});
    Boot(Knob(c.startIdx) + ", " + Watcher());
    for (int i = 0; i < 4; ++i) TapOn("Canvas/Main/Knob");
    EXPECT_EQ(Events(), c.events);
    // The stored index matches the live one after wrapping too.
    EXPECT_EQ(Saved("Knob", "tap_idx0"), std::to_string(Tappable()->Index()));
  }
  // The count covers the last game alone, where four taps from state 0 enter state 1 twice.
  EXPECT_EQ(Sounds("pick"), 2) << "the sounds of the states entered";
}

TEST_F(TapTest, ReenteringRestoresTheStateSilently) {
  Boot(Knob(0) + ", " + Watcher());
  TapOn("Canvas/Main/Knob");
  TapOn("Canvas/Main/Knob");
  // Sound counts run on across the scene change, so silence shows as an unchanged number.
  const int sounds = Sounds("pick");
  Reenter();
  EXPECT_EQ(Tappable()->Index(), 2);
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(Sounds("pick"), sounds);
  TapOn("Canvas/Main/Knob");
  // State 2 was restored, so the next tap wraps to 0.
  EXPECT_EQ(Events(), (Strings{"ev_s0"}));
}

TEST_F(TapTest, SavedIndexOutsideTheStatesKeepsTheAuthoredState) {
  // One past the last index, one below the first, and text that is no number.
  for (const char* saved : {"3", "-1", "x"}) {
    SCOPED_TRACE(saved);
    MakeGame({});
    // Written before the scene boots so that the knob finds it while restoring. The key is the one
    // that taps write.
    game->WriteData("ptddata.txt", std::string(R"({"m_sceneData": [{"m_sceneId": "play", "m_saveables": [{"id": "Knob", "kv": [{"k": "tap_idx0", "v": ")") +
                                       saved + R"("}]}]}]})");
    Boot(Knob(1) + ", " + Watcher());
    EXPECT_EQ(Tappable()->Index(), 1);
    TapOn("Canvas/Main/Knob");
    // The next tap leads from the authored state 1 to 2, so the bad value had no hidden effect.
    EXPECT_EQ(Events(), (Strings{"ev_s2"}));
  }
}

TEST_F(TapTest, TapsDuringThePauseAreIgnored) {
  Boot(Knob(0, R"(, "m_hasNextTapDelay": true, "m_delayTapTime": 0.5)") + ", " + Watcher());
  TapOn("Canvas/Main/Knob");
  EXPECT_FALSE(Tappable()->IsTappable());
  // The index would still be 1 after a refused tap, so a needless write could not be seen. With
  // the pair removed, it would bring the key back.
  Object("Knob")->ObjectData().RemovePair("tap_idx0");
  TapOn("Canvas/Main/Knob");
  EXPECT_EQ(Events(), (Strings{"ev_s1"}));
  EXPECT_EQ(Saved("Knob", "tap_idx0"), "") << "a refused tap writes nothing";
  // 30 frames are the 0.5 s pause.
  Step(30);
  TapOn("Canvas/Main/Knob");
  // The third tap leads to state 2, so the refused one was not counted.
  EXPECT_EQ(Events(), (Strings{"ev_s1", "ev_s2"}));
}

TEST_F(TapTest, PuzzleStateAndEmptyStates) {
  Boot(Knob(0, R"(, "m_isPuzzleable": true, "m_puzzleableIdx": 2)") + ", " +
       Obj("Mute", "[300, 0]", "[100, 100]", R"({"type": "PtdTappable"})") + ", " + Watcher());
  // The knob counts as solved at state 2, which it reaches after two taps from 0.
  EXPECT_FALSE(Tappable()->HasSolved());
  TapOn("Canvas/Main/Knob");
  TapOn("Canvas/Main/Knob");
  EXPECT_TRUE(Tappable()->HasSolved());
  TapOn("Canvas/Main/Mute");
  TapOn("Canvas/Main/Mute");
  // Both taps hit a knob without states, yet the warning is given once and no event follows.
  EXPECT_EQ(Warnings("has no states"), 1);
  EXPECT_EQ(Events(), (Strings{"ev_s1", "ev_s2"}));
}

TEST_F(TapTest, PressSendsTheTimeEventPerDurationOrOnceWhenAdditive) {
  auto oven = [](bool additive) {
    return Obj("Oven", "[0, 0]", "[100, 100]",
               std::string(R"({"type": "PtdPressable", "m_duration": 2, "m_isAdditive": )") +
                   (additive ? "true" : "false") + R"(, "m_hasStartPressEv": true, "m_startPressEv": )" +
                   Send("oven", "ev_on") + R"(, "m_hasReleaseEv": true, "m_releaseEv": )" + Send("oven", "ev_off") +
                   R"(, "m_hasExceedEv": true, "m_exceedDurationEv": )" + Send("oven", "ev_baked") + "}");
  };
  Boot(oven(false) + ", " + Watcher());
  Hold("Canvas/Main/Oven", 5.0f);
  // Held for 5 s with a duration of 2, the timer runs out at 2 s and 4 s.
  EXPECT_EQ(Events(), (Strings{"ev_on", "ev_baked", "ev_baked", "ev_off"}));
  ptd_test::Journal().clear();
  Hold("Canvas/Main/Oven", 1.5f);
  // The first hold had 1 s left over. Had it been carried along, 1 + 1.5 would have passed 2 and
  // sent ev_baked.
  EXPECT_EQ(Events(), (Strings{"ev_on", "ev_off"})) << "a new press counts from zero";

  MakeGame({});
  Boot(oven(true) + ", " + Watcher());
  Hold("Canvas/Main/Oven", 1.5f);
  EXPECT_EQ(Events(), (Strings{"ev_on", "ev_off"}));
  // Additive time carries over between presses: 1.5 + 1.5 = 3 passes 2 during the second hold.
  Hold("Canvas/Main/Oven", 1.5f);
  EXPECT_EQ(Events(), (Strings{"ev_on", "ev_off", "ev_on", "ev_baked", "ev_off"}));
  Hold("Canvas/Main/Oven", 3.0f);
  // The third hold adds its start and release events to the five before it, although the total
  // time is now 6 s.
  EXPECT_EQ(Events().size(), 7u) << "fires once a visit";
  EXPECT_FALSE(Comp<PtdPressable>("Oven")->HasTimer());
}

// Any event of the menu but its undo chooses the picture named by the event id.
constexpr const char* kPick = R"({"m_type": 1, "m_eventId": "ev_undo", "m_compareEvType": 4, "m_senderId": "menu"})";

// Sets up a board where a menu event chooses a picture by name and a tap places it from a limited
// pool of stickers.
class StickerBoardTest : public FreePlayTest {
 protected:
  // cloneEv is pasted in as raw JSON, so a caller can add size fields to the choosing rule. The
  // two folders both hold a star, which brings up the duplicate warning. The sticker image ignores
  // touches, so placed pictures leave the board free to be tapped.
  void BootBoard(int maxCount, const std::string& cloneEv, bool autoPlace = false) {
    Picture("stickers/star", 40, 20);
    Picture("stickers/moon", 400, 200);
    Picture("more/sun", 100, 60);
    Picture("more/star", 10, 10);
    Boot(Obj("Board", "[0, 0]", "[400, 300]",
             R"({"type": "PtdTapCloneable"}, {"type": "PtdTapCloneableCore", "m_tapCloneable": ["Canvas/Main/Board"],
                 "m_reference": "Canvas/Main/Board/Sticker", "m_spriteFolders": ["stickers", "more"], "m_maxCount": )" +
                 std::to_string(maxCount) + R"(, "m_isAutoPlacement": )" + (autoPlace ? "true" : "false") +
                 R"(, "m_cloneEvs": [)" + cloneEv + R"(], "m_undoEvs": [)" + Recv(1, "ev_undo", "menu") +
                 R"(], "m_spriteSelectedEv": )" + Send("board", "ev_chosen") + R"(, "m_hasClonedEv": true, "m_clonedEv": )" +
                 Send("board", "ev_placed") + R"(, "m_hasUndoneEv": true, "m_undoneEv": )" + Send("board", "ev_undone") +
                 R"(, "m_allReleasedEv": )" + Send("board", "ev_full") + "}",
             Plain("Sticker", "[0, 0]", "[30, 30]", R"({"type": "Image", "raycastTarget": false})")) +
         ", " + Watcher());
  }
  PtdTapCloneableCore* Core() const { return Comp<PtdTapCloneableCore>("Board"); }
  // Turns an offset from the board's centre into a tap point.
  Vec2 Screen(Vec2 local) const { return game->Find("Canvas/Main/Board")->WorldPosition() + local; }
};

TEST_F(StickerBoardTest, PoolOfThreeRunsOutAndUndoGivesOneBack) {
  BootBoard(3, kPick);
  EXPECT_EQ(Warnings("picture name \"star\""), 1) << "the first star is kept";
  TapOn("Canvas/Main/Board");
  EXPECT_TRUE(Events().empty()) << "no picture chosen yet";
  Broadcast("menu", "star");
  EXPECT_EQ(Core()->SelectedSprite()->path, "stickers/star");
  TapAt(Screen({50, 40}));
  TapAt(Screen({-20, 10}));
  TapAt(Screen({0, 0}));
  TapAt(Screen({5, 5}));
  // The third placement empties the pool and sends ev_full right after ev_placed. The fourth tap
  // finds nothing free and sends nothing.
  EXPECT_EQ(Events(), (Strings{"ev_chosen", "star", "ev_placed", "ev_placed", "ev_placed", "ev_full"}));
  // The pool gives out its highest number first, so with three stickers the first one placed is
  // Sticker2.
  Node* first = game->Find("Canvas/Main/Board/Sticker2");
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->ActiveSelf());
  EXPECT_EQ(first->AnchoredPosition(), (Vec2{50, 40}));
  ptd_test::Journal().clear();
  Broadcast("menu", "ev_undo");
  EXPECT_EQ(Core()->FreeCount(), 1);
  TapAt(Screen({1, 1}));
  // Filling the pool again sends ev_full again, so it is not limited to once.
  EXPECT_EQ(Events(), (Strings{"ev_undone", "ev_undo", "ev_placed", "ev_full"}));
  EXPECT_EQ(Core()->PlacedCount(), 3);
}

TEST_F(StickerBoardTest, UndoWithNothingPlacedAndUnknownPicture) {
  BootBoard(2, kPick);
  Broadcast("menu", "ev_undo");
  Broadcast("menu", "comet");
  TapAt(Screen({0, 0}));
  // An undo without placed stickers sends no ev_undone. An unknown name still counts as a choice
  // and sends ev_chosen, but the tap after it has no picture to place.
  EXPECT_EQ(Events(), (Strings{"ev_undo", "ev_chosen", "comet"}));
  EXPECT_EQ(Core()->PlacedCount(), 0);
}

TEST_F(StickerBoardTest, PictureSizeFollowsMaxSizeAndRatio) {
  struct Case {
    const char* picture;
    const char* fields;
    Vec2 size;
  };
  // Without a ratio the longer side is brought to the maximum, even upwards: 40 x 20 becomes 100 x
  // 50. With a ratio of 0.5, moon's 200 x 100 is still too large and is cut to 100 x 50, while
  // sun's 50 x 30 fits and stays. A maximum of 0 keeps the reference's own 30 x 30.
  for (const Case& c : {Case{"star", R"("m_maxSize": 100)", {100, 50}},
                        Case{"moon", R"("m_maxSize": 100, "m_nativeSizeRatio": 0.5)", {100, 50}},
                        Case{"sun", R"("m_maxSize": 100, "m_nativeSizeRatio": 0.5)", {50, 30}},
                        Case{"moon", R"("m_maxSize": 0)", {30, 30}}}) {
    SCOPED_TRACE(std::string(c.picture) + " " + c.fields);
    MakeGame({});
    BootBoard(2, std::string(R"({"m_type": 1, "m_eventId": "ev_undo", "m_compareEvType": 4, "m_senderId": "menu", )") +
                     c.fields + "}");
    Broadcast("menu", c.picture);
    TapAt(Screen({0, 0}));
    // A pool of two starts with Sticker1.
    Node* placed = game->Find("Canvas/Main/Board/Sticker1");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->Size(), c.size);
  }
}

TEST_F(StickerBoardTest, AutoPlacementPutsOnePictureInsideTheArea) {
  BootBoard(3, kPick, true);
  Broadcast("menu", "sun");
  // The event alone places a picture in this mode, so choosing the same one twice puts down two
  // without a tap.
  Broadcast("menu", "sun");
  EXPECT_EQ(Core()->PlacedCount(), 2);
  for (const char* name : {"Sticker1", "Sticker2"}) {
    const Vec2 p = game->Find(std::string("Canvas/Main/Board/") + name)->AnchoredPosition();
    // Positions count from the board's centre, so the limits are half of its 400 x 300.
    EXPECT_LT(std::abs(p.x), 200.0f);
    EXPECT_LT(std::abs(p.y), 150.0f);
  }
}

}  // namespace
}  // namespace behaviour_test
