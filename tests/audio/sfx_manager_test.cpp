// Sound effects through the engine's audio system on a headless runtime: plays, loops, delays, fades,
// stops, unique and stop requests, full channel sets and unknown names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/audio/audio_fixture.h"

namespace audio_test {
namespace {

// Plays requests on three channels and follows them update by update. A request takes the first
// free channel at once, but the clip starts in the next channel update, or later if it has a
// delay. A 16-frame clip started in update 1 therefore ends in update 17, where it either repeats
// or frees its channel, and most step counts below follow from that. Boot must come first in each
// test, because Sfx() and Channel() look the manager up in the running engine.
class SfxManagerTest : public AudioTest {};

TEST_F(SfxManagerTest, StartFreesEveryChannelAndLoadsTheFolderByName) {
  Boot();
  EXPECT_EQ(BusyCount(), 0);
  std::vector<std::string> names;
  for (const auto& [name, clip] : Sfx()->AudioClips()) names.push_back(name);
  // The names are compared in the order the clips are iterated, so this also expects them sorted
  // by name.
  EXPECT_EQ(names, (std::vector<std::string>{"long", "other", "short"}));
  EXPECT_EQ(Sfx()->Volume(), 0.0f) << "the sound-effect volume is 0 until the game sets it";
}

TEST_F(SfxManagerTest, LoopCountGivesExtraRepeatsThenFreesTheChannel) {
  struct Case {
    int loopCount;
    int plays;
  };
  for (const Case c : {Case{0, 1}, Case{2, 3}}) {
    SCOPED_TRACE("m_loopCount " + std::to_string(c.loopCount));
    // gtest has already run SetUp once; calling it again gives each case a new runtime, with play
    // counts starting from zero.
    SetUp();
    Boot();
    Sfx()->PlaySound(MakeSfx("short", c.loopCount));
    CSound* ch = Channel(0);
    EXPECT_TRUE(ch->IsBusy());
    EXPECT_FALSE(ch->IsPlaying()) << "the first play waits for the channel update";
    Step();
    EXPECT_TRUE(ch->IsPlaying());
    // Each play takes 16 updates, so three plays started in update 1 end in update 49 (1 + 3 *
    // 16). This step stops one short of that, at update 48; for a single play it stops at 16 and
    // the end comes in 17.
    Step(kShortFrames * c.plays - 1);
    EXPECT_TRUE(ch->IsBusy()) << "freed one frame early";
    EXPECT_EQ(Plays(ch), c.plays);
    Step();
    EXPECT_FALSE(ch->IsBusy());
    EXPECT_FALSE(ch->IsPlaying());
    EXPECT_EQ(ch->GetAudioName(), "");
    EXPECT_EQ(Plays(ch), c.plays);
    TearDown();
  }
}

TEST_F(SfxManagerTest, EndlessLoopRepeatsUntilStoppedByName) {
  Boot();
  Sfx()->PlaySound(MakeSfx("short", -1));
  CSound* ch = Channel(0);
  // A repeat starts in the same update in which the clip ends: plays begin in updates 1, 17, 33,
  // 49, 65, 81 and 97, and 6 * 16 + 1 = 97 makes seven.
  Step(kShortFrames * 6 + 1);
  EXPECT_EQ(Plays(ch), 7);
  EXPECT_TRUE(Sfx()->IsSoundPlaying("short"));
  Sfx()->StopAudioByName("short", false);
  EXPECT_FALSE(ch->IsBusy());
  EXPECT_FALSE(Sfx()->IsSoundPlaying("short"));
  EXPECT_FALSE(Sfx()->IsSoundInSources("short"));
  Step(kShortFrames * 2);
  EXPECT_EQ(Plays(ch), 7);
}

TEST_F(SfxManagerTest, DelayHoldsTheChannelBusyButSilent) {
  Boot();
  // 0.255 s passes in the 16th update (16/60 > 0.255 > 15/60).
  ASSERT_TRUE(Sfx()->PlaySound("short", 1, 0.255f));
  CSound* ch = Channel(0);
  Step(15);
  EXPECT_TRUE(ch->IsBusy());
  EXPECT_TRUE(ch->IsWaitingForDelay());
  // A waiting clip is held by a channel but is not playing, and the two queries differ in just
  // this.
  EXPECT_FALSE(Sfx()->IsSoundPlaying("short"));
  EXPECT_TRUE(Sfx()->IsSoundInSources("short"));
  Step();
  EXPECT_FALSE(ch->IsWaitingForDelay());
  EXPECT_TRUE(Sfx()->IsSoundPlaying("short"));
  EXPECT_EQ(Plays(ch), 1);
}

TEST_F(SfxManagerTest, StopCallbackRunsOnceAfterTheLastLoopOnly) {
  Boot();
  int stops = 0;
  // The count in this overload is the total number of plays, unlike m_loopCount, which counts
  // extra repeats. Two plays end in update 33, one after the 32 stepped next.
  Sfx()->PlaySound("short", 2, 0.0f, false, [&] { ++stops; });
  Step(kShortFrames * 2);
  EXPECT_EQ(stops, 0);
  Step();
  EXPECT_EQ(stops, 1);
  EXPECT_FALSE(Channel(0)->IsBusy());
  Step(kShortFrames);
  EXPECT_EQ(stops, 1);

  // Stopping drops the callback: the sound did not finish.
  int stopped = 0;
  // Covers both ways to stop: by name for a counted sound, then StopAllAudio for an endless one.
  Sfx()->PlaySound("short", 1, 0.0f, false, [&] { ++stopped; });
  Step(3);
  Sfx()->StopAudioByName("short");
  Sfx()->PlaySound("long", -1, 0.0f, false, [&] { ++stopped; });
  Step(3);
  Sfx()->StopAllAudio();
  Step(kShortFrames * 2);
  EXPECT_EQ(stopped, 0);
}

TEST_F(SfxManagerTest, GuardedCallbackIsSkippedOnceItsOwnerIsGone) {
  Boot();
  platform::Node* owner = game->Rt().AddSceneRoot(platform::Node::Create("Owner"));
  auto* component = owner->AddComponent<platform::Component>();
  int calls = 0;
  Sfx()->PlaySound("short", 1, 0.0f, false, Orvane::Audio::WhileAlive(component, [&] { ++calls; }));
  Sfx()->PlaySound("other", 1, 0.0f, false, Orvane::Audio::WhileAlive(component, [&] { ++calls; }));
  Step(kShortFrames + 1);
  EXPECT_EQ(calls, 2);

  Sfx()->PlaySound("short", 1, 0.0f, false, Orvane::Audio::WhileAlive(component, [&] { ++calls; }));
  // The sound itself outlives the load and still ends. The free channel checked below shows that
  // the callback came due and was skipped, not that it is still to come.
  ChangeScene("S1");  // the owner was a root of the old scene
  Step(kShortFrames + 1);
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(Channel(0)->IsBusy());
}

TEST_F(SfxManagerTest, FadeInRisesToTheVolumeCapAndEveryRepeatFadesAgain) {
  Boot();
  Sfx()->SetVolume(0.105f);
  EXPECT_FLOAT_EQ(Sfx()->Volume(), 0.105f);
  SfxData d = MakeSfx("long", 1);
  d.m_isFadeOnPlay = true;
  Sfx()->PlaySound(d);
  CSound* ch = Channel(0);
  // The volume drops to 0 with the request itself, before any update, so the first play cannot
  // begin with a burst at the cap.
  EXPECT_EQ(ch->Volume(), 0.0f);
  float last = -1.0f;
  for (int i = 0; i < 20; ++i) {
    Step();
    EXPECT_LE(ch->Volume(), 0.105f) << "frame " << i;
    EXPECT_GE(ch->Volume(), last) << "frame " << i;
    EXPECT_FLOAT_EQ(Out().Volume(ch->AudioSource()), ch->Volume());
    last = ch->Volume();
  }
  // 0.5 volume units a second pass 0.105 within 14 frames, and the cap holds it there.
  EXPECT_FLOAT_EQ(ch->Volume(), 0.105f);
  EXPECT_EQ(ch->FadeState(), AudioFadeType::NONE);

  // The second play starts silent and rises again.
  Step(kLongFrames + 1 - 20);
  // This is update 62 in all, where the 61-frame clip begins its one repeat. The limit of 0.01
  // leaves room for a single fade step of 0.5 / 60, about 0.0083.
  EXPECT_EQ(Plays(ch), 2);
  EXPECT_LT(ch->Volume(), 0.01f);
  EXPECT_EQ(ch->FadeState(), AudioFadeType::IN);
}

TEST_F(SfxManagerTest, VolumeIsTheCapOfEveryChannelBusyOrFree) {
  Boot();
  Sfx()->PlaySound(MakeSfx("long", -1));
  Step();
  Sfx()->SetVolume(0.35f);
  for (CSound* s : Sfx()->Sources()) {
    EXPECT_FLOAT_EQ(s->MaxVolume(), 0.35f);
    EXPECT_FLOAT_EQ(s->Volume(), 0.35f);
  }
  EXPECT_FLOAT_EQ(Out().Volume(Channel(0)->AudioSource()), 0.35f);
  // A reset restores the cap, also after a fade took the volume down.
  Sfx()->StopAudioByName("long", true, 6.0f);
  // At 6.0 a second each update takes off 0.1, so 0.35 is down to about 0.15 here and StopAllAudio
  // meets a fade that is still running.
  Step(2);
  EXPECT_LT(Channel(0)->Volume(), 0.35f);
  Sfx()->StopAllAudio();
  EXPECT_FLOAT_EQ(Channel(0)->Volume(), 0.35f);
  // Out-of-range volumes are held within what a player can do.
  Sfx()->SetVolume(3.0f);
  EXPECT_FLOAT_EQ(Channel(1)->MaxVolume(), 1.0f);
  Sfx()->SetVolume(0.0f);
  EXPECT_EQ(Sfx()->Volume(), 0.0f);
  EXPECT_EQ(Channel(2)->Volume(), 0.0f);
}

TEST_F(SfxManagerTest, StopByNameWithFadeFadesAtTheGivenSpeedThenFrees) {
  Boot();
  Sfx()->SetVolume(1.0f);
  Sfx()->PlaySound(MakeSfx("short", -1));
  Sfx()->PlaySound(MakeSfx("other", -1));
  Step(5);
  Sfx()->StopAudioByName("short", true, 2.0f);  // 1.0 to silence in 0.5 s = 30 frames
  CSound* ch = Channel(0);
  // Taken in update 5. The clip ends in update 17, in the middle of the fade, so a repeat would
  // raise the count before it is compared.
  const int plays = Plays(ch);
  Step(15);
  EXPECT_NEAR(ch->Volume(), 0.5f, 0.001f);
  EXPECT_TRUE(ch->IsBusy());
  Step(15);
  EXPECT_EQ(Plays(ch), plays) << "an endless sound that ends while fading out is not repeated";
  Step();  // the 31st update sees silence and frees the channel
  EXPECT_FALSE(ch->IsBusy());
  EXPECT_FLOAT_EQ(ch->Volume(), 1.0f);
  EXPECT_TRUE(Sfx()->IsSoundPlaying("other")) << "only channels of that clip stop";
  EXPECT_FLOAT_EQ(Channel(1)->Volume(), 1.0f);
}

TEST_F(SfxManagerTest, FadeSpeedThatCannotReachSilenceStopsAtOnce) {
  Boot();
  // A speed of 0 would never lower the volume and a negative one would raise it, so a fade would
  // hold the channel forever. Both passes use channel 0, which the first must have freed.
  for (float speed : {0.0f, -1.0f}) {
    Sfx()->PlaySound(MakeSfx("short", -1));
    Step();
    Sfx()->StopAudioByName("short", true, speed);
    EXPECT_FALSE(Channel(0)->IsBusy()) << "speed " << speed;
  }
}

TEST_F(SfxManagerTest, RepeatDuringAFadeOutKeepsFadingOut) {
  Boot();
  Sfx()->SetVolume(1.0f);
  SfxData d = MakeSfx("short", 20);
  // With this flag a repeat normally starts a new fade-in, which must not replace the fade-out
  // that a stop has begun.
  d.m_isFadeOnPlay = true;
  Sfx()->PlaySound(d);
  CSound* ch = Channel(0);
  Step(10);
  // The first update plays at 0 and nine more add 0.5 / 60 each, giving 0.075. At 0.05 a second
  // that takes 90 updates to fade: still audible after 48, over before 96.
  const float v = ch->Volume();
  ASSERT_GT(v, 0.05f);
  // Slow enough that the clip repeats several times before silence.
  Sfx()->StopAudioByName("short", true, 0.05f);
  Step(kShortFrames * 3);
  EXPECT_EQ(ch->FadeState(), AudioFadeType::OUT);
  EXPECT_LT(ch->Volume(), v);
  Step(kShortFrames * 3);
  EXPECT_FALSE(ch->IsBusy());
  EXPECT_LT(Plays(ch), 10);
}

TEST_F(SfxManagerTest, StopAllFreesEveryChannel) {
  Boot();
  Sfx()->PlaySound(MakeSfx("short", -1));
  // The delay of 1.0 s keeps this channel waiting, so StopAllAudio has to free a silent channel as
  // well as playing ones.
  Sfx()->PlaySound("long", 1, 1.0f);
  Sfx()->PlaySound(MakeSfx("other"));
  Step();
  EXPECT_EQ(BusyCount(), 3);
  Sfx()->StopAllAudio();
  EXPECT_EQ(BusyCount(), 0);
  for (CSound* s : Sfx()->Sources()) {
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->GetAudioName(), "");
  }
}

TEST_F(SfxManagerTest, UniqueSkipsAPlayingClipButNotOneWaitingForItsDelay) {
  Boot();
  SfxData waiting = MakeSfx("short");
  waiting.m_delay = 0.5f;
  Sfx()->PlaySound(waiting);
  SfxData unique = MakeSfx("short");
  unique.m_shouldUnique = true;
  Sfx()->PlaySound(unique);
  EXPECT_EQ(BusyCount(), 2) << "the first copy is only waiting";
  Step();
  EXPECT_TRUE(Sfx()->IsSoundPlaying("short"));
  Sfx()->PlaySound(unique);
  // Channel 2 is still free, so the request was skipped as a duplicate and not for lack of a
  // channel.
  EXPECT_EQ(BusyCount(), 2) << "a copy is playing now";
}

TEST_F(SfxManagerTest, StopRequestStopsEveryHolderIncludingOneWaitingAndStartsNothing) {
  Boot();
  Sfx()->PlaySound(MakeSfx("short", -1));
  Sfx()->PlaySound("short", 1, 2.0f);
  Sfx()->PlaySound(MakeSfx("other", -1));
  Step();
  ASSERT_TRUE(Channel(1)->IsWaitingForDelay());
  SfxData stop = MakeSfx("short");
  stop.m_shouldStop = true;
  Sfx()->PlaySound(stop);
  EXPECT_FALSE(Sfx()->IsSoundInSources("short"));
  EXPECT_EQ(BusyCount(), 1);
  EXPECT_TRUE(Sfx()->IsSoundPlaying("other"));
}

TEST_F(SfxManagerTest, FullChannelSetDropsTheRequestAndInterruptsNothing) {
  Boot();
  ASSERT_TRUE(Sfx()->PlaySound("long", -1));
  ASSERT_TRUE(Sfx()->PlaySound("short", -1));
  ASSERT_TRUE(Sfx()->PlaySound("other", -1));
  Step(3);
  // Only four updates pass in all before the counts are compared, and no clip ends that early, so
  // a changed count could only come from an interrupted channel.
  const std::vector<int> plays = {Plays(Channel(0)), Plays(Channel(1)), Plays(Channel(2))};
  EXPECT_FALSE(Sfx()->PlaySound("short", 1));
  Sfx()->PlaySound(MakeSfx("long"));
  Step();
  EXPECT_EQ(Channel(0)->GetAudioName(), "long");
  EXPECT_EQ(Channel(1)->GetAudioName(), "short");
  EXPECT_EQ(Channel(2)->GetAudioName(), "other");
  EXPECT_EQ((std::vector<int>{Plays(Channel(0)), Plays(Channel(1)), Plays(Channel(2))}), plays);
  // A freed channel takes the next request.
  Sfx()->StopAudioByName("short");
  EXPECT_TRUE(Sfx()->PlaySound("long", 1));
  EXPECT_EQ(Channel(1)->GetAudioName(), "long");
}

TEST_F(SfxManagerTest, UnknownOrEmptyNamesAreDroppedSilently) {
  Boot();
  game->Log().Clear();
  EXPECT_FALSE(Sfx()->PlaySound("no_such_clip", 1));
  Sfx()->PlaySound(MakeSfx("no_such_clip", -1));
  Sfx()->PlaySound(MakeSfx(""));
  // An unknown name in an array takes no channel and does not end the array: "other" still plays,
  // on channel 0.
  Sfx()->PlaySound(std::vector<SfxData>{MakeSfx("nope"), MakeSfx("other")});
  Sfx()->StopAudioByName("nope", true, 1.0f);
  Step(2);
  EXPECT_EQ(BusyCount(), 1);
  EXPECT_EQ(Channel(0)->GetAudioName(), "other");
  EXPECT_FALSE(Sfx()->IsSoundPlaying("no_such_clip"));
  EXPECT_TRUE(game->Log().Lines().empty()) << game->LogText();
}

TEST_F(SfxManagerTest, ArrayPlaysInOrderOnTheFirstFreeChannels) {
  Boot();
  Sfx()->PlaySound(std::vector<SfxData>{MakeSfx("other"), MakeSfx("short"), MakeSfx("long")});
  EXPECT_EQ(Channel(0)->GetAudioName(), "other");
  EXPECT_EQ(Channel(1)->GetAudioName(), "short");
  EXPECT_EQ(Channel(2)->GetAudioName(), "long");
  // Both 16-frame clips end in update 17, while "long" holds channel 2 until update 62 and makes
  // up the second busy channel below.
  Step(kShortFrames + 1);
  // The two short clips have ended; the first free channel is again channel 0.
  Sfx()->PlaySound(MakeSfx("short"));
  EXPECT_EQ(Channel(0)->GetAudioName(), "short");
  EXPECT_EQ(BusyCount(), 2);
}

TEST_F(SfxManagerTest, SoundsCarryOverSceneChanges) {
  Boot();
  Sfx()->PlaySound(MakeSfx("long", -1));
  Step(10);
  SfxManager* before = Sfx();
  ChangeScene("S1");
  Step(5);
  EXPECT_EQ(Sfx(), before) << "the engine and its systems are kept";
  EXPECT_TRUE(Sfx()->IsSoundPlaying("long"));
  // Only 16 updates have passed and the first repeat is due in update 62, so a second play here
  // could only come from the scene load.
  EXPECT_EQ(Plays(Channel(0)), 1) << "not restarted by the load";
}

}  // namespace
}  // namespace audio_test
