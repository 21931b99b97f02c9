// A headless runtime with an engine whose one system is an audio template written by the test, silent WAV
// clips of chosen lengths, and accessors for the managers, channels and the headless voices behind them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_system.h"
#include "audio/bgm_manager.h"
#include "audio/register.h"
#include "audio/sfx_manager.h"
#include "audio/sound.h"
#include "kernel/register.h"
#include "platform/headless/audio_output.h"
#include "tests/support/test_runtime.h"

namespace audio_test {

using Orvane::Audio::AudioFadeType;
using Orvane::Audio::BgmManager;
using Orvane::Audio::CSound;
using Orvane::Audio::SfxData;
using Orvane::Audio::SfxManager;

inline constexpr int kRate = 8000;

// Clip lengths sit half a frame past a whole number of frames, so float sums never decide an edge: a
// "short" clip ends in the 16th audio update after its play, a "long" one in the 61st, the music clip "m1"
// in the 151st (longer than a fade-out).
inline constexpr int kShortFrames = 16;
inline constexpr int kLongFrames = 61;
inline constexpr int kMusicFrames = 151;
inline int SamplesFor(double frames) { return static_cast<int>(frames / 60.0 * kRate); }

// A silent 16-bit mono PCM WAV of `samples` samples.
inline std::string SilentWav(int samples) {
  auto le = [](uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    return s;
  };
  const uint32_t data = static_cast<uint32_t>(samples) * 2;
  std::string w = "RIFF" + le(36 + data, 4) + "WAVE";
  w += "fmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(kRate, 4) + le(kRate * 2, 4) + le(2, 2) + le(16, 2);
  w += "data" + le(data, 4) + std::string(data, '\0');
  return w;
}

// The template "systems/Audio" with only a sound-effect manager over "sfx" and `channels` channels Ch0, Ch1,
// ... (inactive when the scene expects them so).
inline std::string SfxOnlyAudioTemplate(int channels, bool inactive = false) {
  std::string refs, nodes;
  for (int i = 0; i < channels; ++i) {
    const std::string name = "Ch" + std::to_string(i);
    refs += std::string(i ? ", " : "") + "\"Audio/Sfx/" + name + "\"";
    nodes += std::string(i ? ", " : "") + R"({"name": ")" + name + "\"" + (inactive ? ", \"active\": false" : "") +
             R"(, "components": [{"type": "CSound"}]})";
  }
  return R"({"root": {"name": "Audio", "components": [{"type": "AudioSystem"}],
    "children": [{"name": "Sfx", "components": [{"type": "SfxManager", "m_path": "sfx", "m_sources": [)" + refs +
         R"(]}], "children": [)" + nodes + "]}]}}";
}

struct AudioSetup {
  int channels = 3;
  std::string bgms = "[]";                  // JSON array of playlists
  std::vector<std::string> scenes = {"S0", "S1", "S2", "S3"};
};

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.reset();  // one runtime at a time
    game = std::make_unique<game_test::TestRuntime>();
    game->Register(RegisterKernelComponents, RegisterAudioComponents);
    AddClip("sfx/short", kShortFrames - 0.5);
    AddClip("sfx/long", kLongFrames - 0.5);
    AddClip("sfx/other", kShortFrames - 0.5);
    AddClip("bgm/m1", kMusicFrames - 0.5);
    AddClip("bgm/m2", kLongFrames - 0.5);
    AddClip("bgm/m3", kShortFrames - 0.5);
  }
  void TearDown() override { game.reset(); }

  void AddClip(const std::string& path, double frames) { game->WriteContent(path + ".wav", SilentWav(SamplesFor(frames))); }

  // Writes the audio template and one scene per name (each carrying the engine), and boots the first one
  // (or `start`).
  void Boot(const AudioSetup& setup = {}, const std::string& start = "") {
    WriteAudioTemplate(setup);
    for (const std::string& s : setup.scenes)
      game->AddScene(s, R"({"roots": [{"name": "Engine", "components": [{"type": "OrvEngine",
        "m_systemTemplates": ["systems/Audio"]}]}, {"name": "Canvas"}]})");
    ASSERT_TRUE(game->Boot(start)) << game->LogText();
    ASSERT_NE(Sfx(), nullptr);
    ASSERT_NE(Bgm(), nullptr);
  }

  // The template "systems/Audio": an audio system with a music manager of one channel over "bgm" and a
  // sound-effect manager of `channels` channels over "sfx".
  void WriteAudioTemplate(const AudioSetup& setup) {
    std::string refs, nodes;
    for (int i = 0; i < setup.channels; ++i) {
      const std::string name = "Ch" + std::to_string(i);
      refs += (i ? ", \"Audio/Sfx/" : "\"Audio/Sfx/") + name + "\"";
      nodes += std::string(i ? ", " : "") + R"({"name": ")" + name + R"(", "components": [{"type": "CSound"}]})";
    }
    game->AddTemplate("systems/Audio", R"({"root": {"name": "Audio", "components": [{"type": "AudioSystem"}],
      "children": [
        {"name": "Music", "components": [{"type": "BgmManager", "m_sourceSound": "Audio/Music/Channel",
          "m_bgms": )" + setup.bgms + R"(, "m_path": "bgm"}],
         "children": [{"name": "Channel", "components": [{"type": "CSound"}]}]},
        {"name": "Sfx", "components": [{"type": "SfxManager", "m_sources": [)" + refs + R"(], "m_path": "sfx"}],
         "children": [)" + nodes + R"(]}]}})");
  }

  void Step(int frames = 1) { game->Step(frames); }
  // Loads a scene; the load happens at the end of the stepped frame.
  void ChangeScene(const std::string& name) {
    ASSERT_TRUE(game->LoadScene(name));
    Step();
  }

  SfxManager* Sfx() const { return Orvane::Audio::FindAudioManager<SfxManager>(); }
  BgmManager* Bgm() const { return Orvane::Audio::FindAudioManager<BgmManager>(); }
  CSound* Channel(size_t i) const {
    auto sources = Sfx()->Sources();
    return i < sources.size() ? sources[i] : nullptr;
  }
  CSound* Music() const { return Bgm()->m_sourceSound.get(); }
  platform::headless::HeadlessAudioOutput& Out() const {
    return dynamic_cast<platform::headless::HeadlessAudioOutput&>(game->Rt().Audio());
  }
  int Plays(const CSound* s) const { return Out().PlayCount(s->AudioSource()); }
  int BusyCount() const {
    int n = 0;
    for (CSound* s : Sfx()->Sources()) n += s->IsBusy() ? 1 : 0;
    return n;
  }

  std::unique_ptr<game_test::TestRuntime> game;
};

inline SfxData MakeSfx(const std::string& name, int loopCount = 0) {
  SfxData d(name);
  d.m_loopCount = loopCount;
  return d;
}

}  // namespace audio_test
