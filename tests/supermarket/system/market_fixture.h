// A headless runtime whose engine carries the persisters, the supermarket system and an audio system with a
// few channels, two scenes to move between, and small aisle templates written by the test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "audio/audio_system.h"
#include "audio/register.h"
#include "audio/sfx_manager.h"
#include "kernel/register.h"
#include "serialization/game_persisters.h"
#include "supermarket/register.h"
#include "supermarket/system/qgr_system.h"
#include "tests/audio/audio_fixture.h"
#include "tests/support/test_runtime.h"

namespace market_test {

using Quillberry::Supermarket::QGRSystem;

// A 16-bit mono PCM WAV of silence, `seconds` long at 8 kHz.
inline std::string SilentWav(double seconds) {
  auto le = [](uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    return s;
  };
  const uint32_t data = static_cast<uint32_t>(seconds * 8000) * 2;
  std::string w = "RIFF" + le(36 + data, 4) + "WAVE";
  w += "fmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(8000, 4) + le(16000, 4) + le(2, 2) + le(16, 2);
  w += "data" + le(data, 4) + std::string(data, '\0');
  return w;
}

inline std::string Svg(int w, int h) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
         std::to_string(h) + "\"></svg>";
}

struct Grocery {
  std::string id;
  int price = 100;
};

class MarketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game = std::make_unique<game_test::TestRuntime>();
    game->Register(RegisterKernelComponents, Orvane::Serialization::RegisterSerializationComponents,
                   RegisterAudioComponents, RegisterSupermarketComponents);
    game->WriteContent("sfx/ambience_store.wav", SilentWav(2.0));
    game->WriteContent("sfx/item_to_cart.wav", SilentWav(0.2));
    game->AddTemplate("systems/GamePersisters", R"({"root": {"name": "GamePersisters",
      "components": [{"type": "GamePersisters"}],
      "children": [{"name": "PtdPersister", "components": [{"type": "PtdPersister"}]}]}})");
    game->AddTemplate("systems/Audio", audio_test::SfxOnlyAudioTemplate(3, true));
  }
  void TearDown() override { game.reset(); }

  // Writes the system template with extra fields (a JSON member list) and the scenes "A" and "B", each
  // carrying the engine, and boots "A".
  void Boot(const std::string& systemFields = R"("m_moreGamesAndroid": "https://example.org/a")") {
    game->AddTemplate("systems/QGRSystem", R"({"root": {"name": "QGRSystem", "components": [{"type": "QGRSystem", )" +
                                               systemFields + "}]}}");
    for (const char* scene : {"A", "B"})
      game->AddScene(scene, R"({"roots": [{"name": "Engine", "components": [{"type": "OrvEngine",
        "m_systemTemplates": ["systems/GamePersisters", "systems/QGRSystem", "systems/Audio"]}]},
        {"name": "Canvas"}]})");
    ASSERT_TRUE(game->Boot()) << game->LogText();
    system = QGRSystem::Find();
    ASSERT_NE(system, nullptr) << game->LogText();
  }

  // The template "aisledata/<id>" with one picture per grocery.
  void AddAisle(const std::string& id, const std::vector<Grocery>& groceries, const std::string& recordId = "") {
    std::string items;
    for (const Grocery& g : groceries) {
      game->WriteContent("sprites/test/" + g.id + ".svg", Svg(256, 128));
      items += std::string(items.empty() ? "" : ", ") + R"({"Id": ")" + g.id + R"(", "Sprite": "sprites/test/)" +
               g.id + R"(", "Price": )" + std::to_string(g.price) + "}";
    }
    game->AddTemplate("aisledata/" + id, R"({"root": {"name": "Aisle", "components": [{"type": "QGRAisleData",
      "Id": ")" + (recordId.empty() ? id : recordId) + R"(", "GroceryItems": [)" + items + "]}]}}");
  }

  void ChangeScene(const std::string& name) {
    ASSERT_TRUE(game->LoadScene(name));
    game->Step();
  }

  Orvane::Audio::SfxManager* Sfx() const { return Orvane::Audio::FindAudioManager<Orvane::Audio::SfxManager>(); }

  std::unique_ptr<game_test::TestRuntime> game;
  QGRSystem* system = nullptr;
};

}  // namespace market_test
