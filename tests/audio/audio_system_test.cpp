// The audio system as an engine system: its managers, their lookup, and the shipped audio template with its
// clips.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/runtime.h"
#include "tests/audio/audio_fixture.h"

namespace audio_test {
namespace {

namespace fs = std::filesystem;

// Boots a runtime on a hand-written audio template, on a scene without an engine and on the
// shipped template, and checks what the audio system offers in each case. The tests write the
// content they need first and then call the runtime's own Boot, since the fixture's Boot would put
// its standard template in place. Managers are reached through the system itself or through
// FindAudioManager, which the fixture's Sfx() and Bgm() wrap.
class AudioSystemTest : public AudioTest {};

// Derives from nothing in the audio code, so a manager lookup by this type has to end in null.
struct NotAManager {
  virtual ~NotAManager() = default;
};

TEST_F(AudioSystemTest, ManagersAreFoundInChildOrderInactiveOnesIncluded) {
  game->AddTemplate("systems/Audio", R"({"root": {"name": "Audio", "components": [{"type": "AudioSystem"}],
    "children": [
      {"name": "Off", "active": false, "children": [
        {"name": "Sfx", "components": [{"type": "SfxManager", "m_sources": [], "m_path": "sfx"}]}]},
      {"name": "Music", "components": [{"type": "BgmManager", "m_path": "bgm"}]},
      {"name": "Sfx2", "components": [{"type": "SfxManager", "m_sources": [], "m_path": "bgm"}]}]}})");
  game->AddScene("S0", R"({"roots": [{"name": "Engine", "components": [{"type": "OrvEngine",
    "m_systemTemplates": ["systems/Audio"]}]}]})");
  ASSERT_TRUE(game->Boot()) << game->LogText();
  auto* system = Orvane::Core::OrvEngine::Instance()->GetSystem<Orvane::Audio::AudioSystem>();
  ASSERT_NE(system, nullptr);
  const auto managers = system->AudioManagers();
  ASSERT_EQ(managers.size(), 3u);
  SfxManager* first = system->GetManager<SfxManager>();
  ASSERT_NE(first, nullptr);
  // Sfx2 is a SfxManager too, and its folder also holds three clips, so only the node name tells
  // which of the two was found.
  EXPECT_EQ(first->GetNode()->Name(), "Sfx") << "the inactive manager comes first in child order";
  EXPECT_EQ(first->AudioClips().size(), 3u) << "and it was initialised";
  EXPECT_EQ(dynamic_cast<Orvane::Audio::IAudioManager*>(first), managers[0]);
  EXPECT_EQ(system->GetManager<BgmManager>()->AudioClips().size(), 3u);
  EXPECT_EQ(system->GetManager<NotAManager>(), nullptr);
  // A music manager without a channel stays silent.
  BgmManager* bgm = system->GetManager<BgmManager>();
  // The template has no playlists, so one is added after the boot and the scene change is repeated
  // by hand to offer m1 to the manager.
  bgm->m_bgms.resize(1);
  bgm->m_bgms[0].m_bgmLevels.push_back({"m1", -1, false, 0.0f});
  bgm->OnChangeScene(0);
  Step(3);
  EXPECT_EQ(bgm->Volume(), 0.0f);
}

TEST_F(AudioSystemTest, NoEngineMeansNoManager) {
  game->AddScene("S0", R"({"roots": [{"name": "Canvas"}]})");
  ASSERT_TRUE(game->Boot());
  EXPECT_EQ(Orvane::Audio::FindAudioManager<SfxManager>(), nullptr);
}

// Reads in binary so that WAV bytes arrive unchanged; a file that cannot be opened gives an empty
// string.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(AudioSystemTest, ShippedTemplateLoadsEveryShippedClipOnFreeChannels) {
  const fs::path source = fs::path(SMK_SOURCE_DIR) / "content";
  game->AddTemplate("systems/Audio", ReadFile(source / "systems/Audio.json"));
  std::vector<std::string> shipped;
  for (const char* folder : {"sfx", "bgm"})
    for (const auto& entry : fs::directory_iterator(source / folder)) {
      // The shipped clips join the silent ones from SetUp in the same folders, so the checks below
      // look for names and never for an exact number of clips.
      game->WriteContent(std::string(folder) + "/" + entry.path().filename().string(), ReadFile(entry.path()));
      if (std::string(folder) == "sfx") shipped.push_back(entry.path().stem().string());
    }
  game->AddScene("S0", R"({"roots": [{"name": "Engine", "components": [{"type": "OrvEngine",
    "m_systemTemplates": ["systems/Audio"]}]}]})");
  ASSERT_TRUE(game->Boot()) << game->LogText();
  ASSERT_NE(Sfx(), nullptr);
  ASSERT_GE(shipped.size(), 5u);
  for (const std::string& name : shipped) EXPECT_TRUE(Sfx()->AudioClips().count(name)) << name;
  for (const std::string name : {"pop", "drop_ok", "drop_miss", "pickup", "whoosh"}) {
    ASSERT_TRUE(Sfx()->AudioClips().count(name)) << name;
    const float d = Sfx()->AudioClips().at(name)->duration;
    EXPECT_GT(d, 0.05f) << name;
    EXPECT_LT(d, 1.0f) << name << " should be short";
  }
  ASSERT_TRUE(Bgm()->AudioClips().count("store_loop"));
  EXPECT_NEAR(Bgm()->AudioClips().at("store_loop")->duration, 8.0f, 0.1f);
  EXPECT_GE(Sfx()->Sources().size(), 8u);
  EXPECT_EQ(BusyCount(), 0);
  EXPECT_NE(Music(), nullptr);
  EXPECT_TRUE(game->Log().Lines().empty()) << game->LogText();

  Sfx()->SetVolume(1.0f);
  Sfx()->PlaySound(SfxData("drop_ok"));
  // The request starts playing in this step. The clip was checked to be shorter than 1.0 s, so the
  // 60 steps after it are enough for it to end and free its channel.
  Step();
  EXPECT_TRUE(Sfx()->IsSoundPlaying("drop_ok"));
  Step(60);
  EXPECT_EQ(BusyCount(), 0);
}

}  // namespace
}  // namespace audio_test
