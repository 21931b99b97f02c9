// Music by scene build index: playlists in order, the same index or one beyond the playlists keeping the
// music, fading out before a switch, stopping, and entries that cannot play.
#include <gtest/gtest.h>

#include <string>

#include "platform/runtime.h"
#include "tests/audio/audio_fixture.h"

namespace audio_test {
namespace {

// Index 0: m1 endless. Index 1: m2 once, then m3 once. Index 2: m3 endless, fading in after 0.255 s.
// Scene S3 (index 3) has no playlist.
const char* kPlaylists = R"([
  {"m_bgmLevels": [{"m_name": "m1", "m_loopCount": -1}]},
  {"m_bgmLevels": [{"m_name": "m2", "m_loopCount": 1}, {"m_name": "m3", "m_loopCount": 1}]},
  {"m_bgmLevels": [{"m_name": "m3", "m_loopCount": -1, "m_isFadeOnStart": true, "m_fadeSpeed": 0.255}]}
])";

class BgmManagerTest : public AudioTest {
 protected:
  void BootMusic(const std::string& start = "", const std::string& bgms = kPlaylists) {
    AudioSetup setup;
    setup.bgms = bgms;
    Boot(setup, start);
  }
  // What the voice behind the music channel is playing.
  std::string Playing() const {
    platform::ClipRef clip = Out().Clip(Music()->AudioSource());
    return Music()->IsPlaying() && clip ? clip->name : "(silence)";
  }
};

TEST_F(BgmManagerTest, NoMusicUntilTheFirstSceneChange) {
  AudioSetup setup;
  setup.bgms = kPlaylists;
  WriteAudioTemplate(setup);
  game->AddScene("Bare", R"({"roots": [{"name": "Canvas"}]})");
  ASSERT_TRUE(game->Boot());
  platform::Node* audio = game->Rt().Instantiate(game->Rt().GetResources().LoadTemplate("systems/Audio"), nullptr);
  ASSERT_NE(audio, nullptr);
  auto* system = audio->GetComponent<Orvane::Audio::AudioSystem>();
  system->InitSystem();
  BgmManager* bgm = system->GetManager<BgmManager>();
  ASSERT_NE(bgm, nullptr);
  EXPECT_EQ(bgm->BgmIndex(), -1);
  for (int i = 0; i < 30; ++i) system->UpdateSystem(game_test::kFrame);
  EXPECT_FALSE(bgm->m_sourceSound->IsPlaying());
  EXPECT_EQ(bgm->m_sourceSound->GetAudioName(), "");

  system->OnChangeScene(1);
  system->UpdateSystem(game_test::kFrame);
  EXPECT_EQ(bgm->BgmIndex(), 1);
  EXPECT_EQ(bgm->m_sourceSound->GetAudioName(), "m2");
  EXPECT_TRUE(bgm->m_sourceSound->IsPlaying());
}

TEST_F(BgmManagerTest, FirstSceneStartsItsPlaylistAndEntriesCycle) {
  BootMusic("S1");
  EXPECT_EQ(Bgm()->BgmIndex(), 1);
  Step();
  EXPECT_EQ(Playing(), "m2");
  // m2 ends in frame 62 and frees the channel; frame 63 hands m3 over, frame 64 plays it.
  Step(kLongFrames + 5);
  EXPECT_EQ(Playing(), "m3");
  EXPECT_EQ(Bgm()->BgmCount(), 1);
  Step(kShortFrames + 2);
  EXPECT_EQ(Playing(), "m2") << "the playlist starts again after its last entry";
  EXPECT_EQ(Bgm()->BgmCount(), 0);
}

TEST_F(BgmManagerTest, SameIndexOrNoPlaylistKeepsTheMusicRunning) {
  BootMusic();
  Step(10);
  ASSERT_EQ(Playing(), "m1");
  ChangeScene("S0");  // the same build index again
  Step(10);
  EXPECT_EQ(Playing(), "m1");
  EXPECT_EQ(Plays(Music()), 1) << "not restarted";
  EXPECT_FLOAT_EQ(Music()->Volume(), 1.0f);
  ChangeScene("S3");  // beyond the playlists
  Step(10);
  EXPECT_EQ(Playing(), "m1");
  EXPECT_EQ(Plays(Music()), 1);
  EXPECT_EQ(Bgm()->BgmIndex(), 0);
}

