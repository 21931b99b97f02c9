// A headless engine with the game's own rate and privacy templates, the persisters, a pretend-play system and
// a sound-effect manager, booted over a fresh data folder (or one written by the test).
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "audio/register.h"
#include "kernel/register.h"
#include "platform/headless/links.h"
#include "pretend/register.h"
#include "prompts/privacy_policy.h"
#include "prompts/rate_game.h"
#include "prompts/register.h"
#include "serialization/game_persisters.h"
#include "tests/audio/audio_fixture.h"
#include "tests/support/test_runtime.h"
#include "tween/register.h"

namespace prompts_test {

// Reads a whole file below the source tree. A file that cannot be opened gives an empty string and
// no error, so a wrong path shows up only where the text is used.
inline std::string SourceFile(const std::string& relative) {
  std::ifstream in(std::string(SMK_SOURCE_DIR) + "/" + relative);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// SetUp prepares the runtime but does not boot it, so a test can first write save files or replace
// templates and then call Boot. The rate and privacy pointers are not owned: Boot fetches them
// from the engine, and those from before a Restart must not be kept.
class PromptsTest : public ::testing::Test {
 protected:
  void SetUp() override { SetUpOver(""); }

  // Shared by SetUp and Restart, so a restarted game has the same component types and templates as
  // the first one. A template that a test replaced is back to the game's own after a Restart.
  void SetUpOver(const std::string& data) {
    game = std::make_unique<game_test::TestRuntime>(game_test::TestRuntimeOptions{}, data);
    game->Register(RegisterKernelComponents, Orvane::Serialization::RegisterSerializationComponents,
                   RegisterPretendComponents, RegisterTweenComponents, RegisterAudioComponents,
                   RegisterPromptComponents);
    game->AddTemplate("systems/GamePersisters", R"({"root": {"name": "GamePersisters",
      "components": [{"type": "GamePersisters"}],
      "children": [{"name": "RatePersister", "components": [{"type": "RatePersister"}]},
                   {"name": "PrivacyPersister", "components": [{"type": "PrivacyPolicyPersister"}]}]}})");
    game->AddTemplate("systems/Audio", audio_test::SfxOnlyAudioTemplate(2, true));
    game->CopyGameContent("sprites/ui");
    game->AddTemplate("systems/Rate", SourceFile("content/systems/Rate.json"));
    game->AddTemplate("systems/Privacy", SourceFile("content/systems/Privacy.json"));
  }

  // Boots scene "A" with the engine; `systemFields` go to the pretend-play system.
  void Boot(const std::string& systemFields = R"("m_PPTOSActive": true)") {
    // The fields are pasted in after the type member, so they must be complete JSON members
    // separated by commas, with no comma at the end. The template is added here because its text
    // differs from test to test.
    game->AddTemplate("systems/Ptd", R"({"root": {"name": "Ptd", "components": [{"type": "PtdSystem", )" +
                                         systemFields + "}]}}");
    game->AddScene("A", R"({"roots": [{"name": "Engine", "components": [
      {"type": "ScreenScaler", "referenceResolution": [1920, 1080], "screenMatchMode": 1},
      {"type": "OrvEngine", "m_systemTemplates": ["systems/GamePersisters", "systems/Ptd", "systems/Audio",
                                                  "systems/Rate", "systems/Privacy"]}]},
      {"name": "Canvas"}]})");
    // A failed ASSERT leaves this helper but not the test that called it, so the first failure in
    // the output is the one to read.
    ASSERT_TRUE(game->Boot()) << game->LogText();
    auto* engine = Orvane::Core::OrvEngine::Instance();
    ASSERT_NE(engine, nullptr);
    rate = engine->GetSystem<RateGameSystem::RateGameManager>();
    privacy = engine->GetSystem<PrivacyPolicy::PrivacyPolicyManager>();
    ASSERT_NE(rate, nullptr) << game->LogText();
    ASSERT_NE(privacy, nullptr) << game->LogText();
  }

  // Restarts the game over the same data folder.
  void Restart(const std::string& systemFields = R"("m_PPTOSActive": true)") {
    // The path is copied because the runtime it comes from is destroyed next. That happens before
    // the new runtime is built, so two games do not use the folder at the same time.
    const std::string data = game->DataDir();
    game.reset();
    SetUpOver(data);
    Boot(systemFields);
  }

  void Tap(const std::string& path) {
    // The tap is given as a point worked out from the node, not as a call to its handler. Two
    // frames are then stepped, which the tests count on when they check a result right after a
    // tap.
    platform::Node* n = game->Rt().Find(path);
    ASSERT_NE(n, nullptr) << path;
    game->Input().Tap(platform::InputDriver::PointOf(*n));
    game->Step(2);
  }
  const std::vector<std::string>& Opened() {
    // The links recorded by the headless opener. With any other backend the cast gives null and an
    // empty list is returned, which is static so that the reference stays valid.
    auto* links = dynamic_cast<platform::headless::LoggingLinkOpener*>(&game->Rt().Gate().Backend());
    static const std::vector<std::string> none;
    return links ? links->Opened() : none;
  }

  std::unique_ptr<game_test::TestRuntime> game;
  RateGameSystem::RateGameManager* rate = nullptr;
  PrivacyPolicy::PrivacyPolicyManager* privacy = nullptr;
};

}  // namespace prompts_test
