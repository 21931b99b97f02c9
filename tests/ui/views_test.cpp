// Screens: default screens at start, switches with transition tweens and their listener phases, the
// non-stackable lock during a transition, stacking, screens without tweens, and the navigator's sound and
// companion nodes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/register.h"
#include "audio/sfx_manager.h"
#include "audio/sound.h"
#include "kernel/register.h"
#include "tests/audio/audio_fixture.h"
#include "tests/support/test_runtime.h"
#include "tween/register.h"
#include "ui/register.h"
#include "ui/views.h"

namespace {

using namespace Orvane::UI;
using Strings = std::vector<std::string>;

// Builds the JSON of one scale tween. Minimum and maximum duration are equal, so the tween lasts
// exactly `seconds` and the tests can count frames against it.
std::string Scale(const std::string& id, float seconds) {
  return R"({"type": "TweenScale", "m_tweenData": {"m_id": ")" + id +
         R"("}, "m_type": 2, "m_scaleData": [{"m_scale": [1, 1], "m_tween": {"m_timeData": {"m_duration": {"m_min": )" +
         std::to_string(seconds) + R"(, "m_max": )" + std::to_string(seconds) + "}}}}]}";
}

// Builds the JSON of one screen. With tweens it gets a show and a hide transition of half a second
// each, found by their ids, which differ in letter case here; without them the screen switches at
// once and sends no notifications.
std::string Screen(const std::string& id, bool isDefault, bool tweens) {
  return R"({"name": ")" + id + R"(", "size": [100, 100], "components": [{"type": "CScreen", "m_data": {"m_viewId": ")" +
         id + R"(", "m_isDefault": )" + (isDefault ? "true" : "false") + "}}" +
         (tweens ? ", " + Scale("onshowscreen", 0.5f) + ", " + Scale("OnHideScreen", 0.5f) : "") + "]}";
}

// Journals every phase of every screen.
class ViewProbe : public platform::Component, public IViewListener {
 public:
  // The names are picked by enum value, so they must stay in the order of ViewState.
  void OnChangeVisibility(const std::string& viewId, ViewState state) override {
    static const char* names[] = {"will appear", "did appear", "will disappear", "did disappear"};
    log.push_back(viewId + " " + names[static_cast<int>(state)]);
  }
  Strings log;
};

class ViewsTest : public ::testing::Test {
 protected:
  // Boots a canvas with screens A (a default), B and C, where C has no tweens, plus a navigator
  // button to B. Component types, the audio template and the sound file go in before the runtime
  // boots, as the scene refers to them.
  void Boot(bool stackable, bool secondDefault = false) {
    game.Register(RegisterKernelComponents, RegisterTweenComponents, RegisterAudioComponents, RegisterUIComponents);
    game.Registry().Add<ViewProbe>("ViewProbe");
    game.AddTemplate("systems/Audio", audio_test::SfxOnlyAudioTemplate(2));
    game.WriteContent("sfx/pick.wav", audio_test::SilentWav(audio_test::SamplesFor(20)));
    game.AddScene("Menu", R"({"roots": [
      {"name": "Engine", "components": [{"type": "OrvEngine", "m_systemTemplates": ["systems/Audio"]}]},
      {"name": "Canvas", "components": [{"type": "ScreenScaler", "referenceResolution": [1920, 1080], "screenMatchMode": 1},
        {"type": "SceneStarter", "m_sceneControllerObjs": ["Canvas"]}, {"type": "ViewProbe"},
        {"type": "CScreenManager", "m_isStackable": )" + std::string(stackable ? "true" : "false") +
                              R"(, "m_viewComponents": ["Canvas/A", "Canvas/B", "Canvas/C", "Canvas/Nav"]}],
       "children": [)" + Screen("A", true, true) + ", " + Screen("B", secondDefault, true) + ", " +
                              Screen("C", false, false) + R"(,
         {"name": "Nav", "pos": [600, 0], "size": [100, 100], "components": [{"type": "Image"},
           {"type": "ScreenNavigator", "m_data": {"m_viewId": "B", "m_flag": true, "m_sfx": {"m_sfxName": "pick"}},
            "m_listeners": ["Canvas/Badge"]}]},
         {"name": "Badge", "active": false, "size": [10, 10]}]}]})");
    ASSERT_TRUE(game.Boot()) << game.LogText();
    // The probe joins after boot, and the journal is emptied once the opening transition is over,
    // so the tests see just the phases they cause.
    Manager()->AddScreenListener(game.Get<ViewProbe>("Canvas"));
    game.Step(35);  // past the default screen's own show transition
    Log().clear();
  }
  CScreenManager* Manager() { return game.Get<CScreenManager>("Canvas"); }
  bool Visible(const std::string& screen) { return game.Need("Canvas/" + screen).ActiveSelf(); }
  Strings& Log() { return game.Get<ViewProbe>("Canvas")->log; }
  // Counts the sources that currently carry the sound's name. A finished sound drops out of the
  // count, so this tells what is playing now, not what has ever played.
  int Sounds() {
    auto* sfx = Orvane::Audio::FindAudioManager<Orvane::Audio::SfxManager>();
    int n = 0;
    for (auto* s : sfx->Sources()) n += s->GetAudioName() == "pick" ? 1 : 0;
    return n;
  }
  void TapNav() {
    game.Input().Tap(platform::InputDriver::PointOf(game.Need("Canvas/Nav")));
    while (game.Input().Busy()) game.Step();
  }
  game_test::TestRuntime game;
};