TEST_F(BgmManagerTest, SwitchFadesTheOldMusicOutAtOnePerSecondFirst) {
  BootMusic();
  Step(10);
  ChangeScene("S1");
  Step(30);
  EXPECT_EQ(Music()->GetAudioName(), "m1");
  EXPECT_NEAR(Music()->Volume(), 0.5f, 0.02f);
  EXPECT_EQ(Music()->FadeState(), AudioFadeType::OUT);
  Step(28);
  EXPECT_EQ(Music()->GetAudioName(), "m1") << "still fading";
  Step(6);
  EXPECT_EQ(Playing(), "m2");
  // The new entry has no fade-in, so it plays at the volume cap, not at the silence the fade left.
  EXPECT_FLOAT_EQ(Music()->Volume(), 1.0f);
  EXPECT_EQ(Bgm()->BgmIndex(), 1);
}

TEST_F(BgmManagerTest, EntryAfterAFadeOutStillWaitsForItsDelay) {
  BootMusic();
  Step(10);
  ChangeScene("S2");
  int silentFrames = 0;
  for (int i = 0; i < 100 && Music()->GetAudioName() != "m3"; ++i) Step();
  ASSERT_EQ(Music()->GetAudioName(), "m3");
  for (; silentFrames < 30 && !Music()->IsPlaying(); ++silentFrames) Step();
  EXPECT_EQ(silentFrames, 16) << "0.255 s of delay from the end of the fade-out";
  EXPECT_EQ(Music()->FadeState(), AudioFadeType::IN);
}

TEST_F(BgmManagerTest, EntryWithFadeOnStartWaitsItsDelayThenFadesIn) {
  BootMusic("S2");
  Bgm()->SetVolume(0.11f);
  Step(15);
  EXPECT_EQ(Playing(), "(silence)");
  Step();
  EXPECT_EQ(Playing(), "m3");
  EXPECT_EQ(Music()->Volume(), 0.0f);
  Step(3);
  EXPECT_NEAR(Music()->Volume(), 3.0f / 60.0f, 0.001f) << "1.0 volume units a second";
  Step(5);
  EXPECT_FLOAT_EQ(Music()->Volume(), 0.11f) << "a fade-in ends at the cap";
  EXPECT_FLOAT_EQ(Bgm()->Volume(), 0.11f);
  Step(kShortFrames - 8);
  EXPECT_EQ(Plays(Music()), 2);
  EXPECT_EQ(Music()->Volume(), 0.0f) << "every repeat fades in anew";
}

TEST_F(BgmManagerTest, StopSilencesUntilAnotherPlaylistStartsAtItsSecondEntry) {
  BootMusic();
  Step(10);
  Bgm()->Stop();
  EXPECT_TRUE(Bgm()->IsMute());
  EXPECT_FALSE(Music()->IsBusy());
  Step(kLongFrames * 2);
  EXPECT_EQ(Playing(), "(silence)");
  ChangeScene("S0");
  Step(5);
  EXPECT_EQ(Playing(), "(silence)") << "the same index does not lift the stop";
  // The first entry goes to a channel that is still free, so the next update moves on to the second.
  ChangeScene("S1");
  Step(3);
  EXPECT_EQ(Playing(), "m3");
  EXPECT_EQ(Bgm()->BgmCount(), 1);
  EXPECT_FALSE(Bgm()->IsMute());
}

TEST_F(BgmManagerTest, StopThenAOneEntryPlaylistStartsThatEntry) {
  BootMusic();
  Step(10);
  Bgm()->Stop();
  ChangeScene("S2");
  Step(20);
  EXPECT_EQ(Playing(), "m3");
  EXPECT_EQ(Bgm()->BgmCount(), 0);
}

TEST_F(BgmManagerTest, UnknownAndZeroPlayEntriesAreSkipped) {
  BootMusic("", R"([{"m_bgmLevels": [{"m_name": "nope", "m_loopCount": 1}, {"m_name": "m2", "m_loopCount": 0},
                                    {"m_name": "m3", "m_loopCount": 1}]}])");
  game->Log().Clear();
  Step(8);
  EXPECT_EQ(Playing(), "m3");
  EXPECT_EQ(Bgm()->BgmCount(), 2);
  EXPECT_TRUE(game->Log().Lines().empty()) << game->LogText();
}

TEST_F(BgmManagerTest, EmptyPlaylistPlaysNothingAndKeepsRunning) {
  BootMusic("", R"([{"m_bgmLevels": []}, {"m_bgmLevels": [{"m_name": "m3", "m_loopCount": 1}]}])");
  Step(kShortFrames * 3);
  EXPECT_EQ(Playing(), "(silence)");
  EXPECT_EQ(Bgm()->BgmIndex(), 0);
  ChangeScene("S1");
  Step(3);
  EXPECT_EQ(Playing(), "m3");
}

}  // namespace
}  // namespace audio_test