TEST_F(ViewsTest, SwitchHidesTheShownScreenAndRefusesASecondSwitchDuringTheTransition) {
  Boot(false);
  EXPECT_TRUE(Visible("A"));
  EXPECT_FALSE(Visible("B"));
  EXPECT_FALSE(Visible("C"));
  auto* views = Manager()->ViewManager();
  EXPECT_TRUE(views->SwitchView("B", true));
  EXPECT_EQ(Log(), (Strings{"A will disappear", "B will appear"}));
  EXPECT_TRUE(Visible("B")) << "the incoming screen shows at once";
  EXPECT_TRUE(Visible("A")) << "the outgoing one only after its hide tweens";
  // The change from A to B is still running and the manager is not stackable, so the switch to C
  // is refused, not queued.
  EXPECT_FALSE(views->SwitchView("C", true));
  // 35 frames are about 0.58 s at 60 frames per second, just past the 0.5 s tweens.
  game.Step(35);
  EXPECT_FALSE(Visible("A"));
  EXPECT_EQ(Log(), (Strings{"A will disappear", "B will appear", "A did disappear", "B did appear"}));
  EXPECT_FALSE(views->SwitchView("B", true)) << "already shown";
  EXPECT_FALSE(views->SwitchView("Nope", true));
  EXPECT_TRUE(views->SwitchView("C", true)) << "a screen without tweens";
  EXPECT_TRUE(Visible("C"));
  game.Step(35);
  EXPECT_FALSE(Visible("B"));
  // Four earlier entries plus "B will disappear" and "B did disappear" make six.
  EXPECT_EQ(Log().size(), 6u) << "the screen without tweens notifies nobody";
}

TEST_F(ViewsTest, StackableScreensShowOverEachOtherAndHidingPopsTheTop) {
  Boot(true);
  auto* views = Manager()->ViewManager();
  EXPECT_TRUE(views->SwitchView("B", true));
  game.Step(35);
  EXPECT_TRUE(Visible("A"));
  EXPECT_TRUE(Visible("B"));
  EXPECT_EQ(views->Showings().size(), 2u);
  // Passing false hides B, the top of the stack, and leaves A showing beneath it.
  EXPECT_TRUE(views->SwitchView("B", false));
  game.Step(35);
  EXPECT_FALSE(Visible("B"));
  EXPECT_TRUE(Visible("A"));
  EXPECT_EQ(views->Showings().size(), 1u);
}

TEST_F(ViewsTest, TwoDefaultScreensAreBothShownAtStart) {
  // The manager is not stackable here: the one-screen rule governs switches, not the set shown at
  // start.
  Boot(false, true);
  EXPECT_TRUE(Visible("A"));
  EXPECT_TRUE(Visible("B"));
}

TEST_F(ViewsTest, NavigatorSwitchesWithItsSoundAndDrivesItsListenerNodes) {
  Boot(false);
  TapNav();
  EXPECT_TRUE(Visible("B"));
  EXPECT_EQ(Sounds(), 1);
  EXPECT_TRUE(game.Need("Canvas/Badge").ActiveSelf()) << "on at will appear";
  game.Step(35);
  // This must hold before the second tap, or the first sound would be counted as the second's.
  ASSERT_EQ(Sounds(), 0) << "the first sound is over";
  // B is already shown, so the navigator's switch is refused.
  TapNav();
  EXPECT_EQ(Sounds(), 0) << "a refused switch plays nothing";
  Manager()->ShowScreen("A", true);
  // No frame is stepped in between: the badge goes off as the hiding of B begins, not after its
  // tween.
  EXPECT_FALSE(game.Need("Canvas/Badge").ActiveSelf()) << "off at will disappear";
}

}  // namespace
